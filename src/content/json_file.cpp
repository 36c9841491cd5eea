// json_file.cpp - file reading, parse-error positions and duplicate-key detection.
#include "content/json_file.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/quoted_text.h"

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

std::string located(const std::string& fileLabel, const std::string& text, size_t offset) {
  TextPosition p = positionOfByte(text, offset + 1);
  return fileLabel + ": line " + std::to_string(p.line) + ", column " + std::to_string(p.column) + ": ";
}

// One pass over the text before nlohmann sees it, for what nlohmann would not report with a
// place: nesting deeper than kMaxJsonDepth (the parsed value is copied recursively later, so
// depth is stack) and numbers beyond the range of a double (nlohmann throws without a place).
// The first fault is recorded; false then.
bool withinLimits(const std::string& text, const std::string& fileLabel, std::vector<std::string>& errors) {
  size_t depth = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '"') {
      for (++i; i < text.size() && text[i] != '"'; ++i)
        if (text[i] == '\\') ++i;
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxJsonDepth) {
        errors.push_back(located(fileLabel, text, i) + "values nest deeper than " + std::to_string(kMaxJsonDepth) +
                         " levels");
        return false;
      }
    } else if (c == ']' || c == '}') {
      if (depth > 0) --depth;
    } else if (c == '-' || (c >= '0' && c <= '9')) {
      size_t end = i;
      while (end < text.size() && std::strchr("0123456789+-.eE", text[end]) != nullptr && text[end] != '\0') ++end;
      const std::string token = text.substr(i, end - i);
      char* stop = nullptr;
      const double value = std::strtod(token.c_str(), &stop);
      if (stop != token.c_str() && !std::isfinite(value)) {
        errors.push_back(located(fileLabel, text, i) + "the number " + eng::quoted(token) +
                         " is beyond the range of numbers");
        return false;
      }
      i = end - 1;
    }
  }
  return true;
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
        errors.push_back(fileLabel + ": key " + eng::quoted(key) + " is written twice in one object; the second would replace the first");
    }
    return true;
  };
  if (!withinLimits(text, fileLabel, errors)) return std::nullopt;
  try {
    return nlohmann::json::parse(text, watchKeys);
  } catch (const nlohmann::json::parse_error& e) {
    TextPosition p = positionOfByte(text, e.byte);
    errors.push_back(fileLabel + ": line " + std::to_string(p.line) + ", column " + std::to_string(p.column) +
                     ": invalid JSON: " + parseDetail(e.what()));
    return std::nullopt;
  } catch (const nlohmann::json::exception& e) {
    // Anything else nlohmann refuses (the pre-pass should have caught it): still a message.
    errors.push_back(fileLabel + ": invalid JSON: " + parseDetail(e.what()));
    return std::nullopt;
  }
}

}  // namespace content
