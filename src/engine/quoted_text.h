// quoted_text.h - quoting names and values from files in messages, at a bounded length.
//
// A name in a scene, script or settings file can be megabytes long; a message quotes only its
// start, so one bad line cannot flood the output.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace eng {

constexpr size_t kQuotedPrefix = 80;

// "\"text\"" when it is at most kQuotedPrefix characters, else "\"<prefix>...\" (N characters)".
std::string quoted(std::string_view text);

}  // namespace eng
