// graphics_settings.cpp - the graphics rows of the settings panel.
#include "menu/graphics_settings.h"

#include <cmath>

#include "engine/registry.h"
#include "platform/services.h"

namespace menu {
namespace {
// A slider moved by less than this has not been moved (its value went through a float).
constexpr float kMoved = 1e-4f;
}  // namespace

void GraphicsSettings::Load() {
  shown_ = platform::readGraphicsQuality(platform::prefs());
  if (auto* s = shadowsSlider.get()) s->value = shown_.shadows ? 1.0f : 0.0f;
  if (auto* s = particlesSlider.get()) s->value = shown_.particles;
  if (auto* s = scenerySlider.get()) s->value = shown_.sceneryDistance;
  if (auto* s = scaleSlider.get()) s->value = shown_.scaleLimit;
  if (auto* s = detailSlider.get()) s->value = shown_.lowDetail ? 0.0f : 1.0f;
}

void GraphicsSettings::Save() {
  PrefStore& store = platform::prefs();
  platform::GraphicsQuality q = platform::readGraphicsQuality(store);
  if (auto* s = shadowsSlider.get(); s && (s->value >= 0.5f) != shown_.shadows) {
    q.shadows = s->value >= 0.5f;
    store.SetInt(platform::kGraphicsShadows, q.shadows ? 1 : 0);
  }
  if (auto* s = particlesSlider.get(); s && std::fabs(s->value - shown_.particles) > kMoved) {
    q.particles = s->value;
    store.SetFloat(platform::kGraphicsParticles, q.particles);
  }
  if (auto* s = scenerySlider.get(); s && std::fabs(s->value - shown_.sceneryDistance) > kMoved) {
    q.sceneryDistance = s->value;
    store.SetFloat(platform::kGraphicsSceneryDistance, q.sceneryDistance);
  }
  if (auto* s = scaleSlider.get(); s && std::fabs(s->value - shown_.scaleLimit) > kMoved) {
    q.scaleLimit = s->value;
    store.SetFloat(platform::kGraphicsScaleLimit, q.scaleLimit);
  }
  if (auto* s = detailSlider.get(); s && (s->value < 0.5f) != shown_.lowDetail) {
    q.lowDetail = s->value < 0.5f;
    store.SetInt(platform::kGraphicsDetail, q.lowDetail ? 0 : 1);
  }
  // Read back so what is applied is what the store will give the next start.
  q = platform::readGraphicsQuality(store, q);
  platform::applyGraphicsQuality(q, platform::renderer());
  // The sliders show what is now stored, so a second Save does not take a row changed
  // elsewhere meanwhile for one the player moved.
  Load();
}

OFFROAD_COMPONENT(GraphicsSettings) {
  t.field("shadowsSlider", &GraphicsSettings::shadowsSlider);
  t.field("particlesSlider", &GraphicsSettings::particlesSlider);
  t.field("scenerySlider", &GraphicsSettings::scenerySlider);
  t.field("scaleSlider", &GraphicsSettings::scaleSlider);
  t.field("detailSlider", &GraphicsSettings::detailSlider);
  t.op("Load", &GraphicsSettings::Load);
  t.op("Save", &GraphicsSettings::Save);
}

}  // namespace menu
