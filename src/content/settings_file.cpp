// settings_file.cpp - reading the settings file and its typed getters.
#include "content/settings_file.h"

#include <algorithm>
#include <functional>
#include <optional>

#include "content/close_match.h"
#include "content/json_file.h"
#include "engine/registry.h"

namespace content {

// Parses a settings text into one JSON tree and answers dotted keys from it, returning the
// caller's fallback whenever the tree has no usable value. Both ways of loading end in fromText(),
// which fills the tree only when the text parses to an object, so lookups can count on an object
// at the root. The typed getters go through lookup(), which records faults, while has() uses
// find() and records nothing.
SettingsFile::SettingsFile(std::string path) : path_(std::move(path)) {
  std::string text;
  if (!readTextFile(path_, text)) {
    errors_.push_back(path_ + ": cannot read the settings file");
    return;
  }
  *this = fromText(text, path_);
}

SettingsFile SettingsFile::fromText(const std::string& text, std::string label) {
  SettingsFile s;
  s.path_ = std::move(label);
  std::optional<nlohmann::json> doc = parseJsonText(text, s.path_, s.errors_);
  if (!doc) return s;
  if (!doc->is_object()) {
    s.errors_.push_back(s.path_ + ": a settings file holds an object, found " + eng::jsonTypeName(*doc));
    return s;
  }
  // Replaced only after both checks; until then root_ is the empty object, in which no key is
  // found.
  s.root_ = std::move(*doc);
  s.loaded_ = true;
  return s;
}

void SettingsFile::fault(const std::string& key, const std::string& message) {
  std::string line = path_ + ": " + key + ": " + message;
  // The set compares the whole line, so a key read once as a number and once as a text can still
  // be reported twice.
  if (reported_.insert(line).second) errors_.push_back(line);
}

const nlohmann::json* SettingsFile::find(const std::string& key, std::string* notObject) const {
  const nlohmann::json* at = &root_;
  size_t start = 0;
  while (true) {
    if (!at->is_object()) {
      // The root is an object, so start is at least 1 here. With {"links": 5} and the key
      // "links.privacy", start is 6 on the second pass and "links" is handed back.
      if (notObject) *notObject = key.substr(0, start - 1);
      return nullptr;
    }
    size_t dot = key.find('.', start);
    auto it = at->find(key.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
    if (it == at->end()) return nullptr;
    at = &*it;
    if (dot == std::string::npos) return at;
    start = dot + 1;
  }
}

const nlohmann::json* SettingsFile::lookup(const std::string& key) {
  std::string notObject;
  const nlohmann::json* v = find(key, &notObject);
  if (!v && !notObject.empty()) {
    const nlohmann::json* part = find(notObject, nullptr);
    fault(notObject, std::string("expected an object of settings (for \"") + key + "\"), found " +
                         (part ? eng::jsonTypeName(*part) : "nothing"));
  }
  return v;
}

bool SettingsFile::has(const std::string& key) const { return find(key, nullptr) != nullptr; }

std::string SettingsFile::getString(const std::string& key, const std::string& fallback) {
  const nlohmann::json* v = lookup(key);
  if (!v) return fallback;
  if (!v->is_string()) return fault(key, std::string("expected a text, found ") + eng::jsonTypeName(*v)), fallback;
  return v->get<std::string>();
}

double SettingsFile::getNumber(const std::string& key, double fallback) {
  const nlohmann::json* v = lookup(key);
  if (!v) return fallback;
  // Integers and fractions both pass, so 3 and 3.5 are equally good.
  if (!v->is_number()) return fault(key, std::string("expected a number, found ") + eng::jsonTypeName(*v)), fallback;
  return v->get<double>();
}

bool SettingsFile::getBool(const std::string& key, bool fallback) {
  const nlohmann::json* v = lookup(key);
  if (!v) return fallback;
  if (!v->is_boolean()) return fault(key, std::string("expected true or false, found ") + eng::jsonTypeName(*v)), fallback;
  return v->get<bool>();
}

size_t SettingsFile::reportUnknownKeys(const std::vector<std::string>& known) {
  size_t found = 0;
  std::function<void(const nlohmann::json&, const std::string&)> visit = [&](const nlohmann::json& j,
                                                                             const std::string& prefix) {
    for (auto it = j.begin(); it != j.end(); ++it) {
      const std::string key = prefix.empty() ? it.key() : prefix + "." + it.key();
      if (it.value().is_object()) {
        // An object is entered but not reported itself, so an empty one adds nothing; an array
        // counts as a value.
        visit(it.value(), key);
      } else if (std::find(known.begin(), known.end(), key) == known.end()) {
        fault(key, "unknown setting" + didYouMean(key, known));
        // Counted even when fault() already holds the same line, so repeating the call gives the
        // same number.
        ++found;
      }
    }
  };
  if (root_.is_object()) visit(root_, "");
  return found;
}

SettingsFile loadSettings(const std::string& path) { return SettingsFile(path); }

}  // namespace content
