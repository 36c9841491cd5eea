// The graphics settings: the probe's choice from a frame cost, the clamped readers, and what
// is written and applied.
#include "platform/render/graphics_quality.h"

#include <gtest/gtest.h>

#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/trace.h"
#include "platform/render/renderer.h"
#include "platform/render/world_effects.h"
#include "platform/store/memory_store.h"

namespace {

using platform::GraphicsQuality;

// Gathers the message of each trace event whose "ev" is "warning" for as long as the object lives.
// The sink's lambda holds `this`, so the object must not be copied or moved, and the destructor
// has to clear the sink before `lines` goes.
class Warnings {
 public:
  Warnings() {
    // A bad value is reported once a run, so what earlier cases reported must be forgotten or the
    // same key could stay silent here.
    platform::forgetReportedGraphicsValues();
    eng::trace().setSink([this](const std::string& line) {
      const auto event = nlohmann::json::parse(line);
      // An event without an "ev" reads as "" and is skipped.
      if (event.value("ev", "") == "warning") lines.push_back(event.value("message", ""));
    });
  }
  ~Warnings() { eng::trace().setSink(nullptr); }
  std::vector<std::string> lines;
};

// A frame cost in milliseconds and the settings it must give; `scenery` is compared with
// `sceneryDistance`.
struct CostCase {
  double ms;
  bool shadows;
  float particles, scenery, scaleLimit;
  bool lowDetail;
};

// Checks exact settings at chosen costs, then the trend between them. The rows sit close about the
// last step: 66.0 ms keeps normal detail with particles at 0.4, 66.5 ms takes low detail and 0.25.
TEST(GraphicsQuality, CheaperFramesDrawMore) {
  const CostCase cases[] = {
      {2.0, true, 1.0f, 1000, 0.75f, false},  {8.0, true, 1.0f, 1000, 0.75f, false},
      {12.0, true, 1.0f, 600, 0.6f, false},   {16.7, true, 1.0f, 600, 0.6f, false},
      {20.0, false, 0.6f, 400, 0.5f, false},  {50.0, false, 0.4f, 250, 0.5f, false},
      {66.0, false, 0.4f, 250, 0.5f, false},
      // A software rasteriser's frame (llvmpipe: 90..140 ms): the low detail shaders too.
      {66.5, false, 0.25f, 150, 0.5f, true},  {1500.0, false, 0.25f, 150, 0.5f, true},
      // The probe measured nothing: the middle tier, not the richest.
      {0.0, false, 0.6f, 400, 0.5f, false},   {-3.0, false, 0.6f, 400, 0.5f, false},
      {std::numeric_limits<double>::quiet_NaN(), false, 0.6f, 400, 0.5f, false},
  };
  for (const CostCase& c : cases) {
    const GraphicsQuality q = platform::chooseGraphicsQuality(c.ms);
    EXPECT_EQ(q.shadows, c.shadows) << c.ms << " ms";
    EXPECT_FLOAT_EQ(q.particles, c.particles) << c.ms << " ms";
    EXPECT_FLOAT_EQ(q.sceneryDistance, c.scenery) << c.ms << " ms";
    EXPECT_FLOAT_EQ(q.scaleLimit, c.scaleLimit) << c.ms << " ms";
    EXPECT_EQ(q.lowDetail, c.lowDetail) << c.ms << " ms";
  }
  // Never richer for a dearer frame.
  GraphicsQuality last = platform::chooseGraphicsQuality(0.5);
  // Costs grow by 1.3 a step, from 1 ms to about 2620 ms, each compared with the one before; the
  // first is held against 0.5 ms.
  for (double ms = 1; ms < 3000; ms *= 1.3) {
    const GraphicsQuality q = platform::chooseGraphicsQuality(ms);
    EXPECT_LE(q.particles, last.particles) << ms;
    EXPECT_LE(q.sceneryDistance, last.sceneryDistance) << ms;
    EXPECT_LE(q.scaleLimit, last.scaleLimit) << ms;
    // As bools compare as 0 and 1, shadows may go from on to off but not back; low detail below
    // runs the other way, from off to on.
    EXPECT_LE(q.shadows, last.shadows) << ms;
    EXPECT_GE(q.lowDetail, last.lowDetail) << ms;
    last = q;
  }
}

TEST(GraphicsQuality, WrittenSettingsReadBack) {
  platform::MemoryStore store;
  EXPECT_FALSE(platform::graphicsQualityStored(store));
  // Each number lies inside its reader's range (0.3 in 0..1, 275 in 50..1000, 0.65 in 0.25..1), so
  // no clamp can alter the round trip.
  const GraphicsQuality q{false, 0.3f, 275.0f, 0.65f, true};
  platform::writeGraphicsQuality(store, q);
  EXPECT_TRUE(platform::graphicsQualityStored(store));
  EXPECT_EQ(platform::readGraphicsQuality(store), q);
  EXPECT_EQ(store.GetInt(platform::kGraphicsShadows), 0);
  // The detail key is stored the other way round from the field: `lowDetail` true is written as 0,
  // and 1 means normal detail.
  EXPECT_EQ(store.GetInt(platform::kGraphicsDetail), 0);
}

struct StoredCase {
  const char* name;
  const char* key;
  StoredValue value;
  // The whole settings are compared, so a case also shows that one bad key leaves the other fields
  // at their defaults.
  GraphicsQuality expected;  // from the defaults
  const char* warning;       // part of the one warning, "" for none
};

// A number out of range goes to the nearer end (shadows -2 reads as 0, so off), while text or NaN
// under a number's key gives the default. An integer under a float key, such as scenery 300, is
// taken without a warning.
TEST(GraphicsQuality, TamperedValuesAreClampedWithOneWarning) {
  const GraphicsQuality d;
  auto with = [&](auto change) {
    GraphicsQuality q = d;
    change(q);
    return q;
  };
  const StoredCase cases[] = {
      {"shadows off", platform::kGraphicsShadows, int32_t{0}, with([](auto& q) { q.shadows = false; }), ""},
      {"shadows 7", platform::kGraphicsShadows, int32_t{7}, d, "GraphicsShadows 7 is outside 0..1; using 1"},
      {"shadows -2", platform::kGraphicsShadows, int32_t{-2}, with([](auto& q) { q.shadows = false; }),
       "GraphicsShadows -2 is outside 0..1; using 0"},
      {"particles 3", platform::kGraphicsParticles, 3.0f, d, "GraphicsParticles 3 is outside 0..1; using 1"},
      {"particles as text", platform::kGraphicsParticles, std::string("lots"), d, "GraphicsParticles holds a value"},
      {"particles NaN", platform::kGraphicsParticles, std::numeric_limits<float>::quiet_NaN(), d,
       "GraphicsParticles holds a value"},
      {"scenery 5 m", platform::kGraphicsSceneryDistance, 5.0f, with([](auto& q) { q.sceneryDistance = 50; }),
       "GraphicsSceneryDistance 5 is outside 50..1000; using 50"},
      {"scenery as an integer", platform::kGraphicsSceneryDistance, int32_t{300},
       with([](auto& q) { q.sceneryDistance = 300; }), ""},
      {"scale 0", platform::kGraphicsScaleLimit, 0.0f, with([](auto& q) { q.scaleLimit = 0.25f; }),
       "GraphicsScaleLimit 0 is outside 0.25..1; using 0.25"},
      {"scale 2", platform::kGraphicsScaleLimit, 2.0f, with([](auto& q) { q.scaleLimit = 1; }),
       "GraphicsScaleLimit 2 is outside 0.25..1; using 1"},
      {"detail low", platform::kGraphicsDetail, int32_t{0}, with([](auto& q) { q.lowDetail = true; }), ""},
      {"detail 5", platform::kGraphicsDetail, int32_t{5}, d, "GraphicsDetail 5 is outside 0..1; using 1"},
      {"detail as text", platform::kGraphicsDetail, std::string("low"), d, "GraphicsDetail holds a value"},
  };
  for (const StoredCase& c : cases) {
    SCOPED_TRACE(c.name);
    platform::MemoryStore store;
    // Stores the value with the setter of the type the variant holds, so a case can put the wrong
    // type under a key.
    std::visit([&](const auto& v) {
      using V = std::decay_t<decltype(v)>;
      if constexpr (std::is_same_v<V, int32_t>) store.SetInt(c.key, v);
      else if constexpr (std::is_same_v<V, float>) store.SetFloat(c.key, v);
      else store.SetString(c.key, v);
    }, c.value);
    // Made before the first read and anew for each case, so the list starts empty and holds this
    // case's warnings alone.
    Warnings warnings;
    EXPECT_EQ(platform::readGraphicsQuality(store), c.expected);
    if (*c.warning) {
      // Fatal on a wrong count, since the next line indexes the first warning.
      ASSERT_EQ(warnings.lines.size(), 1u);
      EXPECT_NE(warnings.lines[0].find(c.warning), std::string::npos) << warnings.lines[0];
    } else {
      // The message after << is evaluated only on failure, so `front()` is not called on an empty
      // list.
      EXPECT_TRUE(warnings.lines.empty()) << warnings.lines.front();
    }
    EXPECT_TRUE(store.lookup(c.key).has_value()) << "reading never rewrites or drops the stored value";
    platform::readGraphicsQuality(store);
    EXPECT_LE(warnings.lines.size(), 1u) << "a bad value is reported once a run";
  }
}

// Shadows and the scale limit hold usable values, particles hold text, and scenery and detail are
// absent, so the settings do not yet count as stored.
TEST(GraphicsQuality, TheProbeFillsOnlyWhatThePlayerHasNotChosen) {
  platform::MemoryStore store;
  store.SetInt(platform::kGraphicsShadows, 1);
  store.SetFloat(platform::kGraphicsScaleLimit, 0.9f);
  store.SetString(platform::kGraphicsParticles, "broken");
  EXPECT_FALSE(platform::graphicsQualityStored(store));
  platform::storeMissingGraphicsQuality(store, GraphicsQuality{false, 0.25f, 150.0f, 0.5f, true});
  EXPECT_TRUE(platform::graphicsQualityStored(store));
  // Shadows on and 0.9 are the player's; 150 and low detail fill the gaps, and 0.25 replaces the
  // unreadable text.
  EXPECT_EQ(platform::readGraphicsQuality(store), (GraphicsQuality{true, 0.25f, 150.0f, 0.9f, true}));
  // A player who chose the normal detail keeps it through a later probe.
  store.SetInt(platform::kGraphicsDetail, 1);
  // Each key now holds a usable value, so this second probe changes nothing, though it again asks
  // for low detail.
  platform::storeMissingGraphicsQuality(store, GraphicsQuality{false, 0.25f, 150.0f, 0.5f, true});
  EXPECT_FALSE(platform::readGraphicsQuality(store).lowDetail);
}

// One call must reach both the renderer and the particle quality, which is kept outside the
// renderer.
TEST(GraphicsQuality, AppliedToTheRendererAndTheParticlePool) {
  platform::NullRenderer renderer(64, 48);
  EXPECT_TRUE(renderer.shadowsEnabled());
  EXPECT_FLOAT_EQ(renderer.sceneryDistance(), platform::Renderer::kMaxSceneryDistance);
  EXPECT_FALSE(renderer.lowDetail());
  platform::applyGraphicsQuality(GraphicsQuality{false, 0.4f, 220.0f, 0.7f, true}, renderer);
  EXPECT_FALSE(renderer.shadowsEnabled());
  EXPECT_TRUE(renderer.lowDetail());
  EXPECT_FLOAT_EQ(renderer.sceneryDistance(), 220.0f);
  EXPECT_FLOAT_EQ(renderer.minimumSceneScale(), 0.7f);
  EXPECT_FLOAT_EQ(platform::particleQuality(), 0.4f);
  // The renderer's own calls are safe with anything.
  renderer.setSceneryDistance(std::numeric_limits<float>::infinity());
  // Infinity ends at the maximum and -10 at the minimum, so the distance stays finite and within
  // its limits.
  EXPECT_FLOAT_EQ(renderer.sceneryDistance(), platform::Renderer::kMaxSceneryDistance);
  renderer.setSceneryDistance(-10);
  EXPECT_FLOAT_EQ(renderer.sceneryDistance(), platform::Renderer::kMinSceneryDistance);
  renderer.setMinimumSceneScale(std::numeric_limits<float>::quiet_NaN());
  // NaN gives full scale, whereas 0 is a number and is raised to the smallest scale allowed.
  EXPECT_FLOAT_EQ(renderer.minimumSceneScale(), 1.0f);
  renderer.setMinimumSceneScale(0.0f);
  EXPECT_FLOAT_EQ(renderer.minimumSceneScale(), platform::Renderer::kMinSceneScale);
  // Particle quality outlives this renderer, so it is put back to 1 or later tests in the process
  // would run with 0.4.
  platform::setParticleQuality(1.0f);
}

}  // namespace
