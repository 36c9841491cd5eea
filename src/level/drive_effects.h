// drive_effects.h - what the player's driving throws up, fed to the world's effects
// (platform/render/world_effects.h) once a drawn frame: dust, mud, spray or powder from each
// wheel by the surface under it and by how fast it rolls and slips; tyre marks on soft ground;
// exhaust smoke (thicker while the gas is held); splashes round the vehicle while it rains; a
// flash when a checkpoint is passed and a sparkle when a coin is taken (when the vehicle's
// Magic and stars effects play).
//
// Drawing only: nothing here changes the game, its trace or its random numbers.
#pragma once
#include <glm/glm.hpp>

#include "engine/handle.h"
#include "platform/render/world_effects.h"
#include "world/terrain_map.h"

namespace level {

// One wheel where it meets the ground this frame.
struct WheelContact {
  glm::vec3 point{0.0f};       // world
  glm::vec3 normal{0, 1, 0};   // of the ground
  glm::vec3 forward{0, 0, 1};  // where the wheel rolls, along the ground
  world::Surface surface = world::Surface::Track;
  float speed = 0.0f;  // metres a second over the ground
  float slip = 0.0f;   // metres a second of spin or slide the tyre does not grip
  float width = 0.3f;  // of the tyre's mark
};

// What a wheel carries from frame to frame.
struct WheelTrail {
  float carry = 0.0f;    // fraction of a particle owed
  float spray = 0.0f;    // the same for a second kind (mist over spray)
  bool marking = false;  // a mark was left at `lastMark`
  glm::vec3 lastMark{0.0f};
};

// --- One wheel -----------------------------------------------------------------------------------
// The particles and marks of one grounded wheel over `dt`, by its surface, speed and slip
// (scaled by the effects' quality). A wheel that barely rolls or slips throws nothing up.
void emitWheelEffects(platform::WorldEffects& effects, const WheelContact& contact, WheelTrail& trail, float dt);
// Soft ground keeps the tyres' marks: mud, sand, snow and, faintly, grass and the track.
bool surfaceTakesMarks(world::Surface surface);

// --- Bursts ----------------------------------------------------------------------------------------
void emitCheckpointFlash(platform::WorldEffects& effects, const glm::vec3& at);
void emitCoinSparkle(platform::WorldEffects& effects, const glm::vec3& at);

// --- The level's feeder -----------------------------------------------------------------------------
// Feeds the world's effects from the active player vehicle of the running scene from now on
// (the level's start); stopDriveEffects (its end) feeds nothing more and clears them.
void startDriveEffects();
void stopDriveEffects();

}  // namespace level
