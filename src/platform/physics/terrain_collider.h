// terrain_collider.h - static ground the vehicles drive on: a road ribbon or a height grid
// (the forms and their rules are in terrain_geometry.h). Give one form: "points" with "width",
// or "heights" with "columns" and "cellSize". Always static; a TerrainCollider under a
// RigidBody is left out, with a warning. Bad fields are reported with the object and field
// and give no ground; the game goes on.
#pragma once
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/physics/physics_component.h"

namespace platform {

class TerrainCollider : public PhysicsComponent {
 public:
  enum class Form { Invalid, Road, Grid };

  std::vector<glm::vec3> points;
  float width = 8.0f;
  std::vector<float> heights;
  int columns = 0;
  float cellSize = 1.0f;
  float friction = 0.8f;

  // Which form the fields describe; Invalid with `problem` (field and reason) when they
  // describe none. Waking warns about an invalid form once.
  Form form(std::string* problem = nullptr) const;

  void awake() override;
  void onEnable() override;
};

}  // namespace platform
