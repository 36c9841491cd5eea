// pref_store.h - the persistent key-value preference store the game keeps its progress in.
//
// A key (case-sensitive text) holds one value of one kind: a 32-bit integer, a 32-bit float
// or a text. Writing a key with another kind replaces the old value. Reads come from an
// in-memory copy, so they are cheap enough to run every frame.
//
// The game uses the five capitalised operations, and lookup() only to tell a volume never set
// from a stored 0 (frame::readVolume). lookup() and keys() exist for the headless runner (its
// `expect pref` and trace) and for tests.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

// PrefStore lives in the global namespace, where the service table (platform/services.h) names it.
// Index order matches the stored kind numbers of the file backend: 0 integer, 1 float, 2 text.
using StoredValue = std::variant<int32_t, float, std::string>;

class PrefStore {
 public:
  virtual ~PrefStore() = default;

  // Typed reads. A key that is absent, or that holds another kind, reads as 0 / 0.0: the game
  // never tells an absent key from a stored zero, and a float never reads as an integer.
  virtual int GetInt(const std::string& key) = 0;
  virtual float GetFloat(const std::string& key) = 0;

  // Writes. Each replaces whatever the key held, whatever its kind. A persistent backend has
  // the value in its file when the call returns; a failure to store is reported as a warning
  // and the value is still kept for this session (the game never sees errors).
  virtual void SetInt(const std::string& key, int value) = 0;
  virtual void SetFloat(const std::string& key, float value) = 0;
  virtual void SetString(const std::string& key, std::string value) = 0;

  // Inspection for the runner and tests: the raw stored value with its kind, and every key
  // (sorted, so traces and test output are stable).
  virtual std::optional<StoredValue> lookup(const std::string& key) const = 0;
  virtual std::vector<std::string> keys() const = 0;
  // Called when the game has had no writes for a while (the web build's loop, which has no
  // threads); a backend may tidy its file then. Values are already kept without it.
  virtual void idle() {}
};
