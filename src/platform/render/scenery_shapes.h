// scenery_shapes.h - a level's scenery items (world/scenery_list.h) as instances of a few
// low-poly meshes, for the renderer to draw one batch a mesh.
//
// Each kind is made of parts: a pine is a trunk and two cones of leaves, a savanna tree a
// trunk and two flat discs, a broad tree a trunk and two lumps, a bush or rock a faceted lump,
// a fence section a post and two rails, a sign a post and a board. An item's shade varies its
// colours a little. Scenery is not a pointer target.
// A camera draws the items inside its view (each item's bounding sphere against the frustum)
// and, of those, the ones within reach: the renderer's scenery distance for big trees, less for
// smaller things (sceneryReach), so bushes go before the trees around them.
#pragma once
#include <array>
#include <glm/glm.hpp>
#include <vector>

#include "engine/handle.h"
#include "platform/render/frustum.h"
#include "platform/render/render_list.h"
#include "platform/render/unit_meshes.h"

namespace eng {
class Engine;
}
namespace world {
struct SceneryList;
struct SceneryItem;
}

namespace platform {

// A trunk is a prism without its end caps: one end stands in the ground, the other inside
// the leaves, so neither is ever seen, and half its triangles are saved on every tree.
enum class SceneryMesh { Prism, Cone, Lump, Box, Trunk };
constexpr int kSceneryMeshCount = 5;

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
// An item's bounding sphere in its own frame at scale 1, foot at the origin (yaw turns it about
// the foot, so only the centre's height and distance from the foot matter).
struct ItemSphere {
  glm::vec3 centre{0.0f};
  float radius = 0.0f;
};
ItemSphere sceneryItemSphere(const world::SceneryItem& item);

// The same as render instances (with normal matrices and the field's component), with each
// instance's item and each item's world sphere; kept from the last call for the same field,
// list and placement: a frame then rebuilds nothing.
struct SceneryRenderParts {
  std::array<std::vector<RenderInstance>, kSceneryMeshCount> batches;
  std::array<std::vector<uint32_t>, kSceneryMeshCount> items;  // the item of each instance
  std::vector<glm::vec4> spheres;                              // by item: world centre, radius
};
const SceneryRenderParts& sceneryRenderInstances(const SceneryField& field);

// --- What a camera draws ----------------------------------------------------------------------------
// How far from the eye an item of world bounding radius `radius` is drawn when scenery reaches
// `sceneryDistance` metres: all of it for big trees (kFullReachRadius and up), in proportion
// below, never under kMinReachShare of it.
inline constexpr float kFullReachRadius = 3.0f;
inline constexpr float kMinReachShare = 0.25f;
float sceneryReach(float radius, float sceneryDistance);
// The field's instances, by mesh, whose item is in `frustum` and within reach of `eye`.
std::array<std::vector<RenderInstance>, kSceneryMeshCount> visibleScenery(const SceneryField& field,
                                                                          const Frustum& frustum,
                                                                          const glm::vec3& eye,
                                                                          float sceneryDistance);

}  // namespace platform
