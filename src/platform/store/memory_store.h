// memory_store.h - a preference store that lives only as long as the process.
//
// Used for `--prefs :memory:`, as the fallback when no store file can be used at all, and as
// the in-memory copy that the file backend serves its reads from.
#pragma once
#include <string>
#include <unordered_map>

#include "platform/store/pref_store.h"

namespace platform {

class MemoryStore final : public PrefStore {
 public:
  int GetInt(const std::string& key) override;
  float GetFloat(const std::string& key) override;
  void SetInt(const std::string& key, int value) override;
  void SetFloat(const std::string& key, float value) override;
  void SetString(const std::string& key, std::string value) override;

  std::optional<StoredValue> lookup(const std::string& key) const override;
  std::vector<std::string> keys() const override;

  // Puts a value of any kind, as a loader restoring a saved store does.
  void put(const std::string& key, StoredValue value);

 private:
  std::unordered_map<std::string, StoredValue> values_;
};

}  // namespace platform
