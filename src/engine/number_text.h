// number_text.h - reading a float from text the same way on every standard library.
#pragma once
#include <string_view>

namespace eng {

// What std::from_chars(float) takes, with the same result (emscripten's libc++ has no float
// from_chars): the whole text is [-]digits[.digits][(e|E)[+|-]digits], with a digit before or
// after the point, read in the C locale whatever the program's locale and correctly rounded.
// False, leaving `out` alone, for anything else and for values beyond float's range (too large,
// or so small they would round to zero from a non-zero text). No infinities or NaNs.
bool parseFloat(std::string_view text, float& out);

}  // namespace eng
