// world_effects.h - the running world's effects: one particle pool, one ring of tyre marks and
// the rain, fed once a frame by whoever runs the world (the level feeds wheels, exhaust,
// checkpoints and coins; the rain falls while the world's atmosphere rains) and gathered into
// every camera's particles pass.
//
// Only a drawn frame steps them (the window's frame tick calls stepWorldEffects), so a
// headless run makes no particles at all and its trace is what it always was.
#pragma once
#include <functional>
#include <vector>

#include "platform/render/atmosphere.h"

#include "platform/render/particles.h"
#include "platform/render/rain_field.h"

namespace platform {

struct WorldEffects {
  ParticlePool particles;
  TrackMarks marks;
  RainField rain;
  float quality = 1.0f;  // share of the pool in use; emitters scale their rates by it too
};

// --- The world's effects --------------------------------------------------------------------------
WorldEffects& worldEffects();
// Called by stepWorldEffects before the particles move, with the frame's game time. An empty
// function feeds nothing. Setting a feeder (or none) clears what the last world left.
using EffectsFeeder = std::function<void(WorldEffects& effects, float dt)>;
void setWorldEffectsFeeder(EffectsFeeder feeder);
void clearWorldEffects();
// One frame: feed, then step particles, marks and (while it rains) the rain by `dt` (game
// time: 0 while paused).
void stepWorldEffects(float dt);
// The sprites a camera at `eye` sees in a world of `atmosphere`: the pool's and the marks,
// and the rain's streaks when it rains (their share follows the quality).
std::vector<ParticleSprite> worldEffectSprites(const Atmosphere& atmosphere, const glm::vec3& eye);

// --- Quality ----------------------------------------------------------------------------------------
// 0 (no particles) .. 1 (the whole pool); out of range or not finite: clamped (not finite: 1).
void setParticleQuality(float share);
float particleQuality();

}  // namespace platform
