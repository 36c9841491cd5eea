// bullet_shapes.cpp - boxes, spheres, road ribbons and height grids as Bullet shapes.
#include "platform/physics/bullet/bullet_shapes.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletCollision/CollisionShapes/btCylinderShape.h>
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletCollision/CollisionShapes/btTriangleMesh.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/physics/bullet/bullet_convert.h"
#include "platform/physics/colliders.h"
#include "platform/physics/scenery_collider.h"
#include "platform/physics/terrain_collider.h"
#include "world/terrain_geometry.h"
#include "world/scenery_list.h"
#include "world/terrain_map.h"

namespace platform::bullet {
namespace {

// How far the walls under a road ribbon's edges reach down.
constexpr float kRoadSkirtDepth = 5.0f;

// Shapes never get a zero or non-finite extent, whatever the fields say.
float usable(float v, float fallback) { return std::isfinite(v) && std::fabs(v) > 1e-3f ? std::fabs(v) : fallback; }

}  // namespace

std::unique_ptr<btCollisionShape> makeColliderShape(const Collider& collider, const glm::vec3& scale) {
  if (auto* box = dynamic_cast<const BoxCollider*>(&collider)) {
    btVector3 half(usable(box->size.x * scale.x, 1.0f) * 0.5f, usable(box->size.y * scale.y, 1.0f) * 0.5f,
                   usable(box->size.z * scale.z, 1.0f) * 0.5f);
    auto shape = std::make_unique<btBoxShape>(half);
    // Bullet keeps the margin inside the box; small boxes need a smaller one to keep their size.
    shape->setMargin(std::min(btScalar(0.04), half[half.minAxis()] * btScalar(0.5)));
    return shape;
  }
  if (auto* sphere = dynamic_cast<const SphereCollider*>(&collider)) {
    float s = std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
    return std::make_unique<btSphereShape>(usable(sphere->radius * s, 0.5f));
  }
  return nullptr;
}

bool makeTerrainShape(const TerrainCollider& terrain, const glm::vec3& scale, OwnedShape& out) {
  out = {};
  switch (terrain.form()) {
    case TerrainCollider::Form::Invalid: return false;
    case TerrainCollider::Form::Road: {
      world::TerrainMesh mesh;
      std::string problem;
      if (!world::buildRoadRibbon(terrain.points, terrain.width, mesh, problem)) return false;
      auto tris = std::make_unique<btTriangleMesh>(true, false);
      auto vertex = [&](int i) { return toBt(mesh.vertices[static_cast<size_t>(i)] * scale); };
      for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3)
        tris->addTriangle(vertex(mesh.indices[i]), vertex(mesh.indices[i + 1]), vertex(mesh.indices[i + 2]));
      // A ribbon alone has no sides: a vehicle that leaves it could drive in under it and stick
      // there, hidden by the road. Walls hang from both edges down past the ground below.
      const btVector3 down(0, -kRoadSkirtDepth * scale.y, 0);
      for (size_t e = 0; e + 2 < mesh.vertices.size(); ++e) {  // e and e + 2: one edge, one segment
        const btVector3 a = vertex(static_cast<int>(e)), b = vertex(static_cast<int>(e + 2));
        tris->addTriangle(a, b, a + down);
        tris->addTriangle(b, b + down, a + down);
      }
      out.root = std::make_unique<btBvhTriangleMeshShape>(tris.get(), true);
      out.mesh = std::move(tris);
      return true;
    }
    case TerrainCollider::Form::Grid: {
      const std::shared_ptr<const world::TerrainMap> map = terrain.sharedMap();
      out.heights = map ? map->heights : terrain.heights;
      const int columns = map ? map->columns : terrain.columns;
      const float cellSize = map ? map->cellSize : terrain.cellSize;
      out.terrain = map;
      const int rows = static_cast<int>(out.heights.size()) / columns;
      auto [lo, hi] = std::minmax_element(out.heights.begin(), out.heights.end());
      const float minH = *lo, maxH = *hi;
      auto shape = std::make_unique<btHeightfieldTerrainShape>(columns, rows, out.heights.data(), minH, maxH, 1, false);
      shape->setLocalScaling(btVector3(cellSize * scale.x, scale.y, cellSize * scale.z));
      // Bullet centres a height field on its bounding box; move it so column 0 of row 0 sits at
      // the object's origin.
      out.offset.setOrigin(btVector3((columns - 1) * cellSize * 0.5f * scale.x, (minH + maxH) * 0.5f * scale.y,
                                     (rows - 1) * cellSize * 0.5f * scale.z));
      out.root = std::move(shape);
      return true;
    }
  }
  return false;
}

std::vector<OwnedShape> makeSceneryShapes(const SceneryCollider& scenery, const glm::vec3& scale) {
  constexpr float kTile = 32.0f;
  std::vector<OwnedShape> out;
  const world::SceneryList* list = scenery.list();
  if (!list) return out;
  std::map<std::pair<int, int>, size_t> tiles;  // ordered, so the shapes come in the same order every run
  for (const world::SceneryItem& item : list->items)
    for (const world::SceneryBlock& b : world::sceneryBlocks(item)) {
      const btVector3 half(usable(b.halfX * scale.x, 0.1f), usable(b.halfY * scale.y, 0.1f),
                           usable(b.halfZ * scale.z, 0.1f));
      std::unique_ptr<btCollisionShape> part;
      switch (b.shape) {
        case world::SceneryBlock::Shape::Cylinder: part = std::make_unique<btCylinderShape>(half); break;
        case world::SceneryBlock::Shape::Sphere: part = std::make_unique<btSphereShape>(half.x()); break;
        case world::SceneryBlock::Shape::Box: part = std::make_unique<btBoxShape>(half); break;
      }
      btTransform where(btQuaternion(btVector3(0, 1, 0), b.yaw), btVector3(b.x * scale.x, b.y * scale.y, b.z * scale.z));
      const std::pair<int, int> key(static_cast<int>(std::floor(item.x / kTile)), static_cast<int>(std::floor(item.z / kTile)));
      auto [at, added] = tiles.emplace(key, out.size());
      if (added) out.push_back(makeCompound());
      addPart(out[at->second], std::move(part), where);
    }
  return out;
}

OwnedShape makeCompound() {
  OwnedShape s;
  s.root = std::make_unique<btCompoundShape>(false);
  return s;
}

void addPart(OwnedShape& compound, std::unique_ptr<btCollisionShape> part, const btTransform& where) {
  compoundOf(compound).addChildShape(where, part.get());
  compound.children.push_back(std::move(part));
}

btCompoundShape& compoundOf(OwnedShape& shape) { return static_cast<btCompoundShape&>(*shape.root); }

}  // namespace platform::bullet
