// shape_helpers.h - small solids for the model builders: rods between two points.
#pragma once
#include <glm/glm.hpp>

#include "art/solid_mesh.h"

namespace art {

// A round bar of radius r from `from` to `to` (eight faces around).
SolidMesh rod(const glm::vec3& from, const glm::vec3& to, float r);

}  // namespace art
