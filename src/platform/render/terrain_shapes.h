// terrain_shapes.h - the ground of a level (TerrainCollider roads and height grids) as
// flat-shaded triangles for the renderer.
//
// A road ribbon is drawn in a dirt colour, a height grid in a grass colour, a terrain file's
// ground as one instance a surface present, each in that surface's colour. An invalid
// terrain (its collider already warned about it) is not drawn. The ground is not a pointer
// target: nothing in the game reacts to the pointer resting on the road.
#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/handle.h"
#include "engine/values.h"
#include "platform/render/unit_meshes.h"

namespace eng {
class Engine;
}

namespace platform {

class TerrainCollider;

struct TerrainInstance {
  eng::Handle component;
  const TerrainCollider* terrain = nullptr;  // valid within the frame it was collected in
  glm::mat4 objectToWorld{1.0f};
  uint64_t signature = 0;  // changes whenever the terrain's fields do
  eng::Color color;
  int surface = -1;  // the surface of a terrain file this instance draws; -1: the whole ground
};

// --- Gathering ------------------------------------------------------------------------------------
// Every active TerrainCollider, in scene order.
std::vector<TerrainInstance> collectTerrains(const eng::Engine& engine);

// --- Geometry -------------------------------------------------------------------------------------
// Triangles in the object's frame, normals facing up; empty for an invalid terrain. With a
// surface (0 and up), only the cells of a terrain file's map whose corner has that surface.
std::vector<MeshVertex> terrainTriangles(const TerrainCollider& terrain, int surface = -1);
// A hash of the fields that shape the ground.
uint64_t terrainSignature(const TerrainCollider& terrain);

}  // namespace platform
