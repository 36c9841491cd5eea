// The settings panel's graphics rows: sliders from the store, only moved rows stored, the
// result handed to the renderer and the particle pool.
#include "menu/graphics_settings.h"

#include <gtest/gtest.h>

#include "platform/render/renderer.h"
#include "platform/render/world_effects.h"
#include "support/service_fixture.h"

namespace {

using platform::GraphicsQuality;

// Test world for the panel. The constructor builds the panel, its component and five sliders but
// leaves the panel inactive, so a test can fill the store first and then call open(). The renderer
// is declared before withRenderer because that service set points to it: members are destroyed in
// reverse order, so the services go first.
struct GraphicsPanel : fixture::ServiceWorld {
  platform::NullRenderer renderer{64, 48};
  platform::ScopedServices withRenderer{{&store, &ads, &analytics, &device, nullptr, &renderer, &input}};
  eng::GameObject* panel = nullptr;
  menu::GraphicsSettings* settings = nullptr;
  platform::Slider *shadows = nullptr, *particles = nullptr, *scenery = nullptr, *scale = nullptr, *detail = nullptr;

  GraphicsPanel() {
    panel = make("SettingPanel", nullptr, false);
    settings = panel->addComponent<menu::GraphicsSettings>();
    // Builds one row with its own range. The ranges matter to the tests, because a stored value
    // outside them shows at the nearest end.
    auto slider = [&](const char* name, float lo, float hi, bool whole) {
      auto* s = make(name, panel)->addComponent<platform::Slider>();
      s->minValue = lo, s->maxValue = hi, s->wholeNumbers = whole;
      return s;
    };
    // Shadows and detail are on/off rows, so they run from 0 to 1 in whole steps. The other three
    // take fractions.
    settings->shadowsSlider = shadows = slider("Shadows", 0, 1, true);
    settings->particlesSlider = particles = slider("Particles", 0, 1, false);
    settings->scenerySlider = scenery = slider("Scenery", 50, 1000, false);
    settings->scaleSlider = scale = slider("Scale", 0.25f, 1, false);
    settings->detailSlider = detail = slider("Detail", 0, 1, true);
  }
  // Particle quality is set through a free function and outlives this world, so it goes back to
  // full here. Otherwise the 0.3 applied by one test would carry into the next.
  ~GraphicsPanel() { platform::setParticleQuality(1.0f); }
  // The frame after activation gives the component its chance to fill the sliders from the store
  // before a test reads them.
  void open() {
    panel->setActive(true);
    frames(1);
  }
};

TEST(GraphicsSettingsPanel, NothingStoredShowsTodaysLookAndAnUntouchedSaveStoresNothing) {
  GraphicsPanel w;
  w.open();
  EXPECT_FLOAT_EQ(w.shadows->value, 1.0f);
  EXPECT_FLOAT_EQ(w.particles->value, 1.0f);
  EXPECT_FLOAT_EQ(w.scenery->value, 1000.0f);
  // Scale is the one row whose default is not the top of its slider: 0.5 in a range of 0.25 to 1.
  EXPECT_FLOAT_EQ(w.scale->value, 0.5f);
  EXPECT_FLOAT_EQ(w.detail->value, 1.0f);
  w.settings->Save();
  EXPECT_FALSE(platform::graphicsQualityStored(w.store));
  // The keys are also looked up one by one, so a single default written by Save is named in the
  // failure.
  for (const char* key : {platform::kGraphicsShadows, platform::kGraphicsParticles, platform::kGraphicsSceneryDistance,
                          platform::kGraphicsScaleLimit, platform::kGraphicsDetail})
    EXPECT_FALSE(w.store.lookup(key).has_value()) << key;
}

TEST(GraphicsSettingsPanel, AMovedRowIsStoredAndEverythingIsApplied) {
  GraphicsPanel w;
  // The last field means low detail, the reverse of its slider: true here shows as 0 on the detail
  // row.
  const GraphicsQuality probed{false, 0.4f, 250.0f, 0.5f, true};
  platform::writeGraphicsQuality(w.store, probed);
  w.open();
  EXPECT_FLOAT_EQ(w.shadows->value, 0.0f);
  EXPECT_FLOAT_EQ(w.scenery->value, 250.0f);
  EXPECT_FLOAT_EQ(w.detail->value, 0.0f) << "the probe's low detail";
  w.scale->setValue(0.8f);
  w.shadows->setValue(1.0f);
  w.store.SetFloat(platform::kGraphicsParticles, 0.3f);  // changed elsewhere meanwhile: not ours to replace
  w.settings->Save();
  // Shadows and scale come from the moved rows, 0.3 from the store as it stood at the save, and
  // 250 and low detail from the values stored before opening. Writing back whole rows would have
  // put 0.4 over the 0.3.
  EXPECT_EQ(platform::readGraphicsQuality(w.store), (GraphicsQuality{true, 0.3f, 250.0f, 0.8f, true}));
  EXPECT_TRUE(w.renderer.lowDetail()) << "an untouched detail row keeps the stored choice";
  EXPECT_TRUE(w.renderer.shadowsEnabled());
  EXPECT_FLOAT_EQ(w.renderer.minimumSceneScale(), 0.8f);
  EXPECT_FLOAT_EQ(w.renderer.sceneryDistance(), 250.0f);
  EXPECT_FLOAT_EQ(platform::particleQuality(), 0.3f);
  // A second save with only the detail moved stores only the detail: the particles row shows
  // what the first save found stored, not what the panel opened with.
  EXPECT_FLOAT_EQ(w.particles->value, 0.3f);
  w.detail->setValue(1.0f);
  w.settings->Save();
  // The key holds the slider's sense, 1 for full detail, while the struct read back below holds
  // false for the same choice.
  EXPECT_EQ(w.store.GetInt(platform::kGraphicsDetail), 1);
  EXPECT_FALSE(w.renderer.lowDetail());
  EXPECT_EQ(platform::readGraphicsQuality(w.store), (GraphicsQuality{true, 0.3f, 250.0f, 0.8f, false}));
}

TEST(GraphicsSettingsPanel, ATamperedValueShowsClampedAndStaysStoredUntilMoved) {
  GraphicsPanel w;
  // Far above the scenery slider's top of 1000, so the shown and the stored value differ from the
  // start.
  w.store.SetFloat(platform::kGraphicsSceneryDistance, 99999.0f);
  w.open();
  EXPECT_FLOAT_EQ(w.scenery->value, 1000.0f);
  w.settings->Save();
  // An untouched row is not written even when its shown value differs from the stored one. The
  // clamp affects the slider and the renderer, not the store.
  EXPECT_EQ(w.store.lookup(platform::kGraphicsSceneryDistance), StoredValue(99999.0f));
  EXPECT_FLOAT_EQ(w.renderer.sceneryDistance(), 1000.0f) << "applied as clamped";
  // Moving the row makes it the player's choice, so this save does replace the 99999.
  w.scenery->setValue(400.0f);
  w.settings->Save();
  EXPECT_EQ(w.store.lookup(platform::kGraphicsSceneryDistance), StoredValue(400.0f));
}

}  // namespace
