// What the wheels throw up: by surface, by speed and slip, marks only on soft ground, nothing
// at quality 0, and the same particles from the same frames.
#include <gtest/gtest.h>

#include "level/drive_effects.h"

namespace {

using level::WheelContact;
using level::WheelTrail;
using platform::ParticleLook;
using world::Surface;

// Feeds hand-made wheel contacts to the effect emitters and counts the particles and marks that
// collect in a WorldEffects. No level or physics is involved: the caller moves the contact point,
// keeps one WheelTrail per wheel from frame to frame, and passes the frame time. The burst
// emitters are called directly with a position.
struct Thrown {
  size_t particles = 0, marks = 0;
  ParticleLook look = ParticleLook::Puff;
};

// One wheel rolling along +z for a second at 60 frames a second.
Thrown roll(Surface surface, float speed, float slip, float quality = 1.0f) {
  platform::WorldEffects effects;
  // Set before the first emission, since it governs how much is thrown up.
  effects.quality = quality;
  // Kept outside the loop, because marks depend on the distance travelled over several frames.
  WheelTrail trail;
  WheelContact c;
  c.surface = surface;
  c.speed = speed;
  c.slip = slip;
  for (int frame = 0; frame < 60; ++frame) {
    // The point moves by speed / 60 each frame, so 60 frames cover 59 steps. At 0.8 m/s that is
    // about 0.79 m, enough for a mark though too slow for dust.
    c.point = {0, 0, speed * frame / 60.0f};
    level::emitWheelEffects(effects, c, trail, 1.0f / 60.0f);
  }
  Thrown out;
  // The particles are not stepped in this function, so none has aged away before the count.
  out.particles = effects.particles.live().size();
  out.marks = effects.marks.marks().size();
  // The first particle stands for all of them. With none thrown, front() would be invalid and the
  // look keeps its default.
  if (out.particles) out.look = effects.particles.live().front().look;
  return out;
}

TEST(DriveEffects, EachSurfaceThrowsUpItsOwnBySpeedAndSlip) {
  struct Case {
    const char* name;
    Surface surface;
    float speed, slip;
    bool throws;
    ParticleLook look;
    bool marks;
  };
  const Case cases[] = {
      {"dust off the track", Surface::Track, 12, 0, true, ParticleLook::Puff, true},
      {"a crawl on the track raises none", Surface::Track, 0.8f, 0, false, ParticleLook::Puff, true},
      {"sand", Surface::Sand, 10, 0, true, ParticleLook::Puff, true},
      {"snow powder", Surface::Snow, 10, 0, true, ParticleLook::Puff, true},
      {"mud clods", Surface::Mud, 8, 0, true, ParticleLook::Drop, true},
      {"water spray", Surface::Water, 6, 0, true, ParticleLook::Drop, false},
      {"rock rolled over cleanly", Surface::Rock, 12, 0, false, ParticleLook::Puff, false},
      {"rock under wheelspin", Surface::Rock, 2, 5, true, ParticleLook::Puff, false},
      {"grass rolled over cleanly", Surface::Grass, 12, 0, false, ParticleLook::Puff, true},
      {"grass torn by wheelspin", Surface::Grass, 2, 5, true, ParticleLook::Drop, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Thrown t = roll(c.surface, c.speed, c.slip);
    EXPECT_EQ(t.particles > 0, c.throws) << t.particles;
    // Where nothing is thrown, the look in the row is only a filler and is not compared.
    if (c.throws) {
      EXPECT_EQ(t.look, c.look);
    }
    // Marks need half a metre of travel each.
    EXPECT_EQ(t.marks > 0, c.marks) << t.marks;
  }
  // Same surface and speed, so the slip of 5 alone must more than double the count.
  EXPECT_GT(roll(Surface::Track, 4, 5).particles, 2 * roll(Surface::Track, 4, 0).particles) << "slip throws up more";
  EXPECT_GT(roll(Surface::Sand, 14, 0).particles, roll(Surface::Sand, 4, 0).particles) << "and so does speed";
  EXPECT_EQ(roll(Surface::Mud, 8, 5, 0.0f).particles, 0u) << "quality 0 throws up nothing";
}

TEST(DriveEffects, TheSameFramesThrowTheSameParticles) {
  // Each run builds its own effects and trail, so equal results mean that no random state is
  // carried over from one run to the next.
  auto run = [] {
    platform::WorldEffects effects;
    WheelTrail trail;
    WheelContact c;
    c.surface = Surface::Mud;
    c.speed = 9;
    c.slip = 3;
    for (int frame = 0; frame < 30; ++frame) {
      // 0.15 m a frame matches the stated 9 m/s at 60 frames a second.
      c.point = {0, 0, 0.15f * frame};
      level::emitWheelEffects(effects, c, trail, 1.0f / 60.0f);
      effects.particles.step(1.0f / 60.0f);
    }
    // Returned by value, since the effects that own the list end with this call.
    return effects.particles.live();
  };
  const auto a = run(), b = run();
  ASSERT_EQ(a.size(), b.size());
  // Two empty lists would also be equal, and the loop below would then check nothing.
  ASSERT_FALSE(a.empty());
  for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i].position, b[i].position);
}

TEST(DriveEffects, BurstsAreBrightAndBounded) {
  platform::WorldEffects effects;
  level::emitCheckpointFlash(effects, {0, 1, 0});
  const size_t flash = effects.particles.live().size();
  EXPECT_GT(flash, 10u);
  EXPECT_EQ(effects.particles.live().front().look, ParticleLook::Flash);
  level::emitCoinSparkle(effects, {0, 1, 0});
  EXPECT_GT(effects.particles.live().size(), flash);
  // New particles go to the end of the list, so the back one belongs to the sparkle and the front
  // one still to the flash.
  EXPECT_EQ(effects.particles.live().back().look, ParticleLook::Spark);
  // Far more bursts than the pool can hold. The count must then stand exactly at the limit,
  // neither growing past it nor falling short.
  for (int i = 0; i < 200; ++i) level::emitCoinSparkle(effects, {0, 1, 0});
  EXPECT_EQ(effects.particles.live().size(), effects.particles.limit());
}

}  // namespace
