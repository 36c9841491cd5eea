// scenery_shapes.h - a level's scenery items (world/scenery_list.h) as instances of a few
// low-poly meshes, for the renderer to draw one batch a mesh.
//
// Each kind is made of parts: a pine is a trunk and two cones of leaves, a savanna tree a
// trunk and two flat discs, a broad tree a trunk and two lumps, a bush or rock a faceted lump,
// a fence section a post and two rails, a sign a post and a board. An item's shade varies its
// colours a little. Scenery is not a pointer target.
#pragma once
#include <array>
#include <glm/glm.hpp>
#include <vector>

#include "engine/handle.h"
#include "platform/render/render_list.h"
#include "platform/render/unit_meshes.h"

namespace eng {
class Engine;
}
namespace world {
struct SceneryList;
}

namespace platform {

enum class SceneryMesh { Prism, Cone, Lump, Box };
constexpr int kSceneryMeshCount = 4;

struct SceneryInstance {
  glm::mat4 model{1.0f};
  glm::vec4 color{1.0f};
};
using SceneryBatches = std::array<std::vector<SceneryInstance>, kSceneryMeshCount>;

struct SceneryField {
  eng::Handle component;
  const world::SceneryList* list = nullptr;  // valid within the frame it was collected in
  glm::mat4 objectToWorld{1.0f};
};

// --- Gathering ------------------------------------------------------------------------------------
// Every active SceneryCollider whose file was read, in scene order.
std::vector<SceneryField> collectScenery(const eng::Engine& engine);

// --- Geometry -------------------------------------------------------------------------------------
// The mesh in a unit box centred on the origin (a cone's base at y = -0.5).
std::vector<MeshVertex> sceneryMesh(SceneryMesh mesh);
// Every part of every item, placed in the world, by mesh.
SceneryBatches sceneryInstances(const world::SceneryList& list, const glm::mat4& objectToWorld);
// The same as render instances (with normal matrices and the field's component), kept from
// the last call for the same field, list and placement: a frame then rebuilds nothing.
const std::array<std::vector<RenderInstance>, kSceneryMeshCount>& sceneryRenderInstances(const SceneryField& field);

}  // namespace platform
