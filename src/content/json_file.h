// json_file.h - reading a JSON data file with messages an author can act on.
//
// Syntax errors name the line and column (nlohmann reports a byte offset; we convert it), and
// a key written twice in one object is reported instead of the later value silently winning.
#pragma once
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace content {

// Line and column (both from 1) of a byte offset into `text`.
struct TextPosition {
  size_t line = 1;
  size_t column = 1;
};
TextPosition positionOfByte(const std::string& text, size_t byteOffset);

// Reads the whole file into `text`. False when it cannot be opened or read.
bool readTextFile(const std::string& path, std::string& text);

// Values nested deeper than this are refused before parsing: copies of a parsed value recurse.
constexpr size_t kMaxJsonDepth = 64;

// Parses `text` (read from `fileLabel`). On a syntax error returns nothing and records
// "<fileLabel>: line L, column C: invalid JSON: <detail>". Duplicate keys are recorded as errors
// too, but the parsed value is still returned so that the rest of the file can be checked.
// Nesting beyond kMaxJsonDepth and numbers beyond the range of a double are syntax errors
// with their line and column; nothing a text holds makes this throw.
std::optional<nlohmann::json> parseJsonText(const std::string& text, const std::string& fileLabel,
                                            std::vector<std::string>& errors);

}  // namespace content
