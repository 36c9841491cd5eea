// The lit shader's parts a batch needs: each is asked for exactly where what it draws can
// show (a bare list, a wet or sunlit weather, a spot light, a shining material, a patch that
// reaches), so a program without the others draws the batch the same.
#include <gtest/gtest.h>

#include "platform/render/atmosphere.h"
#include "platform/render/lit_parts.h"
#include "platform/render/shader_source.h"

namespace {

using platform::kLitBare, platform::kLitContacts, platform::kLitEmission, platform::kLitSpots, platform::kLitSunGlow,
    platform::kLitWet;

TEST(LitParts, EachPartIsAskedForWhereItCanShow) {
  platform::Atmosphere night = platform::starryNightAtmosphere();
  platform::Atmosphere rain = platform::overcastRainAtmosphere();
  platform::Atmosphere day = platform::sunnyDayAtmosphere();
  ASSERT_EQ(day.wetness, 0.0f);
  ASSERT_NE(day.sunDisc, 0.0f);
  ASSERT_NE(rain.wetness, 0.0f);
  ASSERT_EQ(night.sunDisc, 0.0f);
  platform::Atmosphere wetDusk = day;  // a bare list ignores its figures
  wetDusk.wetness = 1.0f;
  wetDusk.active = false;
  struct Case {
    const char* name;
    platform::Atmosphere air;
    bool spot;
    float emissive;
    bool reach;
    int parts;
  };
  const Case cases[] = {
      {"bare", platform::Atmosphere{}, false, 0.0f, false, kLitBare},
      {"bare, its figures aside", wetDusk, false, 0.0f, false, kLitBare},
      {"bare, a lamp under a patch", platform::Atmosphere{}, false, 0.5f, true, kLitBare | kLitEmission | kLitContacts},
      {"day", day, false, 0.0f, false, kLitSunGlow},
      {"day, beside the car", day, false, 0.0f, true, kLitSunGlow | kLitContacts},
      {"rain", rain, false, 0.0f, false, kLitWet},
      {"night, headlights on", night, true, 0.0f, false, kLitSpots},
      {"night, a marker", night, false, 1.0f, false, kLitEmission},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::RenderList list;
    list.atmosphere = c.air;
    list.lights.push_back(platform::RenderLight{});  // the sun
    if (c.spot) {
      platform::RenderLight spot;
      spot.kind = platform::RenderLight::Kind::Spot;
      list.lights.push_back(spot);
    }
    platform::Material m;
    m.emissive = c.emissive;
    EXPECT_EQ(platform::litPartsFor(list, m, c.reach), c.parts);
  }
}

}  // namespace
