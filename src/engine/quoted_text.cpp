// quoted_text.cpp - the bounded quote.
#include "engine/quoted_text.h"

namespace eng {

std::string quoted(std::string_view text) {
  if (text.size() <= kQuotedPrefix) return "\"" + std::string(text) + "\"";
  // Text of exactly 80 characters is still quoted whole; one of 100 shows its first 80 and reports
  // 100.
  return "\"" + std::string(text.substr(0, kQuotedPrefix)) + "...\" (" + std::to_string(text.size()) + " characters)";
}

}  // namespace eng
