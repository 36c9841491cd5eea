// shadow_casters.cpp - the shadow request from the atmosphere and the casters in the light's box.
#include "platform/render/shadow_casters.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <utility>

#include "platform/render/model_shapes.h"
#include "platform/render/shadow_fit.h"

namespace platform {
namespace {

// Length of the longest basis column, the square root taken once after the max. Axes scaled 1, 2
// and 3 give 3, so a sphere grown by it still holds an unevenly scaled mesh.
float largestScale(const glm::mat4& m) {
  return std::sqrt(std::max({glm::dot(glm::vec3(m[0]), glm::vec3(m[0])), glm::dot(glm::vec3(m[1]), glm::vec3(m[1])),
                             glm::dot(glm::vec3(m[2]), glm::vec3(m[2]))}));
}

}  // namespace

// Radius about the mesh's own origin, not its middle, since callers centre the sphere on the
// instance's translation. Negative means no bound: the batch must not be culled.
float meshBoundingRadius(const MeshKey& mesh) {
  switch (mesh.kind) {
    case MeshKey::Kind::Ground: return -1.0f;
    case MeshKey::Kind::Unit:
    case MeshKey::Kind::Scenery: return 0.8661f;  // the unit box's corners hold every unit shape
    case MeshKey::Kind::Model: break;
  }
  static std::mutex lock;
  static std::map<std::pair<int, int>, float> radii;
  const std::lock_guard<std::mutex> hold(lock);
  // Only a part's first request walks its vertices; the lock stays held meanwhile, so no other
  // thread reads a half-built radius.
  auto [it, added] = radii.try_emplace({mesh.model, mesh.part}, 0.0f);
  if (added)
    for (const MeshVertex& v : modelPartVertices(mesh.model, mesh.part))
      it->second = std::max(it->second, glm::length(v.position));
  return it->second;
}

// Needs the view, atmosphere and opaque pass filled in first. Casters are appended, so a second
// call on the same list would double them.
void gatherShadowCasters(RenderList& list, const CullVolumeCasters& addCulled) {
  const Atmosphere& a = list.atmosphere;
  ShadowRequest& s = list.shadow;
  s = ShadowRequest{};
  s.cast = a.active && a.shadowStrength > 0.0f;
  if (!s.cast) return;
  s.direction = glm::normalize(a.sunDirection);
  s.strength = std::min(a.shadowStrength, 1.0f);
  s.softness = std::max(a.shadowSoftness, 0.0f);
  const ShadowFit fit = fitShadow(shadowSlice(list.view.view, list.view.projection, s.distance), s.direction,
                                  kShadowCullMapSize, s.reach);
  std::vector<RenderBatch>& casters = list.pass(RenderPass::ShadowDepth);
  for (const RenderBatch& b : list.pass(RenderPass::Opaque)) {
    const bool culledByCaller = b.mesh.kind == MeshKey::Kind::Ground || b.mesh.kind == MeshKey::Kind::Scenery;
    // The callback adds these kinds itself; keeping them here too would draw them twice.
    if (addCulled && culledByCaller) continue;
    const float radius = meshBoundingRadius(b.mesh);
    if (radius < 0.0f) {
      casters.push_back(b);
      continue;
    }
    RenderBatch kept;
    kept.mesh = b.mesh;
    kept.material = b.material;
    for (const RenderInstance& i : b.instances)
      if (sphereInShadowBox(fit, glm::vec3(i.model[3]), radius * largestScale(i.model) + fit.texel))
        kept.instances.push_back(i);
    if (!kept.instances.empty()) casters.push_back(std::move(kept));
  }
  if (addCulled) addCulled(Frustum(fit.viewProjection), casters);
}

}  // namespace platform
