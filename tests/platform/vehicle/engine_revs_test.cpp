// The gearbox behind the engine note: revs from speed and pedals, shifts with their dip.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/vehicle/engine_revs.h"

namespace {

using platform::EngineRevs;
using platform::Gearbox;

// Drives the gearbox with made-up speeds and pedals, one frame per call, and checks the gear, revs
// and load that come back. A gearbox remembers its gear and any shift in progress, so the climbing
// and slowing tests feed one object a continuous run of speeds. The table of single situations
// takes a new gearbox for each row, which keeps one row from affecting the next. Gear 0 stands for
// idling or engine off, and -1 for reverse.
constexpr float kRevsDt = 1.0f / 60.0f;
constexpr float kMaxKmh = 45.0f;

TEST(Gearbox, FullThrottleClimbsThroughTheGearsWithADipAtEachShift) {
  Gearbox box;
  std::vector<EngineRevs> steps;
  // Speed rising steadily from rest to the top over 20 s, full gas.
  for (int i = 0; i <= 1200; ++i) steps.push_back(box.step(true, kMaxKmh * static_cast<float>(i) / 1200.0f, 1.0f, 0.0f, kMaxKmh, kRevsDt));
  int shifts = 0, gear = steps.front().gear;
  // Full gas puts the first sample in gear 1 already, so climbing to the top gear takes kGears - 1
  // shifts.
  for (size_t i = 1; i < steps.size(); ++i) {
    const EngineRevs& s = steps[i];
    ASSERT_GE(s.rpm, Gearbox::kIdleRpm);
    ASSERT_LE(s.rpm, Gearbox::kRedlineRpm * 1.05f);
    ASSERT_GE(s.gear, gear) << "never down while speeding up";
    if (s.gear != gear) {
      ++shifts;
      EXPECT_EQ(s.gear, gear + 1) << "one gear at a time";
      gear = s.gear;
      // The shift: throttle lifted, revs dipping below where the new gear settles.
      float lowest = 1e9f;
      size_t j = i;
      // Walks j to the first step after the shift, so steps[j] shows where the new gear settles
      // and steps[i - 1] is the last step in the old one.
      for (; j < steps.size() && steps[j].shifting; ++j) {
        EXPECT_EQ(steps[j].load, 0.0f);
        lowest = std::min(lowest, steps[j].rpm);
      }
      ASSERT_LT(j, steps.size());
      EXPECT_LT(lowest, steps[j].rpm * 0.95f) << "a dip in the revs at the shift to " << gear;
      EXPECT_LT(steps[j].rpm, steps[i - 1].rpm) << "a higher gear turns slower at the same speed";
      // Counted in whole frames, the shift may miss its nominal length by up to two of them.
      EXPECT_NEAR((j - i) * kRevsDt, Gearbox::kShiftSeconds, 2 * kRevsDt);
    }
  }
  EXPECT_EQ(shifts, Gearbox::kGears - 1);
  EXPECT_EQ(steps.back().gear, Gearbox::kGears);
  // Load is 0 during a shift, so full load here also shows that the last shift has finished.
  EXPECT_FLOAT_EQ(steps.back().load, 1.0f);
}

TEST(Gearbox, RevsAtRestInReverseAndWithTheEngineOff) {
  const struct {
    const char* name;
    bool running;
    float kmh, gas, brake;
    int gear;
    float minRpm, maxRpm, load;
  } cases[] = {
      {"engine off", false, 20.0f, 1.0f, 0.0f, 0, 0.0f, 0.0f, 0.0f},
      {"idling at rest", true, 0.0f, 0.0f, 0.0f, 0, Gearbox::kIdleRpm, Gearbox::kIdleRpm, 0.0f},
      {"revving at rest", true, 0.0f, 1.0f, 0.0f, 1, 3000.0f, 3600.0f, 1.0f},
      {"brake at rest reverses", true, 0.0f, 0.0f, 1.0f, -1, 3000.0f, 3600.0f, 1.0f},
      {"reversing", true, -8.0f, 0.0f, 1.0f, -1, 3000.0f, 5000.0f, 1.0f},
      {"rolling in first", true, 5.0f, 0.3f, 0.0f, 1, 2500.0f, 3000.0f, 0.3f},
      {"nonsense reads as rest", true, NAN, NAN, INFINITY, 0, Gearbox::kIdleRpm, Gearbox::kIdleRpm, 0.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Gearbox box;
    // A single step from new must already give the right gear and revs; nothing is left to settle.
    const EngineRevs r = box.step(c.running, c.kmh, c.gas, c.brake, kMaxKmh, kRevsDt);
    EXPECT_EQ(r.gear, c.gear);
    EXPECT_GE(r.rpm, c.minRpm);
    EXPECT_LE(r.rpm, c.maxRpm);
    EXPECT_FLOAT_EQ(r.load, c.load);
  }
}

TEST(Gearbox, SlowingDownShiftsDownAndPartThrottleShiftsEarly) {
  Gearbox box;
  for (int i = 0; i <= 600; ++i) box.step(true, kMaxKmh * static_cast<float>(i) / 600.0f, 1.0f, 0.0f, kMaxKmh, kRevsDt);
  ASSERT_EQ(box.gear(), Gearbox::kGears);
  // Slows from 45 to 4.5 km/h over nine seconds with the brake lightly on.
  for (int i = 600; i >= 60; --i) box.step(true, kMaxKmh * static_cast<float>(i) / 600.0f, 0.0f, 0.3f, kMaxKmh, kRevsDt);
  EXPECT_LE(box.gear(), 2) << "down through the gears as it slows";

  // The same climb at a light throttle reaches each gear at a lower speed.
  auto speedAtGear3 = [](float gas) {
    Gearbox b;
    for (int i = 0; i <= 1200; ++i) {
      const float kmh = kMaxKmh * static_cast<float>(i) / 1200.0f;
      if (b.step(true, kmh, gas, 0.0f, kMaxKmh, kRevsDt).gear >= 3) return kmh;
    }
    // Never reaching third returns the top speed, which fails the check below if the light
    // throttle does it.
    return kMaxKmh;
  };
  EXPECT_LT(speedAtGear3(0.3f), speedAtGear3(1.0f) * 0.8f);
}

}  // namespace
