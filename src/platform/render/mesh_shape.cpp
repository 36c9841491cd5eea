// mesh_shape.cpp - shape names, the shape's world transform and registration.
#include "platform/render/mesh_shape.h"

#include <array>
#include <glm/gtc/matrix_transform.hpp>

#include "art/model_catalogue.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/registry.h"
#include "world/terrain_map.h"

namespace platform {
namespace {
// Turns the names a MeshShape carries into what gets drawn: a unit shape, a catalogue model or a
// ground surface, each looked up from its string on every call. awake() runs the same lookups once
// to warn about names that match nothing. The order of these names must follow ShapeKind, because
// both conversions cast between the index and the enum.
constexpr std::array<const char*, 4> kShapeNames = {"box", "sphere", "plane", "cylinder"};
}

bool shapeKindFromName(const std::string& name, ShapeKind& out) {
  for (size_t i = 0; i < kShapeNames.size(); ++i) {
    if (name == kShapeNames[i]) {
      out = static_cast<ShapeKind>(i);
      return true;
    }
  }
  return false;
}

const char* shapeKindName(ShapeKind k) { return kShapeNames[static_cast<size_t>(k)]; }

ShapeKind MeshShape::kind() const {
  // A failed lookup leaves k alone, so this starting value is what makes a model or an unknown
  // name come out as Box.
  ShapeKind k = ShapeKind::Box;
  shapeKindFromName(shape, k);
  return k;
}

int MeshShape::modelIndex() const { return art::modelIndex(shape); }

int MeshShape::surfaceIndex() const {
  if (surface.empty()) return -1;
  for (int i = 0; i < world::kSurfaceCount; ++i)
    if (surface == world::surfaceName(static_cast<world::Surface>(i))) return i;
  return -1;
}

// glm::scale multiplies on the right, so size stretches the shape along its own axes before the
// object's matrix applies.
glm::mat4 MeshShape::shapeToWorld() const { return glm::scale(object().worldMatrix(), size); }

void MeshShape::awake() {
  ShapeKind k;
  if (!shapeKindFromName(shape, k) && modelIndex() < 0) {
    std::string models;
    for (int i = 0; i < art::modelCount(); ++i) models += std::string(", ") + art::modelName(i);
    eng::warn(object().path() + ": MeshShape.shape: unknown shape \"" + shape +
              "\" (expected box, sphere, plane, cylinder" + models + "); drawn as a box");
  }
  if (!surface.empty() && surfaceIndex() < 0)
    eng::warn(object().path() + ": MeshShape.surface: unknown ground \"" + surface + "\"; drawn in its colour");
}

}  // namespace platform

using platform::MeshShape;

OFFROAD_COMPONENT(MeshShape) {
  t.field("shape", &MeshShape::shape);
  t.field("size", &MeshShape::size);
  t.field("color", &MeshShape::color);
  t.field("surface", &MeshShape::surface);
}
