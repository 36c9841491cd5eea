// scene_shapes.h - the visible shapes of a scene, gathered once per frame.
//
// The renderer draws this list and the pointer picks from it. The shapes come from objects
// active in hierarchy, in scene order: every MeshShape, and on objects without one, every
// solid box and sphere collider (world/collider_volumes.h; drawn in a neutral grey, so
// collision geometry that the designer left without a look is still seen). Trigger zones are
// invisible, as in play. The ground is drawn from terrain_shapes.h.
// A shape on a wheel's object is drawn where the physics wheel is (vehicle_visuals.h), and a
// shape on a vehicle carries the vehicle's lamp state for its model's lamps.
#pragma once
#include <glm/glm.hpp>
#include <optional>
#include <vector>

#include "engine/handle.h"
#include "engine/values.h"
#include "platform/render/camera_view.h"
#include "platform/render/mesh_shape.h"

namespace eng {
class Engine;
}

namespace platform {

struct ShapeInstance {
  eng::Handle object;
  ShapeKind kind = ShapeKind::Box;
  glm::mat4 objectToWorld{1.0f};
  glm::vec3 size{1.0f};
  eng::Color color;
  int model = -1;  // art/model_catalogue.h; -1: the unit shape `kind`
  int surface = -1;  // a unit shape drawn in this ground's material (world::Surface); -1: its colour
  bool brakeLamps = false, reverseLamps = false;
  // Maps the unit shape (see mesh_shape.h), or the model in its own metres, into the world.
  glm::mat4 shapeToWorld() const;
};

// --- Gathering ------------------------------------------------------------------------------------
std::vector<ShapeInstance> collectShapes(const eng::Engine& engine);

// --- Ray tests ------------------------------------------------------------------------------------
// Distance along the ray to the shape's surface, or nullopt when it misses. Boxes, spheres and
// planes are exact; a cylinder is tested as its bounding box, a model as its bounds. A shape squashed flat on an axis
// it needs (a box or sphere of zero size) cannot be hit.
std::optional<float> rayHitDistance(const Ray& ray, const ShapeInstance& shape);

struct ShapeHit {
  eng::Handle object;
  float distance = 0.0f;
};
// The nearest shape the ray hits in front of its origin.
std::optional<ShapeHit> nearestHit(const Ray& ray, const std::vector<ShapeInstance>& shapes);

}  // namespace platform
