// pointer_pick.cpp - the object under the pointer: shapes first, behaviour spheres second.
#include "platform/window/pointer_pick.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <optional>

#include "engine/engine.h"
#include "engine/object.h"
#include "platform/anim/animation.h"
#include "platform/audio/audio_source.h"
#include "platform/render/camera.h"
#include "platform/render/scene_shapes.h"
#include "platform/ui/ui_elements.h"
#include "platform/ui/ui_rect.h"

namespace platform {
namespace {

bool isPresentationOnly(const eng::Component* c) {
  return dynamic_cast<const Camera*>(c) || dynamic_cast<const AudioSource*>(c) ||
         dynamic_cast<const Animator*>(c) || dynamic_cast<const Animation*>(c) ||
         dynamic_cast<const ParticleSystem*>(c) || dynamic_cast<const Text*>(c) ||
         dynamic_cast<const Image*>(c) || dynamic_cast<const Button*>(c) || dynamic_cast<const Slider*>(c) ||
         dynamic_cast<const UiRect*>(c) || dynamic_cast<const MeshShape*>(c);
}

bool underCanvas(const eng::GameObject& o) {
  const eng::GameObject* root = &o;
  while (root->parent()) root = root->parent();
  // The test is on the topmost object's name alone, so a root called "Canvas" counts as under
  // itself.
  return root->name() == "Canvas";
}

bool hasBehaviour(const eng::GameObject& o) {
  // One component outside the presentation list is enough; an object with no components has no
  // behaviour.
  return std::any_of(o.components().begin(), o.components().end(),
                     [](const auto& c) { return !isPresentationOnly(c.get()); });
}

float largestWorldScale(const glm::mat4& m) {
  // The first three columns are the object's axes in world space, so their lengths are its scales:
  // lengths 1, 2 and 0.5 give 2.
  return std::max({glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))});
}

}  // namespace

eng::Handle objectUnderPointer(const eng::Engine& engine, float nx, float ny, float aspect) {
  const Camera* camera = screenCamera(engine);
  if (!camera) return {};
  const Ray ray = screenRay(*camera, nx, ny, aspect);

  std::vector<ShapeInstance> shapes = collectShapes(engine);
  // Filtered before the hit test, so that a UI shape in front cannot hide the object behind it.
  // Handles that no longer resolve go too.
  shapes.erase(std::remove_if(shapes.begin(), shapes.end(),
                              [&](const ShapeInstance& s) {
                                const eng::GameObject* o = engine.get(s.object);
                                return !o || underCanvas(*o);
                              }),
               shapes.end());
  if (std::optional<ShapeHit> hit = nearestHit(ray, shapes)) return hit->object;

  std::vector<ShapeInstance> spheres;
  engine.forEachObject([&](eng::GameObject& o) {
    // An object with a MeshShape stays out even if the first pass missed it, so its sphere cannot
    // catch a ray that passed beside its shape.
    if (!o.activeInHierarchy() || o.getComponent<MeshShape>() || underCanvas(o) || !hasBehaviour(o)) return;
    ShapeInstance s;
    s.object = o.handle();
    s.kind = ShapeKind::Sphere;
    const float scale = largestWorldScale(o.worldMatrix());
    s.objectToWorld = glm::translate(glm::mat4(1.0f), o.position());
    // A scale of zero would leave nothing to hit, so such an object gets diameter 1.
    s.size = glm::vec3(scale > 0.0f ? scale : 1.0f);
    spheres.push_back(s);
  });
  if (std::optional<ShapeHit> hit = nearestHit(ray, spheres)) return hit->object;
  return {};
}

}  // namespace platform
