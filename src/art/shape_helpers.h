// shape_helpers.h - small solids for the model builders: rods between two points, lamps.
#pragma once
#include <glm/glm.hpp>

#include "art/model.h"
#include "art/solid_mesh.h"

namespace art {

// A round bar of radius r from `from` to `to` (eight faces around).
SolidMesh rod(const glm::vec3& from, const glm::vec3& to, float r);
// A pair of round lamps facing +Z at (+-x, y, z) of `centre`, each in a chrome surround.
void roundLamp(ModelBuilder& b, Finish lamp, const glm::vec3& colour, const glm::vec3& centre, float r);

}  // namespace art
