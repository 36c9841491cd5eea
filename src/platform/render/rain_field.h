// rain_field.h - falling rain as streaks around whichever camera looks.
//
// A fixed set of drops falls through one box of space that repeats over the whole world: a
// camera sees the copy of each drop nearest to it, so rain surrounds every camera, stays put
// in the world as the camera moves (no rain glued to the lens) and costs the same everywhere.
// Like the other effects it is stepped only by drawn frames (world_effects.h) and is drawing
// only: nothing in the game reads it.
#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "platform/render/particles.h"

namespace platform {

class RainField {
 public:
  static constexpr float kBoxSide = 26.0f;    // metres across (x and z) of the repeating box
  static constexpr float kBoxHeight = 14.0f;  // metres from its bottom to its top
  static constexpr float kStreakLength = 0.55f;  // metres a streak spans: the drop's blur

  explicit RainField(size_t drops = 1400, uint32_t seed = 0x9E3779B9u);

  // --- Stepping ----------------------------------------------------------------------------------
  // Drops fall at their speed (about 8 m/s) with the wind's slant; a non-finite or negative
  // dt moves nothing.
  void step(float dt);
  size_t drops() const { return drops_.size(); }

  // --- Drawing -----------------------------------------------------------------------------------
  // Streak sprites (ParticleLook::Streak) of the first `share` (0..1) of the drops, each
  // where its copy nearest to `eye` is; drops within a metre of the eye are left out (a
  // streak across the lens would fill the screen).
  void appendSprites(const glm::vec3& eye, float share, std::vector<ParticleSprite>& out) const;

 private:
  struct Drop {
    glm::vec3 position;  // in the box: 0..side, 0..height, 0..side
    float speed;
  };
  std::vector<Drop> drops_;
  glm::vec3 wind_{0.8f, 0.0f, 0.35f};  // metres a second, the slant of the fall
};

}  // namespace platform
