// terrain_collider.cpp - terrain field checks and registration.
#include "platform/physics/terrain_collider.h"

#include <cmath>
#include <string>

#include "engine/log.h"
#include "engine/object.h"
#include "engine/registry.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/terrain_geometry.h"
#include "world/terrain_map.h"

namespace platform {

TerrainCollider::Form TerrainCollider::form(std::string* problem) const {
  std::string why;
  Form f = Form::Invalid;
  const int given = !heightmap.empty() + !points.empty() + !heights.empty();
  if (given > 1) {
    why = "give one form only, not both: heightmap, points and width, or heights, columns and cellSize";
  } else if (!heightmap.empty()) {
    if (loadMap(why)) f = Form::Grid;
  } else if (!points.empty() && !heights.empty()) {
    why = "give either points and width or heights, columns and cellSize, not both";
  } else if (!points.empty()) {
    TerrainMesh mesh;
    if (buildRoadRibbon(points, width, mesh, why)) f = Form::Road;
  } else if (!heights.empty()) {
    if (checkHeightGrid(heights, columns, cellSize, why)) f = Form::Grid;
  } else {
    why = "points: no road points and no heights given";
  }
  if (problem) *problem = why;
  return f;
}

bool TerrainCollider::loadMap(std::string& problem) const {
  if (map_ && mapPath_ == heightmap) return true;
  map_ = world::loadTerrainMap(heightmap, problem);
  mapPath_ = heightmap;
  if (!map_) problem = "heightmap: " + heightmap + ": " + problem;
  return map_ != nullptr;
}

void TerrainCollider::awake() {
  const std::string where = "TerrainCollider on " + object().path() + ": ";
  std::string problem;
  if (form(&problem) == Form::Invalid) eng::warn(where + problem + "; no ground is made");
  if (!std::isfinite(friction) || friction < 0.0f) {
    eng::warn(where + "friction must be zero or more; 0.8 is used");
    friction = 0.8f;
  }
}

void TerrainCollider::onEnable() {
  for (eng::GameObject* o = &object(); o; o = o->parent())
    if (o->getComponent<RigidBody>()) {
      eng::warn("TerrainCollider on " + object().path() + ": ground cannot move with the RigidBody on " + o->path() +
                "; it is left out");
      break;
    }
  PhysicsComponent::onEnable();
}

}  // namespace platform

using platform::TerrainCollider;

OFFROAD_COMPONENT(TerrainCollider) {
  t.field("heightmap", &TerrainCollider::heightmap);
  t.field("points", &TerrainCollider::points);
  t.field("width", &TerrainCollider::width);
  t.field("heights", &TerrainCollider::heights);
  t.field("columns", &TerrainCollider::columns);
  t.field("cellSize", &TerrainCollider::cellSize);
  t.field("friction", &TerrainCollider::friction);
}
