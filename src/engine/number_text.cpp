// number_text.cpp - the shape check, then the C locale's conversion.
#include "engine/number_text.h"

#include <cctype>
#include <cmath>
#include <locale>
#include <sstream>
#include <string>

namespace eng {
namespace {

bool digit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// Digits from `i` on; returns how many.
size_t skipDigits(std::string_view s, size_t& i) {
  const size_t from = i;
  while (i < s.size() && digit(s[i])) ++i;
  return i - from;
}

bool decimalShape(std::string_view s, bool& zero) {
  size_t i = 0;
  if (i < s.size() && s[i] == '-') ++i;
  const size_t mantissa = i;
  size_t digits = skipDigits(s, i);
  if (i < s.size() && s[i] == '.') {
    ++i;
    digits += skipDigits(s, i);
  }
  if (digits == 0) return false;
  zero = s.substr(mantissa, i - mantissa).find_first_not_of("0.") == std::string_view::npos;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    if (skipDigits(s, i) == 0) return false;
  }
  return i == s.size();
}

}  // namespace

bool parseFloat(std::string_view text, float& out) {
  bool zero = false;
  if (!decimalShape(text, zero)) return false;
  std::istringstream in{std::string(text)};
  in.imbue(std::locale::classic());
  float value = 0.0f;
  in >> value;
  // A stream that fails here went out of range; one that reads zero from a non-zero text
  // underflowed.
  if (in.fail() || !std::isfinite(value) || (value == 0.0f && !zero)) return false;
  out = value;
  return true;
}

}  // namespace eng
