// graphics_quality.cpp - the cost tiers, the clamped readers and the writers.
#include "platform/render/graphics_quality.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <optional>
#include <set>
#include <string>

#include "engine/log.h"
#include "platform/render/renderer.h"
#include "platform/render/world_effects.h"

namespace platform {
namespace {

struct Tier {
  double upToMs;  // the frame cost this tier still takes
  GraphicsQuality quality;
};
// A full-resolution frame within 8 ms leaves room for everything; past 33 ms the shadow pass
// (a second draw of the world) is the first thing to go, and the view may halve; past 66 ms
// (a software rasteriser) the pixels themselves are made cheaper: the low detail shaders.
const Tier kTiers[] = {
    {8.0, {true, 1.0f, 1000.0f, 0.75f, false}},
    {16.7, {true, 1.0f, 600.0f, 0.6f, false}},
    {33.0, {false, 0.6f, 400.0f, 0.5f, false}},
    {66.0, {false, 0.4f, 250.0f, 0.5f, false}},
};
const GraphicsQuality kWeakest{false, 0.25f, 150.0f, 0.5f, true};
constexpr int kMiddleTier = 2;

std::string show(float v) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
  return text;
}

// Each bad value is reported once a run, however often the panel or a start reads it.
std::mutex reportedMutex;
std::set<std::string>& reported() {
  static std::set<std::string> lines;
  return lines;
}
void warnOnce(const std::string& message) {
  {
    std::lock_guard<std::mutex> lock(reportedMutex);
    if (!reported().insert(message).second) return;
  }
  eng::warn(message);
}

// A usable number under `key`: an integer or a float that is not NaN.
std::optional<float> storedNumber(PrefStore& store, const char* key, bool report) {
  const std::optional<StoredValue> v = store.lookup(key);
  if (!v) return std::nullopt;
  if (const auto* i = std::get_if<int32_t>(&*v)) return static_cast<float>(*i);
  if (const auto* f = std::get_if<float>(&*v); f && !std::isnan(*f)) return *f;
  if (report) warnOnce(std::string("graphics settings: ") + key + " holds a value that is not a number; using the default");
  return std::nullopt;
}

float clampedNumber(PrefStore& store, const char* key, float lo, float hi, float fallback) {
  const std::optional<float> v = storedNumber(store, key, true);
  if (!v) return fallback;
  const float used = std::clamp(*v, lo, hi);
  if (used != *v)
    warnOnce(std::string("graphics settings: ") + key + " " + show(*v) + " is outside " + show(lo) + ".." +
              show(hi) + "; using " + show(used));
  return used;
}

}  // namespace

GraphicsQuality chooseGraphicsQuality(double frameMs) {
  if (!std::isfinite(frameMs) || frameMs <= 0) return kTiers[kMiddleTier].quality;
  for (const Tier& t : kTiers)
    if (frameMs <= t.upToMs) return t.quality;
  return kWeakest;
}

bool graphicsQualityStored(PrefStore& store) {
  for (const char* key :
       {kGraphicsShadows, kGraphicsParticles, kGraphicsSceneryDistance, kGraphicsScaleLimit, kGraphicsDetail})
    if (!storedNumber(store, key, false)) return false;
  return true;
}

GraphicsQuality readGraphicsQuality(PrefStore& store, const GraphicsQuality& fallback) {
  GraphicsQuality q;
  q.shadows = clampedNumber(store, kGraphicsShadows, 0, 1, fallback.shadows ? 1.0f : 0.0f) >= 0.5f;
  q.particles = clampedNumber(store, kGraphicsParticles, 0, 1, fallback.particles);
  q.sceneryDistance = clampedNumber(store, kGraphicsSceneryDistance, Renderer::kMinSceneryDistance,
                                    Renderer::kMaxSceneryDistance, fallback.sceneryDistance);
  q.scaleLimit = clampedNumber(store, kGraphicsScaleLimit, Renderer::kMinSceneScale, 1.0f, fallback.scaleLimit);
  q.lowDetail = clampedNumber(store, kGraphicsDetail, 0, 1, fallback.lowDetail ? 0.0f : 1.0f) < 0.5f;
  return q;
}

void forgetReportedGraphicsValues() {
  std::lock_guard<std::mutex> lock(reportedMutex);
  reported().clear();
}

void writeGraphicsQuality(PrefStore& store, const GraphicsQuality& quality) {
  store.SetInt(kGraphicsShadows, quality.shadows ? 1 : 0);
  store.SetFloat(kGraphicsParticles, quality.particles);
  store.SetFloat(kGraphicsSceneryDistance, quality.sceneryDistance);
  store.SetFloat(kGraphicsScaleLimit, quality.scaleLimit);
  store.SetInt(kGraphicsDetail, quality.lowDetail ? 0 : 1);
}

void storeMissingGraphicsQuality(PrefStore& store, const GraphicsQuality& quality) {
  if (!storedNumber(store, kGraphicsShadows, false)) store.SetInt(kGraphicsShadows, quality.shadows ? 1 : 0);
  if (!storedNumber(store, kGraphicsParticles, false)) store.SetFloat(kGraphicsParticles, quality.particles);
  if (!storedNumber(store, kGraphicsSceneryDistance, false))
    store.SetFloat(kGraphicsSceneryDistance, quality.sceneryDistance);
  if (!storedNumber(store, kGraphicsScaleLimit, false)) store.SetFloat(kGraphicsScaleLimit, quality.scaleLimit);
  if (!storedNumber(store, kGraphicsDetail, false)) store.SetInt(kGraphicsDetail, quality.lowDetail ? 0 : 1);
}

void applyGraphicsQuality(const GraphicsQuality& quality, Renderer& renderer) {
  renderer.setShadowsEnabled(quality.shadows);
  renderer.setSceneryDistance(quality.sceneryDistance);
  renderer.setMinimumSceneScale(quality.scaleLimit);
  renderer.setLowDetail(quality.lowDetail);
  setParticleQuality(quality.particles);
}

}  // namespace platform
