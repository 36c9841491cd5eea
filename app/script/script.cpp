// script.cpp - parsing and checking scripts.
#include "script/script.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include "script/script_commands.h"
#include "script/script_tokens.h"

namespace runner {
namespace {

// Turns script text into commands and store values. loadScript reads a file and hands its text to
// parseScript, where each line is split into words and readCommand fills a Command from them;
// checkSceneNames goes over the finished script. Faults are collected in `errors` without ending
// the parse, so one pass covers the whole file.
bool allDigits(const std::string& s, size_t from, size_t to) {
  for (size_t i = from; i < to; ++i)
    if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
  return true;
}

bool parseInt64(const std::string& s, int64_t& out) {
  if (s.empty()) return false;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  // Requiring the end of the text refuses trailing characters, as in "12x"; a number beyond 64
  // bits is reported through ec.
  return ec == std::errc() && end == s.data() + s.size();
}

// A decimal without exponent: -?digits(.digits)? with at least one digit.
bool isDecimal(const std::string& s, bool requirePoint) {
  size_t start = (!s.empty() && s[0] == '-') ? 1 : 0;
  size_t point = s.find('.', start);
  if (point == std::string::npos) return !requirePoint && s.size() > start && allDigits(s, start, s.size());
  // allDigits accepts an empty range, so "3." and ".5" both pass, while the length test refuses a
  // lone "." or "-.". A second point fails as a non-digit.
  return s.size() - start > 1 && allDigits(s, start, point) && allDigits(s, point + 1, s.size());
}

std::string trimmed(const std::string& line) {
  std::string s = line;
  // Drop a comment that is not inside quotes.
  bool quoted = false;
  for (size_t i = 0; i < s.size(); ++i) {
    // Steps over an escaped character inside quotes, so the \" in "a\"#b" does not close them and
    // the # stays.
    if (s[i] == '\\' && quoted && i + 1 < s.size()) {
      ++i;
      continue;
    }
    if (s[i] == '"') quoted = !quoted;
    if (s[i] == '#' && !quoted) {
      s.resize(i);
      break;
    }
  }
  // The carriage return counts as a blank because loadScript opens files in binary mode, which
  // leaves it at the end of a CRLF line.
  size_t b = s.find_first_not_of(" \t\r"), e = s.find_last_not_of(" \t\r");
  return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

}  // namespace

bool parseStoredValue(const std::string& text, bool quoted, StoredValue& out) {
  if (quoted) {
    out = text;
    return true;
  }
  // Tried before the integer form, since the point decides the kind: 3. is a float and 3 an
  // integer.
  if (isDecimal(text, true)) {
    float f = std::strtof(text.c_str(), nullptr);
    // strtof gives infinity for a value too large for a float, such as 1 with forty zeros and a
    // point.
    if (!std::isfinite(f)) return false;
    out = f;
    return true;
  }
  int64_t v = 0;
  // Parsing in 64 bits lets 2147483648 be read and then refused by the range test.
  if (isDecimal(text, false) && parseInt64(text, v) && v >= INT32_MIN && v <= INT32_MAX) {
    out = static_cast<int32_t>(v);
    return true;
  }
  return false;
}

std::string describeStoredValue(const StoredValue& v) {
  if (const auto* i = std::get_if<int32_t>(&v)) return "integer " + std::to_string(*i);
  if (const auto* f = std::get_if<float>(&v)) {
    std::ostringstream s;
    s << "float " << *f;
    return s.str();
  }
  return "text \"" + std::get<std::string>(v) + "\"";
}

Script parseScript(const std::string& text, const std::string& file, std::vector<std::string>& errors) {
  Script script;
  script.file = file;
  std::istringstream in(text);
  std::string line;
  int number = 0;
  std::vector<Word> words;
  while (std::getline(in, line)) {
    // Counted before anything is skipped, so blank and faulty lines keep the numbers in step with
    // the file.
    ++number;
    std::string error;
    if (!splitWords(line, words, error)) {
      errors.push_back(file + ":" + std::to_string(number) + ": " + error);
      continue;
    }
    if (words.empty()) continue;
    Command cmd;
    cmd.line = number;
    cmd.source = trimmed(line);
    std::string message = readCommand(words, cmd);
    if (!message.empty()) {
      errors.push_back(file + ":" + std::to_string(number) + ": " + message);
      continue;
    }
    script.commands.push_back(std::move(cmd));
  }
  return script;
}

Script loadScript(const std::string& path, std::vector<std::string>& errors) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    errors.push_back(bounded(path) + ": cannot read the script");
    Script s;
    s.file = path;
    return s;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return parseScript(text.str(), path, errors);
}

void checkSceneNames(const Script& script, const std::function<bool(const std::string&)>& exists,
                     std::vector<std::string>& errors) {
  // Other commands keep different things in `name`, such as a tag or a store key, so the kind is
  // tested first.
  for (const Command& cmd : script.commands)
    if (cmd.kind == CommandKind::Load && !exists(cmd.name))
      errors.push_back(script.file + ":" + std::to_string(cmd.line) + ": load: there is no scene " + quotedPrefix(cmd.name));
}

}  // namespace runner
