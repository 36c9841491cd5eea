// terrain_collider.h - static ground the vehicles drive on: a level's terrain file, a road
// ribbon or a height grid (the hand-written forms and their rules are in terrain_geometry.h).
// Give one form: "heightmap" (a terrain file, world/terrain_map.h, named relative to the scene
// file; its heights and surfaces), "points" with "width", or "heights" with "columns" and
// "cellSize". Always static; a TerrainCollider under a
// RigidBody is left out, with a warning. Bad fields are reported with the object and field
// and give no ground; the game goes on.
#pragma once
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "platform/physics/physics_component.h"

namespace world {
struct TerrainMap;
}

namespace platform {

class TerrainCollider : public PhysicsComponent {
 public:
  enum class Form { Invalid, Road, Grid };

  std::string heightmap;
  std::vector<glm::vec3> points;
  float width = 8.0f;
  std::vector<float> heights;
  int columns = 0;
  float cellSize = 1.0f;
  float friction = 0.8f;

  // Which form the fields describe; Invalid with `problem` (field and reason) when they
  // describe none. Waking warns about an invalid form once.
  Form form(std::string* problem = nullptr) const;

  // The terrain file's map once awake (or checked by form()); null for the other forms.
  const world::TerrainMap* map() const { return map_.get(); }
  std::shared_ptr<const world::TerrainMap> sharedMap() const { return map_; }

  void awake() override;
  void onEnable() override;

 private:
  bool loadMap(std::string& problem) const;
  mutable std::shared_ptr<const world::TerrainMap> map_;
  mutable std::string mapPath_;
};

}  // namespace platform
