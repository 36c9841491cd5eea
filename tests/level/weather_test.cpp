// The weather the player chose is read when the level starts and lights its world; a wrong
// stored value plays by day with one warning; the weather ends with the level.
#include <gtest/gtest.h>

#include "game/weather.h"
#include "level_test_support.h"
#include "level_world.h"
#include "platform/render/atmosphere.h"

namespace leveltest {
namespace {

// An empty stored value means the key is never written. Otherwise the held type, text or integer,
// decides which setter writes it. The warnings field is the exact number expected, not a minimum.
struct WeatherCase {
  const char* name;
  std::optional<StoredValue> stored;
  frame::Weather expected;
  int warnings;
};

class GamePlayWeather : public testing::TestWithParam<WeatherCase> {};

TEST_P(GamePlayWeather, StartLightsTheWorldWithTheStoredWeather) {
  const WeatherCase& c = GetParam();
  // The atmosphere is global to the process, so one left by an earlier test would fail the check
  // that nothing is lit before the start.
  platform::clearWorldAtmosphere();
  // Declared outside the inner block so that it outlives the world: the rain flag is read again
  // after the world is destroyed.
  RecordingAudio audio;
  {
    // The level ends when this object goes out of scope, which is what the checks after the block
    // rely on.
    LevelWorld w;
    // Installed after the world is built but before its first step, where the weather starts and
    // the rain sound with it.
    platform::services().audio = &audio;
    if (c.stored) {
      if (const auto* text = std::get_if<std::string>(&*c.stored)) w.store.SetString("Weather", *text);
      if (const auto* number = std::get_if<int32_t>(&*c.stored)) w.store.SetInt("Weather", *number);
    }
    EXPECT_FALSE(platform::worldAtmosphere().active) << "nothing lit before the level starts";
    w.step();
    const platform::Atmosphere& a = platform::worldAtmosphere();
    ASSERT_TRUE(a.active);
    const platform::Atmosphere want = frame::atmosphereFor(c.expected);
    EXPECT_EQ(a.sunColor, want.sunColor);
    EXPECT_EQ(a.skyHorizon, want.skyHorizon);
    EXPECT_EQ(platform::worldIsRaining(), c.expected == frame::Weather::Rainy);
    EXPECT_EQ(audio.rain, c.expected == frame::Weather::Rainy) << "and it sounds like rain";
    w.step(3);
    int weatherWarnings = 0;
    // Counts only messages that name the quoted key, so warnings about other matters in the level
    // do not disturb the number.
    for (const std::string& m : warnings(w.trace))
      if (m.find("\"Weather\"") != std::string::npos) ++weatherWarnings;
    EXPECT_EQ(weatherWarnings, c.warnings) << "one warning, however long the level runs";
  }
  EXPECT_FALSE(platform::worldAtmosphere().active) << "the weather ends with the level";
  EXPECT_FALSE(platform::worldIsRaining());
  EXPECT_EQ(audio.rain, false) << "the rain stops with the level";
}

// A missing key gives day silently, while an unknown word, a wrong case and an integer give day
// with one warning. The case names become part of the test names, so they must be unique and hold
// no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Stored, GamePlayWeather,
    testing::Values(WeatherCase{"Absent", std::nullopt, frame::Weather::Day, 0},
                    WeatherCase{"Day", StoredValue{std::string("Day")}, frame::Weather::Day, 0},
                    WeatherCase{"Night", StoredValue{std::string("Night")}, frame::Weather::Night, 0},
                    WeatherCase{"Rainy", StoredValue{std::string("Rainy")}, frame::Weather::Rainy, 0},
                    WeatherCase{"Unknown", StoredValue{std::string("Foggy")}, frame::Weather::Day, 1},
                    WeatherCase{"WrongCase", StoredValue{std::string("night")}, frame::Weather::Day, 1},
                    WeatherCase{"Number", StoredValue{int32_t{2}}, frame::Weather::Day, 1}),
    [](const testing::TestParamInfo<WeatherCase>& param_info) { return std::string(param_info.param.name); });

// The looks differ as a player sees them: night far darker than day, rain greyer and wet.
TEST(WeatherLooks, NightIsDarkAndRainIsGreyAndWet) {
  // Rec. 709 weights, which sum to 1 and count green the most, so a white of 0.5 gives 0.5.
  auto luminance = [](glm::vec3 c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; };
  const platform::Atmosphere day = frame::atmosphereFor(frame::Weather::Day);
  const platform::Atmosphere night = frame::atmosphereFor(frame::Weather::Night);
  const platform::Atmosphere rain = frame::atmosphereFor(frame::Weather::Rainy);
  // Sun and fill light are added first, so a night with a dim sun but a strong fill would still
  // fail. If day comes to 1.0, night must stay below 0.25.
  EXPECT_LT(luminance(night.sunColor + night.fillColor), 0.25f * luminance(day.sunColor + day.fillColor));
  EXPECT_GT(night.stars, 0.0f);
  EXPECT_GT(night.headlights, 0.0f);
  // The spread between the strongest and weakest channel: any grey gives 0, while (0.2, 0.4, 0.9)
  // gives 0.7.
  auto saturation = [](glm::vec3 c) {
    return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b});
  };
  EXPECT_LT(saturation(rain.skyZenith), saturation(day.skyZenith));
  EXPECT_GT(rain.fogDensity, day.fogDensity);
  EXPECT_GT(rain.wetness, 0.0f);
  EXPECT_TRUE(rain.raining);
  EXPECT_FALSE(day.raining);
}

}  // namespace
}  // namespace leveltest
