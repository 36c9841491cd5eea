// world_effects.h - the running world's effects: one particle pool and one ring of tyre
// marks, fed once a frame by whoever runs the world (the level feeds wheels, exhaust,
// checkpoints and coins) and gathered into every camera's particles pass.
//
// Only a drawn frame steps them (the window's frame tick calls stepWorldEffects), so a
// headless run makes no particles at all and its trace is what it always was.
#pragma once
#include <functional>

#include "platform/render/particles.h"

namespace platform {

struct WorldEffects {
  ParticlePool particles;
  TrackMarks marks;
  float quality = 1.0f;  // share of the pool in use; emitters scale their rates by it too
};

// --- The world's effects --------------------------------------------------------------------------
WorldEffects& worldEffects();
// Called by stepWorldEffects before the particles move, with the frame's game time. An empty
// function feeds nothing. Setting a feeder (or none) clears what the last world left.
using EffectsFeeder = std::function<void(WorldEffects& effects, float dt)>;
void setWorldEffectsFeeder(EffectsFeeder feeder);
void clearWorldEffects();
// One frame: feed, then step particles and marks by `dt` (game time: 0 while paused).
void stepWorldEffects(float dt);

// --- Quality ----------------------------------------------------------------------------------------
// 0 (no particles) .. 1 (the whole pool); out of range or not finite: clamped (not finite: 1).
void setParticleQuality(float share);
float particleQuality();

}  // namespace platform
