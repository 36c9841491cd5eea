// utf16_text.h - counting and cutting texts in 16-bit units, as the typewriter effect does.
//
// Texts are stored as UTF-8; the typewriter's lengths and prefixes count UTF-16 code units, so
// a character outside the basic plane counts two. Malformed UTF-8 bytes decode as U+FFFD.
#pragma once
#include <string>

namespace menu {

std::u16string utf8ToUtf16(const std::string& text);

// Encodes back to UTF-8. A lone surrogate (half of a pair, as a prefix can end) is dropped:
// half a character cannot be shown.
std::string utf16ToUtf8(const std::u16string& text);

}  // namespace menu
