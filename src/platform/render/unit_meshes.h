// unit_meshes.h - triangle lists of the unit shapes, with one normal per face (flat shading).
//
// Shapes and sizes as in mesh_shape.h. Every triangle's normal points away from the shape's
// centre (up for the plane), so lighting needs no winding convention and faces can be drawn
// from either side.
#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "platform/render/mesh_shape.h"

namespace platform {

struct MeshVertex {
  glm::vec3 position;
  glm::vec3 normal;
  glm::vec2 uv{0.0f};  // (0, 0) everywhere: textures map on the world's ground plane instead
};

// Three vertices a triangle.
std::vector<MeshVertex> unitMesh(ShapeKind kind);

}  // namespace platform
