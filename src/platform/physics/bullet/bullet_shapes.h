// bullet_shapes.h - Bullet shapes for the collider components, with the memory they need.
#pragma once
#include <BulletCollision/CollisionShapes/btCollisionShape.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletCollision/CollisionShapes/btStridingMeshInterface.h>
#include <LinearMath/btTransform.h>

#include <glm/glm.hpp>
#include <memory>
#include <vector>

namespace world {
struct TerrainMap;
}

namespace platform {
class Collider;
class TerrainCollider;
class SceneryCollider;
}

namespace platform::bullet {

// A shape together with everything it points into; keep it alive as long as the shape.
struct OwnedShape {
  std::unique_ptr<btCollisionShape> root;
  std::vector<std::unique_ptr<btCollisionShape>> children;
  std::unique_ptr<btStridingMeshInterface> mesh;
  std::vector<float> heights;
  std::shared_ptr<const world::TerrainMap> terrain;  // a terrain file's map, for its surfaces
  btTransform offset = btTransform::getIdentity();  // from the object's pose to the shape's frame
};

// Box or sphere of a collider whose object has world scale `scale` (centre not applied).
std::unique_ptr<btCollisionShape> makeColliderShape(const Collider& collider, const glm::vec3& scale);

// The terrain's ground; false (and an empty shape) when its fields describe no valid form.
bool makeTerrainShape(const TerrainCollider& terrain, const glm::vec3& scale, OwnedShape& out);

// The solid parts of the scenery's items (world/scenery_list.h) as one compound a 32 m tile
// that holds any: a body then meets a few small compounds, not one with thousands of children
// that Bullet walks whole every step. Empty when the file gave no list or nothing is solid.
std::vector<OwnedShape> makeSceneryShapes(const SceneryCollider& scenery, const glm::vec3& scale);

// An empty compound to which parts are added with addPart.
OwnedShape makeCompound();
void addPart(OwnedShape& compound, std::unique_ptr<btCollisionShape> part, const btTransform& where);
btCompoundShape& compoundOf(OwnedShape& shape);

}  // namespace platform::bullet
