// world_effects.cpp - the world's pool, its feeder and the quality knob.
#include "platform/render/world_effects.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

// Keeps the effects and the feeder callback in function-local statics, created on first use and
// shared by the functions here. A step lets the feeder add to the effects before they move, and
// sprites are then gathered per camera without changing them.
EffectsFeeder& feeder() {
  static EffectsFeeder f;
  return f;
}

}  // namespace

WorldEffects& worldEffects() {
  static WorldEffects effects;
  return effects;
}

void setWorldEffectsFeeder(EffectsFeeder f) {
  clearWorldEffects();
  feeder() = std::move(f);
}

// The rain, the quality and the installed feeder stay as they are.
void clearWorldEffects() {
  worldEffects().particles.clear();
  worldEffects().marks.clear();
}

void stepWorldEffects(float dt) {
  // Written as a negated comparison so that NaN is rejected along with negative steps.
  if (!(dt >= 0.0f) || !std::isfinite(dt)) return;
  WorldEffects& e = worldEffects();
  if (dt <= 0.0f) return;  // paused: everything holds still
  if (feeder()) feeder()(e, dt);
  e.particles.step(dt);
  e.marks.step(dt);
  if (worldIsRaining()) e.rain.step(dt);
}

std::vector<ParticleSprite> worldEffectSprites(const Atmosphere& atmosphere, const glm::vec3& eye) {
  const WorldEffects& e = worldEffects();
  std::vector<ParticleSprite> rain;
  if (atmosphere.active && atmosphere.raining) e.rain.appendSprites(eye, e.quality, rain);
  return particleSprites(e.particles, e.marks, eye, rain);
}

void setParticleQuality(float share) {
  if (!std::isfinite(share)) share = 1.0f;
  share = std::clamp(share, 0.0f, 1.0f);
  WorldEffects& e = worldEffects();
  e.quality = share;
  // The limit is rounded to the nearest whole particle: a capacity of 1000 at share 0.25 gives
  // 250.
  e.particles.setLimit(static_cast<size_t>(std::lround(static_cast<double>(e.particles.capacity()) * share)));
}

float particleQuality() { return worldEffects().quality; }

}  // namespace platform
