// The effects' CPU side: the pool's bound and quality limit, the same particles from the same
// steps, motion and ageing, rates kept across frames, the mark ring, sprites far to near, and
// the rain: streaks around any eye, falling, the same from the same steps, only where it rains.
#include <gtest/gtest.h>

#include "platform/render/atmosphere.h"
#include "platform/render/particles.h"
#include "platform/render/rain_field.h"
#include "platform/render/world_effects.h"

namespace {

using platform::ParticleBurst;
using platform::ParticlePool;

// Shared by most pool tests. Position, velocity, size and life all carry jitter, so a test that
// compares two runs also compares the pool's random draws; lives fall in 0.8 to 1.2 s. A test that
// needs exact numbers copies it and zeroes the jitters that matter.
ParticleBurst dust() {
  ParticleBurst b;
  b.position = {1, 0, 2};
  b.positionJitter = 0.3f;
  b.velocity = {0, 1, 0};
  b.velocityJitter = {1, 0.5f, 1};
  b.size = 0.5f;
  b.sizeJitter = 0.1f;
  b.life = 1.0f;
  b.lifeJitter = 0.2f;
  b.gravity = 1.0f;
  return b;
}

TEST(ParticlePool, NeverHoldsMoreThanItsLimit) {
  ParticlePool pool(100);
  // emit returns how many were made, not how many were asked for: 250 into an empty pool of 100
  // gives 100.
  EXPECT_EQ(pool.emit(dust(), 250), 100);
  EXPECT_EQ(pool.live().size(), 100u);
  EXPECT_EQ(pool.emit(dust(), 1), 0) << "full: new ones are dropped";
  pool.setLimit(40);
  EXPECT_EQ(pool.live().size(), 40u) << "a lower limit drops the surplus at once";
  pool.setLimit(1000);
  EXPECT_EQ(pool.limit(), 100u) << "never above the capacity";
  // Emptied first, so what refuses the five is the limit of 0 and not particles left over from
  // before.
  pool.clear();
  pool.setLimit(0);
  EXPECT_EQ(pool.emit(dust(), 5), 0);
}

TEST(ParticlePool, TheSameStepsGiveTheSameParticlesAndTheyMoveAndAge) {
  auto run = [] {
    ParticlePool pool(500, 7);
    // The fraction of a particle still owed, handed from frame to frame by reference. It belongs
    // to the caller, so each run starts its own at 0; a shared one would make the second run
    // differ.
    float carry = 0;
    // 90 frames are 1.5 s at two particles a frame, about 180 in all. That stays under the 500 the
    // pool holds, so the count at the end is set by the lifetimes and not by the limit.
    for (int frame = 0; frame < 90; ++frame) {
      pool.emitRate(dust(), 120.0f, 1.0f / 60.0f, carry);
      pool.step(1.0f / 60.0f);
    }
    return pool.live();
  };
  const auto a = run(), b = run();
  ASSERT_EQ(a.size(), b.size());
  ASSERT_FALSE(a.empty());
  for (size_t i = 0; i < a.size(); ++i) {
    // Compared exactly, with no tolerance: the same steps must repeat bit for bit.
    EXPECT_EQ(a[i].position, b[i].position);
    EXPECT_EQ(a[i].size, b[i].size);
    EXPECT_EQ(a[i].age, b[i].age);
  }
  // Lives of 0.8..1.2 s at 120 a second: about 120 alive after 1.5 s, none older than 1.2 s.
  EXPECT_GT(a.size(), 90u);
  EXPECT_LT(a.size(), 150u);
  for (const auto& p : a) EXPECT_LT(p.age, 1.2f + 1e-3f);

  ParticlePool pool(10);
  ParticleBurst still = dust();
  still.positionJitter = 0;
  still.velocityJitter = {0, 0, 0};
  // x starts at 1 and moves 2 a second for 0.5 s, so it ends at 2. An acceleration of just 1 would
  // lower y by at most 0.25 in that time, so the bound of -1 shows that gravity 1.0 scales a
  // stronger pull.
  still.velocity = {2, 0, 0};
  pool.emit(still, 1);
  pool.step(0.5f);
  const auto& p = pool.live().at(0);
  EXPECT_NEAR(p.position.x, 2.0f, 1e-4f);
  EXPECT_LT(p.position.y, -1.0f) << "gravity pulls it down";
  pool.step(std::nanf(""));
  pool.step(-1.0f);
  EXPECT_EQ(pool.live().at(0).age, 0.5f) << "a bad step moves nothing";
  // The age becomes 1.5 s, past the longest life the jitter can draw (1.2 s), so the particle is
  // gone whatever it drew.
  pool.step(1.0f);
  EXPECT_TRUE(pool.live().empty()) << "its life is over";
}

TEST(ParticlePool, SlowRatesEmitTheirAverage) {
  ParticlePool pool(1000);
  float carry = 0;
  int made = 0;
  // 7.5 a second at 60 frames is 0.125 a frame, so a particle comes about every eighth frame: 15
  // in 120. Rounding each frame alone would give none.
  for (int frame = 0; frame < 120; ++frame) made += pool.emitRate(dust(), 7.5f, 1.0f / 60.0f, carry);
  EXPECT_EQ(made, 15);
  // The same carry goes on into the next call, so a NaN rate must not be left in it.
  EXPECT_EQ(pool.emitRate(dust(), std::nanf(""), 0.1f, carry), 0);
  pool.clear();
  // 1e30 is far beyond an int, so the count has to be capped before it is converted. The pool was
  // just emptied, which is why the cap shows as its full 1000.
  EXPECT_EQ(pool.emitRate(dust(), 1e30f, 1.0f, carry), 1000) << "an absurd rate is capped, not kept owing";
}

TEST(TrackMarks, TheOldestGiveWayAndMarksFade) {
  platform::TrackMarks marks(3);
  for (int i = 0; i < 5; ++i) {
    platform::TrackMark m;
    m.from = {static_cast<float>(i), 0, 0};
    m.to = {static_cast<float>(i) + 0.5f, 0, 0};
    m.life = 10.0f;
    marks.add(m);
  }
  ASSERT_EQ(marks.marks().size(), 3u);
  // Marks 0 to 4 went into room for three, leaving 2, 3 and 4 with the oldest in front.
  EXPECT_EQ(marks.marks().front().from.x, 2.0f);
  marks.step(11.0f);
  EXPECT_TRUE(marks.marks().empty());
}

TEST(ParticleSprites, MarksFirstThenFarthestFirstAndFadedByAge) {
  ParticlePool pool(10);
  ParticleBurst b;
  b.life = 2.0f;
  b.look = platform::ParticleLook::Flash;
  // Emitted as 5, 20, 10, which is sorted neither way, so the 20, 10, 5 below can come only from
  // sorting by distance to the eye.
  for (float z : {5.0f, 20.0f, 10.0f}) {
    b.position = {0, 0, z};
    pool.emit(b, 1);
  }
  pool.step(1.0f);
  platform::TrackMarks marks;
  platform::TrackMark m;
  // The mark is nearer than the flashes and still comes first: kind goes before distance.
  m.from = {0, 0, 1};
  m.to = {0, 0, 2};
  marks.add(m);
  const auto sprites = platform::particleSprites(pool, marks, glm::vec3(0));
  ASSERT_EQ(sprites.size(), 4u);
  EXPECT_EQ(sprites[0].look, platform::ParticleLook::Mark);
  // The axis is half the mark's length: from z 1 to z 2 gives 0.5.
  EXPECT_FLOAT_EQ(sprites[0].axis.z, 0.5f);
  EXPECT_FLOAT_EQ(sprites[1].position.z, 20.0f);
  EXPECT_FLOAT_EQ(sprites[2].position.z, 10.0f);
  EXPECT_FLOAT_EQ(sprites[3].position.z, 5.0f);
  EXPECT_NEAR(sprites[1].color.a, 0.25f, 1e-4f) << "a flash halfway through its life";
}

TEST(WorldEffects, QualityLimitsThePoolAndStepsFeedThenMove) {
  platform::setParticleQuality(0.25f);
  // One set of effects lives for the whole process, so quality, feeder and particles carry over
  // from test to test. The reference sees each later change of quality.
  platform::WorldEffects& e = platform::worldEffects();
  EXPECT_EQ(e.particles.limit(), e.particles.capacity() / 4);
  platform::setParticleQuality(std::nanf(""));
  EXPECT_EQ(platform::particleQuality(), 1.0f);
  platform::setParticleQuality(7.0f);
  EXPECT_EQ(e.particles.limit(), e.particles.capacity());

  int fed = 0;
  platform::setWorldEffectsFeeder([&](platform::WorldEffects& effects, float dt) {
    ++fed;
    EXPECT_FLOAT_EQ(dt, 0.1f);
    effects.particles.emit(dust(), 3);
  });
  // The feeder runs before the move, so the three new particles are already 0.1 s old when checked
  // below.
  platform::stepWorldEffects(0.1f);
  platform::stepWorldEffects(0.0f);  // paused: nothing is fed or moves
  EXPECT_EQ(fed, 1);
  EXPECT_EQ(e.particles.live().size(), 3u);
  EXPECT_FLOAT_EQ(e.particles.live()[0].age, 0.1f);
  // Also needed because the feeder holds a reference to the local fed, which must not be called
  // after this test returns.
  platform::setWorldEffectsFeeder({});
  EXPECT_TRUE(e.particles.live().empty()) << "a new feeder starts from a clean world";
  platform::stepWorldEffects(0.1f);
  EXPECT_EQ(fed, 1);
}

TEST(RainField, StreaksSurroundAnyEyeFallAndRepeatFromTheSameSteps) {
  using platform::RainField;
  // The second eye is far out with a negative x, where wrapping the drops into the box around it
  // is easiest to get wrong.
  for (const glm::vec3 eye : {glm::vec3(0.0f), glm::vec3(-513.7f, 42.0f, 1290.2f)}) {
    RainField rain(300, 5);
    std::vector<platform::ParticleSprite> before;
    rain.appendSprites(eye, 1.0f, before);
    EXPECT_GT(before.size(), 280u) << "only the drops within a metre of the eye are left out";
    for (const platform::ParticleSprite& s : before) {
      EXPECT_EQ(s.look, platform::ParticleLook::Streak);
      EXPECT_LE(std::abs(s.position.x - eye.x), RainField::kBoxSide * 0.5f + 1e-3f);
      EXPECT_LE(std::abs(s.position.z - eye.z), RainField::kBoxSide * 0.5f + 1e-3f);
      // The box is not centred in height: 30% lies below the eye and 70% above.
      EXPECT_GE(s.position.y, eye.y - RainField::kBoxHeight * 0.3f - 1e-3f);
      EXPECT_LE(s.position.y, eye.y + RainField::kBoxHeight * 0.7f + 1e-3f);
      EXPECT_GE(s.depth, 1.0f);
      EXPECT_LT(s.axis.y, 0.0f) << "a streak runs down its fall";
    }
    // This twin has not been drawn yet while rain has, so equal positions also show that making
    // sprites does not advance the rain.
    RainField again(300, 5);
    rain.step(0.05f);
    again.step(0.05f);
    std::vector<platform::ParticleSprite> after, twin;
    rain.appendSprites(eye, 1.0f, after);
    again.appendSprites(eye, 1.0f, twin);
    ASSERT_EQ(after.size(), twin.size());
    for (size_t i = 0; i < after.size(); ++i) EXPECT_EQ(after[i].position, twin[i].position);
    // Most drops fell a little (those that wrapped past the bottom came back at the top).
    int fell = 0;
    // A drop that crosses the one metre limit changes the count and shifts the later indices, so
    // the lists are compared over their shared length and 80% falling is enough.
    const size_t common = std::min(before.size(), after.size());
    for (size_t i = 0; i < common; ++i) fell += after[i].position.y < before[i].position.y;
    EXPECT_GT(fell, static_cast<int>(common) * 8 / 10);
    rain.step(-1.0f);
    rain.step(std::nanf(""));
    std::vector<platform::ParticleSprite> held;
    rain.appendSprites(eye, 1.0f, held);
    ASSERT_EQ(held.size(), after.size()) << "a bad step moves nothing";
    for (size_t i = 0; i < held.size(); ++i) EXPECT_EQ(held[i].position, after[i].position);
    std::vector<platform::ParticleSprite> quarter, none;
    // A quarter of 300 drops is 75; those close to the eye are still left out, hence an upper
    // bound.
    rain.appendSprites(eye, 0.25f, quarter);
    rain.appendSprites(eye, 0.0f, none);
    EXPECT_LE(quarter.size(), 75u) << "the quality share thins the rain";
    EXPECT_TRUE(none.empty());
  }
}

TEST(WorldEffects, OnlyARainingWorldShowsStreaks) {
  // Quality and feeder outlive the other tests: a low quality left behind would thin the rain
  // below the 500 expected here.
  platform::setParticleQuality(1.0f);
  platform::setWorldEffectsFeeder({});
  auto streaks = [](const platform::Atmosphere& a) {
    int n = 0;
    for (const platform::ParticleSprite& s : platform::worldEffectSprites(a, glm::vec3(3, 10, -4)))
      n += s.look == platform::ParticleLook::Streak;
    return n;
  };
  EXPECT_EQ(streaks(platform::sunnyDayAtmosphere()), 0);
  EXPECT_EQ(streaks(platform::starryNightAtmosphere()), 0);
  EXPECT_EQ(streaks(platform::Atmosphere{}), 0) << "no world atmosphere: no rain";
  EXPECT_GT(streaks(platform::overcastRainAtmosphere()), 500);
}

}  // namespace
