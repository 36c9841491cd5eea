// settings_file.h - the game's settings file (settings/game.json): link addresses, advert
// settings and the defaults of the runtime settings.
//
// Keys are dotted paths into nested objects ("links.privacy" is {"links": {"privacy": ...}}).
// A getter returns the file's value when the key holds one of the asked kind, else the
// fallback. A missing key is not a fault (the fallback is the default); a value of the wrong
// kind is, and is recorded once in errors() as "file: key: message". A file that cannot be read
// or parsed leaves every getter on its fallback, with the reason in errors().
#pragma once
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

namespace content {

class SettingsFile {
 public:
  SettingsFile() = default;
  // Reads and parses `path`; faults go to errors().
  explicit SettingsFile(std::string path);
  // Reads settings from text already in memory; `label` names it in messages.
  static SettingsFile fromText(const std::string& text, std::string label);

  const std::string& path() const { return path_; }
  // Whether the file was read and parsed (a wrong kind at a key does not change this).
  bool loaded() const { return loaded_; }

  // --- Typed reads ----------------------------------------------------------------------------
  std::string getString(const std::string& key, const std::string& fallback);
  double getNumber(const std::string& key, double fallback);
  bool getBool(const std::string& key, bool fallback);
  // Whether the key holds any value.
  bool has(const std::string& key) const;

  // --- Faults ---------------------------------------------------------------------------------
  const std::vector<std::string>& errors() const { return errors_; }
  // Records every key the file sets that is not in `known` (dotted, values only), so that a
  // misspelt setting does not silently fall back to its default. Returns how many were found.
  size_t reportUnknownKeys(const std::vector<std::string>& known);

 private:
  // The value at a dotted key, or null when absent. A part of the path that is not an object
  // is a fault at that part.
  const nlohmann::json* lookup(const std::string& key);
  // The same without recording; `notObject` receives the part of the key that is not an object.
  const nlohmann::json* find(const std::string& key, std::string* notObject) const;
  void fault(const std::string& key, const std::string& message);

  std::string path_;
  nlohmann::json root_ = nlohmann::json::object();
  bool loaded_ = false;
  std::vector<std::string> errors_;
  std::set<std::string> reported_;  // one message per fault, however often the key is read
};

// Reads the settings file at `path` (its faults in errors()).
SettingsFile loadSettings(const std::string& path);

}  // namespace content
