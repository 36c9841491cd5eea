// json_file.cpp - file reading, parse-error positions and duplicate-key detection.
#include "content/json_file.h"

#include <fstream>
#include <set>
#include <sstream>

namespace content {

TextPosition positionOfByte(const std::string& text, size_t byteOffset) {
  // nlohmann counts the characters it has read; the offending one is the last of them.
  size_t end = byteOffset == 0 ? 0 : std::min(byteOffset - 1, text.size());
  TextPosition p;
  size_t lineStart = 0;
  for (size_t i = 0; i < end; ++i) {
    if (text[i] == '\n') {
      ++p.line;
      lineStart = i + 1;
    }
  }
  p.column = end - lineStart + 1;
  return p;
}

bool readTextFile(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream buffer;
  buffer << in.rdbuf();
  if (in.bad()) return false;
  text = buffer.str();
  return true;
}

namespace {

// nlohmann's message starts with its own tag and position; keep only the description.
std::string parseDetail(const std::string& what) {
  for (const char* marker : {"syntax error", "invalid"}) {
    size_t at = what.find(marker);
    if (at != std::string::npos) return what.substr(at);
  }
  return what;
}

}  // namespace

std::optional<nlohmann::json> parseJsonText(const std::string& text, const std::string& fileLabel,
                                            std::vector<std::string>& errors) {
  std::vector<std::set<std::string>> openObjects;
  auto watchKeys = [&](int, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
    using E = nlohmann::json::parse_event_t;
    if (event == E::object_start) {
      openObjects.emplace_back();
    } else if (event == E::object_end) {
      if (!openObjects.empty()) openObjects.pop_back();
    } else if (event == E::key && !openObjects.empty()) {
      const std::string& key = parsed.get_ref<const std::string&>();
      if (!openObjects.back().insert(key).second)
        errors.push_back(fileLabel + ": key \"" + key + "\" is written twice in one object; the second would replace the first");
    }
    return true;
  };
  try {
    return nlohmann::json::parse(text, watchKeys);
  } catch (const nlohmann::json::parse_error& e) {
    TextPosition p = positionOfByte(text, e.byte);
    errors.push_back(fileLabel + ": line " + std::to_string(p.line) + ", column " + std::to_string(p.column) +
                     ": invalid JSON: " + parseDetail(e.what()));
    return std::nullopt;
  }
}

}  // namespace content
