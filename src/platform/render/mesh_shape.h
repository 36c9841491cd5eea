// mesh_shape.h - a simple visible shape on a scene object, for scenes that have no meshes.
//
// The window's renderer draws every active MeshShape with flat shading, and the pointer uses
// the same shapes to find the object under it. The unit shapes are centred on the object:
//   box       1 x 1 x 1
//   sphere    diameter 1
//   plane     1 x 1 in the object's XZ plane, facing +Y
//   cylinder  diameter 1, height 1, along the object's Y axis
// `size` scales the unit shape before the object's own transform, so a shape can differ in
// size from the object's children. A shape may also name a model made in code
// (art/model_catalogue.h: a vehicle, a wheel, a marker), drawn in the model's own metres times
// `size`, its paint in `color`. An unknown shape name is warned about once and drawn as a box,
// so a typo shows on screen instead of hiding the object. A unit shape may name a ground
// `surface` ("snow", "mud", ... as in world/terrain_map.h) to be drawn in that ground's textured,
// normal-mapped material, as the terrain is (a snowfield laid on the ground); empty: its colour.
#pragma once
#include <glm/glm.hpp>
#include <string>

#include "engine/component.h"
#include "engine/values.h"

namespace platform {

enum class ShapeKind { Box, Sphere, Plane, Cylinder };

// "box", "sphere", "plane", "cylinder". False for any other name.
bool shapeKindFromName(const std::string& name, ShapeKind& out);
const char* shapeKindName(ShapeKind k);

class MeshShape : public eng::Component {
 public:
  std::string shape = "box";
  glm::vec3 size{1.0f};
  eng::Color color{0.7f, 0.7f, 0.7f, 1.0f};
  std::string surface;  // a ground surface's name, or empty

  // The shape to draw; Box for an unknown name or a model.
  ShapeKind kind() const;
  // The model the shape names (art/model_catalogue.h), or -1 for a unit shape.
  int modelIndex() const;
  // The ground surface the shape is drawn in (world::Surface), or -1 for none or an unknown name.
  int surfaceIndex() const;
  // Object transform times the shape's size: maps the unit shape into the world.
  glm::mat4 shapeToWorld() const;

  void awake() override;
};

}  // namespace platform
