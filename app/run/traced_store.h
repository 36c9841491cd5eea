// traced_store.h - TracedStore: a progress store that writes each store write into the trace.
//
// Wraps the run's real store. Every Set* becomes one "storeWrite" trace event with the key,
// the kind ("int", "float" or "string") and the value, written before the value is handed on,
// so a trace shows every value the run asked to keep, in order. Reads pass straight through.
// It also counts the writes, for whoever must act after a batch of them (the web build copies
// the store to the browser's storage).
#pragma once
#include <cstdint>
#include <memory>

#include "platform/store/pref_store.h"

namespace runner {

class TracedStore : public PrefStore {
 public:
  explicit TracedStore(std::unique_ptr<PrefStore> inner) : inner_(std::move(inner)) {}

  // --- PrefStore --------------------------------------------------------------------------------
  int GetInt(const std::string& key) override { return inner_->GetInt(key); }
  float GetFloat(const std::string& key) override { return inner_->GetFloat(key); }
  void SetInt(const std::string& key, int value) override;
  void SetFloat(const std::string& key, float value) override;
  void SetString(const std::string& key, std::string value) override;
  std::optional<StoredValue> lookup(const std::string& key) const override { return inner_->lookup(key); }
  std::vector<std::string> keys() const override { return inner_->keys(); }
  void idle() override { inner_->idle(); }

  // Writes taken so far.
  uint64_t writes() const { return writes_; }

 private:
  std::unique_ptr<PrefStore> inner_;
  uint64_t writes_ = 0;
};

}  // namespace runner
