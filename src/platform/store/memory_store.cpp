// memory_store.cpp - the in-memory preference store.
#include "platform/store/memory_store.h"

#include <algorithm>

namespace platform {

// Keeps each key's value as a variant in one hash map. The setters all go through put, while typed
// reads ask the variant for exactly their own kind. A key set to 2.5 with SetFloat therefore reads
// 0 from GetInt, though lookup still returns the float.
int MemoryStore::GetInt(const std::string& key) {
  auto it = values_.find(key);
  if (it == values_.end()) return 0;
  const int32_t* v = std::get_if<int32_t>(&it->second);
  return v ? *v : 0;
}

float MemoryStore::GetFloat(const std::string& key) {
  auto it = values_.find(key);
  if (it == values_.end()) return 0.0f;
  const float* v = std::get_if<float>(&it->second);
  return v ? *v : 0.0f;
}

void MemoryStore::SetInt(const std::string& key, int value) { put(key, int32_t{value}); }

void MemoryStore::SetFloat(const std::string& key, float value) { put(key, value); }

void MemoryStore::SetString(const std::string& key, std::string value) { put(key, std::move(value)); }

void MemoryStore::put(const std::string& key, StoredValue value) {
  // Replaces the whole variant, so the old kind goes with the old value.
  values_.insert_or_assign(key, std::move(value));
}

std::optional<StoredValue> MemoryStore::lookup(const std::string& key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

std::vector<std::string> MemoryStore::keys() const {
  std::vector<std::string> out;
  out.reserve(values_.size());
  for (const auto& [key, value] : values_) out.push_back(key);
  // The hash map's iteration order is unspecified, so the sorting has to happen here.
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace platform
