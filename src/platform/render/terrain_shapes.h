// terrain_shapes.h - the ground of a level (world/ground_shape.h: terrain files, roads and
// height grids, carried by the scene's ground colliders) as flat-shaded triangles for the
// renderer.
//
// A road ribbon is drawn in a dirt colour, a height grid in a grass colour, a terrain file's
// ground in chunks (terrain_chunks.h), each in its commonest surface's colour where the
// blended ground material cannot be drawn. An invalid ground (its collider already warned
// about it) is not drawn. The ground is not a pointer target: nothing in the game reacts to
// the pointer resting on the road.
#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/handle.h"
#include "engine/values.h"
#include "platform/render/terrain_chunks.h"
#include "platform/render/unit_meshes.h"

namespace eng {
class Engine;
}
namespace world {
struct GroundShape;
}

namespace platform {

struct TerrainInstance {
  eng::Handle component;
  const world::GroundShape* shape = nullptr;  // valid within the frame it was collected in
  glm::mat4 objectToWorld{1.0f};
  uint64_t signature = 0;  // changes whenever the ground's fields do
  eng::Color color;        // a road's or grid's; a terrain file's chunks take their surface's
};

// --- Gathering ------------------------------------------------------------------------------------
// Every active component carrying a ground shape, in scene order.
std::vector<TerrainInstance> collectTerrains(const eng::Engine& engine);
// The instance's chunks, kept from the last call for the same component and signature: a
// frame then builds nothing.
std::shared_ptr<const TerrainChunks> terrainChunks(const TerrainInstance& terrain);

// --- Geometry -------------------------------------------------------------------------------------
// Every triangle of the ground at full detail in the object's frame, normals facing up; empty
// for an invalid one. With a surface (0 and up), only the cells of a terrain file's map whose
// corner has that surface.
std::vector<MeshVertex> terrainTriangles(const world::GroundShape& shape, int surface = -1);
// A hash of the fields that shape the ground.
uint64_t terrainSignature(const world::GroundShape& shape);
// The colour a terrain file's surface is drawn in without the ground material.
eng::Color surfaceColor(int surface);

}  // namespace platform
