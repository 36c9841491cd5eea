// eng::parseFloat against std::from_chars, which it stands in for where the library lacks it.
#include <gtest/gtest.h>

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/number_text.h"

namespace {

// Texts of every shape a script may hold: plain, signed, fractions without a whole part or
// without digits after the point, exponents, the limits of float, and what must be refused.
const char* const kTexts[] = {
    "0", "-0", "1", "-1", "0.5", ".5", "-.5", "5.", "12.25", "0.1", "0.3", "1e3", "1E3", "1e+3", "2.5e-3",
    "123456789", "16777217", "3.4028234e38", "3.5e38", "1e39", "1e-38", "1e-45", "1e-50", "0e-999",
    "0.000", "00012.5", "", "-", ".", "-.", "e5", "1e", "1e+", "+1", " 1", "1 ", "1,5", "0x1p3", "inf", "nan",
    "-inf", "1..2", "1.2.3", "1e5.5", "--1", "1-",
};

TEST(ParseFloat, TakesAndReadsWhatFromCharsDoes) {
  for (const char* text : kTexts) {
    SCOPED_TRACE(std::string("\"") + text + "\"");
    const std::string s(text);
    float expected = -7.0f;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), expected);
    const bool taken = !s.empty() && ec == std::errc() && end == s.data() + s.size() && std::isfinite(expected);
    float got = -7.0f;
    ASSERT_EQ(eng::parseFloat(s, got), taken);
    if (taken) {
      EXPECT_EQ(std::memcmp(&got, &expected, sizeof got), 0) << got << " vs " << expected;
    } else {
      EXPECT_EQ(got, -7.0f) << "a refused text changed the value";
    }
  }
}

TEST(ParseFloat, IgnoresTheProgramsLocale) {
  // A locale with a decimal comma, where one is installed; the C locale's point still counts.
  const std::string before = std::setlocale(LC_NUMERIC, nullptr);
  const bool comma = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") || std::setlocale(LC_NUMERIC, "fr_FR.UTF-8");
  float v = 0.0f;
  EXPECT_TRUE(eng::parseFloat("2.5", v));
  EXPECT_EQ(v, 2.5f);
  if (comma) {
    EXPECT_FALSE(eng::parseFloat("2,5", v));
  }
  std::setlocale(LC_NUMERIC, before.c_str());
}

}  // namespace
