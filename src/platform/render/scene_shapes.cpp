// scene_shapes.cpp - gathering the scene's shapes and ray tests against unit shapes.
#include "platform/render/scene_shapes.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <limits>

#include "art/model_catalogue.h"
#include "engine/engine.h"
#include "engine/object.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_visuals.h"
#include "platform/vehicle/wheel_collider.h"
#include "world/collider_volumes.h"

namespace platform {

// Flattens the active objects of a scene into a list of placed shapes and finds which of them a
// ray meets first. collectShapes keeps each shape's placement apart from its size, and
// shapeToWorld and rayHitDistance each apply the size on the right of objectToWorld, so a size
// already baked into that matrix would count twice. A ray test carries the ray into the shape's
// own space, meets a unit box, sphere or plane there, and nearestHit keeps the smallest distance.
// No state is kept between calls.
glm::mat4 ShapeInstance::shapeToWorld() const { return glm::scale(objectToWorld, size); }

namespace {
const eng::Color kColliderColor{0.62f, 0.62f, 0.58f, 1.0f};

// A rope shape (its length along Z, `size.z` of it) stretched between two points.
glm::mat4 ropeBetween(const RopeEnds& ends, float authoredLength) {
  const glm::vec3 d = ends.towed - ends.hitch;
  const float length = glm::length(d);
  glm::mat4 m = glm::translate(glm::mat4(1.0f), 0.5f * (ends.hitch + ends.towed));
  // Ends this close give no direction to normalise, so the rope keeps its midpoint and its
  // unturned axes.
  if (length < 1e-4f) return m;
  const glm::vec3 along = d / length;
  glm::vec3 side = glm::cross(glm::vec3(0, 1, 0), along);
  // A vertical rope is parallel to the up vector and their cross product vanishes; world X then
  // serves as the side axis.
  side = glm::length(side) > 1e-4f ? glm::normalize(side) : glm::vec3(1, 0, 0);
  const glm::vec3 up = glm::cross(along, side);
  m[0] = glm::vec4(side, 0);
  m[1] = glm::vec4(up, 0);
  // The shape's own size is multiplied in later, so only the ratio belongs here: a rope authored 4
  // long between ends 6 apart gets 1.5, and 4 x 1.5 = 6.
  m[2] = glm::vec4(along * (length / std::max(authoredLength, 1e-4f)), 0);
  return m;
}

// Where the object's shapes are drawn: a wheel's where its physics wheel is, a tow rope
// between its vehicle and what it tows.
glm::mat4 drawnTransform(const eng::GameObject& o, const MeshShape& shape) {
  const glm::mat4 world = o.worldMatrix();
  if (shape.modelIndex() == art::modelIndex("rope"))
    if (const std::optional<RopeEnds> ends = towRopeEnds(o)) return ropeBetween(*ends, shape.size.z);
  const auto* wheel = o.getComponent<WheelCollider>();
  if (!wheel) return world;
  const eng::GameObject* vehicle = wheelVehicle(o);
  // Without a vehicle to pose it against, the wheel stays at its object's own transform.
  return vehicle ? posedWheelTransform(*wheel, world, vehicle->worldMatrix()) : world;
}
}  // namespace

std::vector<ShapeInstance> collectShapes(const eng::Engine& engine) {
  std::vector<ShapeInstance> out;
  engine.forEachObject([&](eng::GameObject& o) {
    if (!o.activeInHierarchy()) return;
    // Looked up once for the whole object: one MeshShape anywhere on it keeps all its colliders
    // out of the list, whatever the component order.
    const bool hasLook = o.getComponent<MeshShape>() != nullptr;
    for (auto& c : o.components()) {
      const auto* col = dynamic_cast<const world::ColliderVolume*>(c.get());
      if (col && !hasLook && !col->isTrigger) {
        ShapeInstance s;
        s.object = o.handle();
        // The centre is in the object's frame, so it turns and scales with the object.
        s.objectToWorld = glm::translate(o.worldMatrix(), col->center);
        s.color = kColliderColor;
        if (const auto* box = dynamic_cast<const world::BoxVolume*>(c.get())) {
          s.kind = ShapeKind::Box;
          s.size = box->size;
        } else if (const auto* sphere = dynamic_cast<const world::SphereVolume*>(c.get())) {
          s.kind = ShapeKind::Sphere;
          // The unit sphere has radius 0.5, so the size is the diameter: radius 1.5 gives 3.
          s.size = glm::vec3(sphere->radius * 2.0f);
        } else {
          continue;
        }
        out.push_back(s);
        continue;
      }
      auto* shape = dynamic_cast<MeshShape*>(c.get());
      if (!shape) continue;
      ShapeInstance s;
      s.object = o.handle();
      s.kind = shape->kind();
      s.model = shape->modelIndex();
      s.objectToWorld = drawnTransform(o, *shape);
      s.size = shape->size;
      s.color = shape->color;
      // A ground material applies to unit shapes alone; a catalogue model gets -1.
      s.surface = s.model < 0 ? shape->surfaceIndex() : -1;
      if (const auto* vehicle = o.getComponent<VehicleController>()) {
        const LampState lamps = lampState(*vehicle);
        s.brakeLamps = lamps.brake;
        s.reverseLamps = lamps.reverse;
      }
      out.push_back(s);
    }
  });
  return out;
}

namespace {

// Slab test against the box [-0.5, 0.5]^3 in the shape's own space; returns the entry
// parameter (or the exit one when the origin is inside).
std::optional<float> unitBoxHit(const glm::vec3& o, const glm::vec3& d) {
  float tMin = -std::numeric_limits<float>::infinity();
  float tMax = std::numeric_limits<float>::infinity();
  for (int axis = 0; axis < 3; ++axis) {
    // A ray parallel to this pair of faces would divide by nearly zero. It misses when it starts
    // outside them, and otherwise the axis sets no limit.
    if (std::abs(d[axis]) < 1e-12f) {
      if (o[axis] < -0.5f || o[axis] > 0.5f) return std::nullopt;
      continue;
    }
    float t1 = (-0.5f - o[axis]) / d[axis];
    float t2 = (0.5f - o[axis]) / d[axis];
    if (t1 > t2) std::swap(t1, t2);
    tMin = std::max(tMin, t1);
    tMax = std::min(tMax, t2);
    // The spans of the axes no longer overlap, so the ray leaves one pair of faces before it
    // enters another.
    if (tMin > tMax) return std::nullopt;
  }
  if (tMax < 0.0f) return std::nullopt;
  return tMin >= 0.0f ? tMin : tMax;
}

// Solves |o + t d|² = 0.25 for a sphere of radius 0.5; d need not be unit length. From z = -2
// along +z: a = 1, b = -4, c = 3.75, so the roots are 1.5 and 2.5 and the nearer one wins. From
// inside, the nearer root is negative and the exit is returned.
std::optional<float> unitSphereHit(const glm::vec3& o, const glm::vec3& d) {
  const float a = glm::dot(d, d);
  const float b = 2.0f * glm::dot(o, d);
  const float c = glm::dot(o, o) - 0.25f;
  const float disc = b * b - 4.0f * a * c;
  if (disc < 0.0f || a <= 0.0f) return std::nullopt;
  const float root = std::sqrt(disc);
  const float t1 = (-b - root) / (2.0f * a);
  const float t2 = (-b + root) / (2.0f * a);
  if (t2 < 0.0f) return std::nullopt;
  return t1 >= 0.0f ? t1 : t2;
}

// The unit plane is the square of side 1 at y = 0, hit from above or below; a ray running along it
// misses.
std::optional<float> unitPlaneHit(const glm::vec3& o, const glm::vec3& d) {
  if (std::abs(d.y) < 1e-12f) return std::nullopt;
  const float t = -o.y / d.y;
  if (t < 0.0f) return std::nullopt;
  const glm::vec3 p = o + d * t;
  if (std::abs(p.x) > 0.5f || std::abs(p.z) > 0.5f) return std::nullopt;
  return t;
}

}  // namespace

// The result is a world distance only when ray.direction has unit length, as it is the ray's
// parameter returned unscaled.
std::optional<float> rayHitDistance(const Ray& ray, const ShapeInstance& shape) {
  glm::vec3 size = shape.size;
  // A plane has no thickness; its Y size must not make the matrix singular.
  if (shape.kind == ShapeKind::Plane && shape.model < 0) size.y = 1.0f;
  glm::mat4 toWorld = glm::scale(shape.objectToWorld, size);
  if (shape.model >= 0) {
    // The model's bounds as a unit box.
    const art::Bounds b = art::catalogueModel(shape.model).bounds();
    // The floor of 1e-3 gives a model that is flat on one axis a thin box, which keeps the matrix
    // invertible.
    toWorld = glm::scale(glm::translate(toWorld, b.centre()), glm::max(b.size(), glm::vec3(1e-3f)));
  }
  const float det = glm::determinant(toWorld);
  // A zero size on an axis gives a determinant of 0 and no inverse, so the shape counts as missed.
  if (!std::isfinite(det) || std::abs(det) < 1e-12f) return std::nullopt;
  const glm::mat4 toLocal = glm::inverse(toWorld);
  const glm::vec3 o = glm::vec3(toLocal * glm::vec4(ray.origin, 1.0f));
  const glm::vec3 d = glm::vec3(toLocal * glm::vec4(ray.direction, 0.0f));
  // The parameter is the same in both spaces because d is the transformed unit direction.
  if (shape.model >= 0) return unitBoxHit(o, d);
  switch (shape.kind) {
    case ShapeKind::Sphere: return unitSphereHit(o, d);
    case ShapeKind::Plane: return unitPlaneHit(o, d);
    case ShapeKind::Box:
    case ShapeKind::Cylinder: return unitBoxHit(o, d);
  }
  return std::nullopt;
}

// On equal distances the shape earlier in the list wins, since only a strictly smaller one
// replaces it. An empty list gives nullopt.
std::optional<ShapeHit> nearestHit(const Ray& ray, const std::vector<ShapeInstance>& shapes) {
  std::optional<ShapeHit> best;
  for (const ShapeInstance& s : shapes) {
    const std::optional<float> t = rayHitDistance(ray, s);
    if (t && (!best || *t < best->distance)) best = ShapeHit{s.object, *t};
  }
  return best;
}

}  // namespace platform
