// look_rotation.h - the rotation that faces a direction, the convention every level mover uses.
//
// Objects face +Z (GameObject::forward) with +Y up, so "look along d" is the rotation that
// turns +Z onto d while keeping the object's up as close to world up as d allows.
#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace level {

// Rotation turning +Z onto `direction`, rolled so that +Y stays on the side of `up`.
// A zero direction gives the identity (facing the world's forward axis); a direction along
// `up` gives the shortest turn from +Z onto it.
glm::quat lookRotation(const glm::vec3& direction, const glm::vec3& up = glm::vec3(0.0f, 1.0f, 0.0f));

}  // namespace level
