// euler_angles.h - the rotation an author writes as "euler": [x, y, z] in degrees.
//
// Like common game editors: yaw about Y first, then pitch about the turned X, then roll about
// the turned Z (the same as rotating about the fixed Z, then X, then Y axes). So [0, 90, 0]
// turns forward (+Z) to the right (+X), and a positive X pitches the nose down.
#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace content {

inline glm::quat eulerDegreesToQuat(const glm::vec3& degrees) {
  const glm::quat yaw = glm::angleAxis(glm::radians(degrees.y), glm::vec3(0, 1, 0));
  const glm::quat pitch = glm::angleAxis(glm::radians(degrees.x), glm::vec3(1, 0, 0));
  const glm::quat roll = glm::angleAxis(glm::radians(degrees.z), glm::vec3(0, 0, 1));
  return yaw * pitch * roll;
}

}  // namespace content
