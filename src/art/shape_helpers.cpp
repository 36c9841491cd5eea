// shape_helpers.cpp - rods.
#include "art/shape_helpers.h"

#include <glm/gtc/matrix_transform.hpp>
#include <cmath>

#include "art/palette.h"

namespace art {

// Makes small pieces for the model builders by turning upright cylinders into place: a bar between
// two points, and a mirrored pair of lamps.
SolidMesh rod(const glm::vec3& from, const glm::vec3& to, float r) {
  const glm::vec3 d = to - from;
  const float length = glm::length(d);
  SolidMesh out;
  // Points this close give no direction to divide out, so the result is an empty mesh.
  if (length < 1e-5f) return out;
  // Turn +Y onto the bar's direction about their common perpendicular.
  const glm::vec3 dir = d / length, up(0, 1, 0);
  glm::vec3 axis = glm::cross(up, dir);
  const float sine = glm::length(axis), cosine = glm::dot(up, dir);
  // A vertical bar has no perpendicular to use, so X stands in: the angle is 0 for up and 180
  // degrees for down.
  axis = sine > 1e-6f ? axis / sine : glm::vec3(1, 0, 0);
  glm::mat4 place = glm::translate(glm::mat4(1.0f), 0.5f * (from + to));
  place = glm::rotate(place, std::atan2(sine, cosine), axis);
  out.append(cylinder(r, length, 8), place);
  return out;
}

void roundLamp(ModelBuilder& b, Finish lamp, const glm::vec3& colour, const glm::vec3& centre, float r) {
  b.addPair(lamp, colour, cylinder(r, 0.06f, 12), at(centre, {1, 0, 0}, 90.0f));
  // The surround's front lies 0.005 ahead of the centre and the lamp's 0.03, so the lamp stands
  // out of its wider ring.
  b.addPair(Finish::Fixed, palette::kChrome, cylinder(r * 1.3f, 0.04f, 12),
            at(centre - glm::vec3(0, 0, 0.015f), {1, 0, 0}, 90.0f));
}

}  // namespace art
