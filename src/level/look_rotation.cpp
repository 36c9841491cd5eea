// look_rotation.cpp - look rotation from a forward direction and an up hint.
#include "level/look_rotation.h"

#include <cmath>

namespace level {

glm::quat lookRotation(const glm::vec3& direction, const glm::vec3& up) {
  const float length = glm::length(direction);
  if (!(length > 0.0f) || !std::isfinite(length)) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  const glm::vec3 forward = direction / length;
  glm::vec3 right = glm::cross(up, forward);
  const float rightLength = glm::length(right);
  if (rightLength < 1e-6f) {
    // Straight along up: no roll can be derived, so take the shortest turn from +Z.
    const glm::vec3 z(0.0f, 0.0f, 1.0f);
    const glm::vec3 axis = glm::cross(z, forward);
    if (glm::length(axis) < 1e-6f) return glm::dot(z, forward) > 0.0f ? glm::quat(1, 0, 0, 0) : glm::quat(0, 0, 1, 0);
    return glm::angleAxis(std::acos(glm::clamp(glm::dot(z, forward), -1.0f, 1.0f)), glm::normalize(axis));
  }
  right /= rightLength;
  const glm::vec3 trueUp = glm::cross(forward, right);
  // Columns are where the object's +X, +Y and +Z end up.
  return glm::normalize(glm::quat_cast(glm::mat3(right, trueUp, forward)));
}

}  // namespace level
