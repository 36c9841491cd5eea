// The sun's shadow map without GL: the light's box holds the camera's view slice for any view
// and sun, its texel grid stays put in the world as the camera moves and turns, and the casters
// gathered for it follow the weather.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/refs.h"
#include "platform/render/atmosphere.h"
#include "platform/render/render_list.h"
#include "platform/render/shadow_casters.h"
#include "platform/render/shadow_fit.h"
#include "support/window_test_support.h"

namespace {

using platform::ShadowFit;

struct ViewCase {
  const char* name;
  glm::vec3 eye;
  float yawDegrees, pitchDegrees;  // pitch down is positive
  float fov, aspect, nearClip;
  float distance;
  glm::vec3 sun;
};

const ViewCase kViews[] = {
    {"chase camera, low sun", {10, 4, -20}, 30, 15, 60, 16.0f / 9.0f, 0.3f, 70, {-0.55f, -0.45f, 0.6f}},
    {"portrait phone, high sun", {-300, 40, 120}, -120, 35, 70, 9.0f / 16.0f, 0.1f, 80, {0.1f, -1, 0.05f}},
    {"narrow lens looking up", {0, 1, 0}, 200, -20, 25, 1.3f, 1.0f, 40, {0.3f, -0.7f, -0.4f}},
    {"sun straight down", {5, 10, 5}, 0, 90, 60, 1.5f, 0.3f, 70, {0, -1, 0}},
};

glm::mat4 viewOf(const glm::vec3& eye, float yaw, float pitch) {
  const glm::quat q = glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0)) *
                      glm::angleAxis(glm::radians(pitch), glm::vec3(1, 0, 0));
  return glm::lookAtLH(eye, eye + q * glm::vec3(0, 0, 1), q * glm::vec3(0, 1, 0));
}

glm::mat4 projectionOf(const ViewCase& c) {
  return glm::perspectiveLH_NO(glm::radians(c.fov), c.aspect, c.nearClip, 1000.0f);
}

ShadowFit fitFor(const glm::mat4& view, const glm::mat4& projection, float distance, const glm::vec3& sun, int size) {
  return platform::fitShadow(platform::shadowSlice(view, projection, distance), sun, size, 100.0f);
}

TEST(ShadowFit, TheViewSliceLiesInsideTheLightBox) {
  for (const ViewCase& c : kViews) {
    SCOPED_TRACE(c.name);
    const glm::mat4 view = viewOf(c.eye, c.yawDegrees, c.pitchDegrees), projection = projectionOf(c);
    glm::vec3 corners[8];
    platform::viewSliceCorners(view, projection, 0.0f, c.distance, corners);
    // The slice reaches the asked depth along the view's axis, from the near plane.
    const glm::vec3 forward = glm::transpose(glm::mat3(view)) * glm::vec3(0, 0, 1);
    EXPECT_NEAR(glm::dot(corners[0] - c.eye, forward), c.nearClip, 1e-3f);
    EXPECT_NEAR(glm::dot(corners[6] - c.eye, forward), c.distance, 1e-2f);
    const ShadowFit fit = fitFor(view, projection, c.distance, c.sun, 1024);
    for (const glm::vec3& p : corners) {
      const glm::vec4 clip = fit.viewProjection * glm::vec4(p, 1.0f);
      EXPECT_LE(std::abs(clip.x), 1.0f);
      EXPECT_LE(std::abs(clip.y), 1.0f);
      EXPECT_LE(std::abs(clip.z), 1.0f);
    }
    // Depth grows along the light: a point up-sun of the slice maps nearer than the slice.
    const glm::vec3 upSun = corners[0] - glm::normalize(c.sun) * 50.0f;
    EXPECT_LT((fit.viewProjection * glm::vec4(upSun, 1)).z, (fit.viewProjection * glm::vec4(corners[0], 1)).z);
    EXPECT_GE((fit.viewProjection * glm::vec4(upSun, 1)).z, -1.0f) << "within the reach towards the sun";
    EXPECT_NEAR(fit.texel * 1024.0f, 2.0f * fit.halfWidth, 1e-3f);
  }
}

// A world point's position within its texel: the same for every fit, or shadow edges crawl.
glm::vec2 texelPhase(const ShadowFit& fit, const glm::vec3& world, int size) {
  const glm::vec2 t = (glm::vec2(fit.viewProjection * glm::vec4(world, 1.0f)) * 0.5f + 0.5f) * static_cast<float>(size);
  return t - glm::floor(t);
}

float phaseDistance(glm::vec2 a, glm::vec2 b) {
  const glm::vec2 d = glm::abs(a - b);
  return std::max(std::min(d.x, 1.0f - d.x), std::min(d.y, 1.0f - d.y));
}

TEST(ShadowFit, TheTexelGridStaysInTheWorldAsTheCameraMovesAndTurns) {
  constexpr int kSize = 2048;
  for (const ViewCase& c : kViews) {
    SCOPED_TRACE(c.name);
    const glm::mat4 projection = projectionOf(c);
    const ShadowFit first = fitFor(viewOf(c.eye, c.yawDegrees, c.pitchDegrees), projection, c.distance, c.sun, kSize);
    const glm::vec3 probe = c.eye + glm::vec3(3.3f, -1.7f, 5.1f);
    const glm::vec2 phase = texelPhase(first, probe, kSize);
    int boxMoves = 0;
    ShadowFit last = first;
    // Steps of a sixth of a texel, then a turn in place.
    const glm::vec3 stride = glm::normalize(glm::vec3(0.8f, 0.25f, -0.55f)) * first.texel / 6.0f;
    for (int step = 1; step <= 60; ++step) {
      const glm::vec3 eye = c.eye + stride * static_cast<float>(std::min(step, 30));
      const float yaw = c.yawDegrees + (step > 30 ? 2.5f * static_cast<float>(step - 30) : 0.0f);
      const ShadowFit fit = fitFor(viewOf(eye, yaw, c.pitchDegrees), projection, c.distance, c.sun, kSize);
      EXPECT_EQ(fit.halfWidth, first.halfWidth) << "step " << step << ": the box keeps its size";
      EXPECT_LT(phaseDistance(texelPhase(fit, probe, kSize), phase), 2e-3f) << "step " << step;
      if (step <= 30 && glm::vec2(fit.lightCentre) != glm::vec2(last.lightCentre)) ++boxMoves;
      last = fit;
    }
    // Five texels' travel: the box moves when the slice crosses a texel, not at every step.
    EXPECT_LE(boxMoves, 12) << "sub-texel moves leave the box where it was";
  }
}

TEST(ShadowFit, ASphereIsInTheBoxWhereItCanCastIntoIt) {
  const ViewCase& c = kViews[0];
  const ShadowFit fit = fitFor(viewOf(c.eye, c.yawDegrees, c.pitchDegrees), projectionOf(c), c.distance, c.sun, 2048);
  const glm::vec3 inSlice = platform::shadowSlice(viewOf(c.eye, c.yawDegrees, c.pitchDegrees), projectionOf(c), 70).centre;
  const glm::vec3 sun = glm::normalize(c.sun);
  EXPECT_TRUE(platform::sphereInShadowBox(fit, inSlice, 1.0f));
  EXPECT_TRUE(platform::sphereInShadowBox(fit, inSlice - sun * 80.0f, 1.0f)) << "up-sun, casting into the slice";
  EXPECT_FALSE(platform::sphereInShadowBox(fit, inSlice - sun * 400.0f, 1.0f)) << "beyond the reach";
  EXPECT_FALSE(platform::sphereInShadowBox(fit, inSlice + glm::vec3(500, 0, 0), 5.0f)) << "far to the side";
  EXPECT_TRUE(platform::sphereInShadowBox(fit, inSlice + glm::vec3(500, 0, 0), 500.0f)) << "a big one reaches in";
}

// --- Casters from the weather -----------------------------------------------------------------------

struct ScopedAtmosphere {
  explicit ScopedAtmosphere(const platform::Atmosphere& a) { platform::setWorldAtmosphere(a); }
  ~ScopedAtmosphere() { platform::clearWorldAtmosphere(); }
};

TEST(ShadowCasters, NearbyOpaqueThingsAndTheGroundCastFarOnesDoNot) {
  eng::Engine e;
  auto* cam = window_test::addCamera(e, {0, 3, -10});
  window_test::addShape(e, "Near", "box", {0, 0.5f, 5});
  window_test::addShape(e, "Behind", "box", {2, 0.5f, -16});  // behind the camera, its shadow may reach the view
  window_test::addShape(e, "Far", "box", {0, 0.5f, 900});
  window_test::addShape(e, "Glass", "box", {1, 0.5f, 5}, {1, 1, 1, 0.5f});
  auto* ground = window_test::addShape(e, "Floor", "plane", {0, 0, 0});
  ground->size = glm::vec3(4000, 1, 4000);  // a huge plane reaches the box from far away

  {
    const platform::RenderList flat = platform::gatherRenderList(e, *cam, 320, 180);
    EXPECT_FALSE(flat.shadow.cast) << "bare scenes keep the flat look";
    EXPECT_TRUE(flat.pass(platform::RenderPass::ShadowDepth).empty());
  }
  ScopedAtmosphere day(platform::sunnyDayAtmosphere());
  const platform::RenderList list = platform::gatherRenderList(e, *cam, 320, 180);
  ASSERT_TRUE(list.shadow.cast);
  EXPECT_FLOAT_EQ(glm::length(list.shadow.direction), 1.0f);
  std::vector<std::string> casters;
  for (const platform::RenderBatch& b : list.pass(platform::RenderPass::ShadowDepth))
    for (const platform::RenderInstance& i : b.instances) casters.push_back(eng::resolveObject(i.object)->name());
  std::sort(casters.begin(), casters.end());
  EXPECT_EQ(casters, (std::vector<std::string>{"Behind", "Floor", "Near"})) << "the far box and the see-through one cast nothing";
  // A renderer with shadows off asks for none: no casters, the same view.
  const platform::RenderList off = platform::gatherRenderList(e, *cam, 320, 180, platform::kAllScenery, 1.0f, false);
  EXPECT_FALSE(off.shadow.cast);
  EXPECT_TRUE(off.pass(platform::RenderPass::ShadowDepth).empty());
  EXPECT_EQ(off.pass(platform::RenderPass::Opaque).size(), list.pass(platform::RenderPass::Opaque).size());
}

TEST(ShadowCasters, EachWeatherCastsItsOwnShadow) {
  eng::Engine e;
  auto* cam = window_test::addCamera(e, {0, 3, -10});
  window_test::addShape(e, "Near", "box", {0, 0.5f, 5});
  struct Case {
    const char* name;
    platform::Atmosphere atmosphere;
  };
  platform::Atmosphere none = platform::sunnyDayAtmosphere();
  none.shadowStrength = 0.0f;
  const Case cases[] = {{"day", platform::sunnyDayAtmosphere()},
                        {"night", platform::starryNightAtmosphere()},
                        {"rain", platform::overcastRainAtmosphere()},
                        {"no shadow", none}};
  platform::ShadowRequest got[4];
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(cases[i].name);
    ScopedAtmosphere air(cases[i].atmosphere);
    const platform::RenderList list = platform::gatherRenderList(e, *cam, 320, 180);
    got[i] = list.shadow;
    EXPECT_EQ(list.pass(platform::RenderPass::ShadowDepth).empty(), !got[i].cast);
  }
  EXPECT_TRUE(got[0].cast);
  EXPECT_FLOAT_EQ(got[0].strength, 1.0f) << "the sun blocks fully";
  EXPECT_TRUE(got[1].cast);
  EXPECT_LT(got[1].strength, 0.6f) << "the moon's shadow is weak";
  EXPECT_TRUE(got[2].cast);
  EXPECT_LT(got[2].strength, got[0].strength) << "clouds weaken it";
  EXPECT_GT(got[2].softness, got[0].softness) << "and soften it";
  EXPECT_FALSE(got[3].cast);
}

// The map's side by the view's height, with the side in use kept across the band between.
TEST(ShadowFit, TheMapsSideFollowsTheViewsHeightWithAMarginAgainstWavering) {
  constexpr int kHalf = platform::kMinShadowSide;
  struct Case {
    int full, pixelsTall, current, side;
  } cases[] = {
      {2048, 720, 2048, 2048}, {2048, 720, kHalf, 2048},  // full scale: the full side
      {2048, 360, 2048, kHalf}, {2048, 360, kHalf, kHalf}, // half scale: half the side
      {2048, 540, 2048, 2048}, {2048, 540, kHalf, kHalf},  // in the band: kept
      {2048, 1440, kHalf, 2048},                           // a taller view than the reference
      {1024, 360, 1024, 1024}, {4096, 360, 4096, 2048},    // never below kMinShadowSide
      {2048, 0, kHalf, 2048},  {2048, -5, 2048, 2048},     // an empty view keeps the full side
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("full " + std::to_string(c.full) + ", " + std::to_string(c.pixelsTall) + " px tall, now " +
                 std::to_string(c.current));
    EXPECT_EQ(platform::shadowSideForView(c.full, c.pixelsTall, c.current), c.side);
  }
}

}  // namespace
