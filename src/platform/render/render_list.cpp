// render_list.cpp - gathering a camera's frame into passes, batches and instances.
#include "platform/render/render_list.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/engine.h"
#include "engine/object.h"
#include "platform/render/camera.h"
#include "platform/render/camera_view.h"
#include "platform/render/frustum.h"
#include "platform/render/ground_material.h"
#include "platform/render/model_shapes.h"
#include "platform/render/scene_shapes.h"
#include "platform/render/scenery_shapes.h"
#include "platform/render/shadow_casters.h"
#include "platform/render/terrain_chunks.h"
#include "platform/render/terrain_shapes.h"
#include "platform/render/world_effects.h"
#include "world/ground_shape.h"
#include "world/terrain_map.h"

namespace platform {
namespace {

const glm::vec3 kSunDirection = glm::normalize(glm::vec3(-0.35f, -0.8f, 0.5f));
constexpr float kAmbient = 0.35f;

// Zero sizes (a plane's height) must not make the normal matrix singular.
glm::mat3 shapeNormalMatrix(const ShapeInstance& s) {
  glm::vec3 size = s.size;
  for (int i = 0; i < 3; ++i)
    if (std::abs(size[i]) < 1e-6f) size[i] = 1.0f;
  return normalMatrix(glm::scale(s.objectToWorld, size));
}

// Two spots ahead of the carrier's nose, aimed a little down the road.
void addHeadlights(const eng::Engine& engine, RenderList& list) {
  const Atmosphere& a = list.atmosphere;
  if (!a.active || a.headlights <= 0.0f) return;
  const eng::GameObject* car = engine.get(a.headlightCarrier);
  if (!car || !car->activeInHierarchy()) return;
  const glm::quat turn = car->rotation();
  const glm::vec3 forward = turn * glm::vec3(0, 0, 1), up = turn * glm::vec3(0, 1, 0),
                  right = turn * glm::vec3(1, 0, 0);
  for (float side : {-0.7f, 0.7f}) {
    RenderLight spot;
    spot.kind = RenderLight::Kind::Spot;
    spot.position = car->position() + forward * 2.2f + up * 0.9f + right * side;
    spot.direction = glm::normalize(forward - 0.12f * up);
    spot.color = eng::Color{1.0f, 0.9f, 0.72f, 1.0f};
    spot.intensity = a.headlights;
    list.lights.push_back(spot);
  }
}

}  // namespace

const char* renderPassName(RenderPass pass) {
  switch (pass) {
    case RenderPass::ShadowDepth: return "shadow depth";
    case RenderPass::Opaque: return "opaque";
    case RenderPass::Sky: return "sky";
    case RenderPass::Transparent: return "transparent";
    case RenderPass::Particles: return "particles";
    case RenderPass::Ui: return "ui";
  }
  return "?";
}

glm::mat3 normalMatrix(const glm::mat4& toWorld) {
  const glm::mat3 m(toWorld);
  if (std::abs(glm::determinant(m)) < 1e-12f) return glm::mat3(1.0f);
  return glm::transpose(glm::inverse(m));
}

int RenderList::materialIndex(const Material& m) {
  for (size_t i = 0; i < materials.size(); ++i)
    if (materials[i] == m) return static_cast<int>(i);
  materials.push_back(m);
  return static_cast<int>(materials.size()) - 1;
}

RenderList gatherRenderList(const eng::Engine& engine, const Camera& camera, int width, int height,
                            float sceneryDistance, float groundReach, bool shadows) {
  RenderList list;
  const float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
  list.view.view = cameraView(camera.object());
  list.view.projection = cameraProjection(camera, aspect);
  list.view.eye = camera.object().position();
  list.view.background = camera.background;
  list.view.width = width;
  list.view.height = height;

  RenderLight sun;
  sun.direction = kSunDirection;
  sun.ambient = kAmbient;
  list.atmosphere = worldAtmosphere();
  if (list.atmosphere.active) {
    // The world's weather lights it; the clear colour is the horizon the fog fades into.
    sun.direction = list.atmosphere.sunDirection;
    const glm::vec3& h = list.atmosphere.skyHorizon;
    list.view.background = eng::Color{h.r, h.g, h.b, 1.0f};
  }
  list.lights.push_back(sun);
  addHeadlights(engine, list);

  Material lit;
  const int opaqueMaterial = list.materialIndex(lit);
  Material seeThrough = lit;
  seeThrough.transparent = true;
  std::vector<RenderBatch>& opaque = list.pass(RenderPass::Opaque);

  // Each ground chunk in `volume` is a batch with one instance, at its distance's level of detail.
  // A terrain file's ground shares one blended material over all its chunks.
  const std::vector<TerrainInstance> terrains = collectTerrains(engine);
  const std::vector<SceneryField> sceneryFields = collectScenery(engine);
  // The ground's levels by the size of its cells in this view (half the distances at half size).
  const float viewReach = groundReach * groundViewReach(height, list.view.projection[1][1]);
  auto addGround = [&](const Frustum& volume, std::vector<RenderBatch>& into) {
    for (const TerrainInstance& t : terrains) {
      int material = opaqueMaterial;
      if (const auto map = t.shape->sharedMap()) {
        Material ground = lit;
        ground.shader = "ground";
        ground.ground = groundTextures();
        ground.splat = surfaceSplat(map);
        material = list.materialIndex(ground);
      }
      const std::shared_ptr<const TerrainChunks> chunks = terrainChunks(t);
      const glm::mat3 normal = normalMatrix(t.objectToWorld);
      for (size_t i = 0; i < chunks->chunks.size(); ++i) {
        const TerrainChunk& chunk = chunks->chunks[i];
        const Box3 box = transformBox(chunk.bounds, t.objectToWorld);
        if (!volume.intersects(box)) continue;
        RenderBatch b;
        b.mesh.kind = MeshKey::Kind::Ground;
        b.mesh.terrain = t.component;
        b.mesh.signature = t.signature;
        b.mesh.chunks = chunks;
        b.viewDepth = distanceToBox(list.view.eye, box);
        b.mesh.piece = terrainPiece(*chunks, static_cast<int>(i), terrainLod(b.viewDepth, viewReach));
        b.material = material;
        const eng::Color color = chunk.surface >= 0 ? surfaceColor(chunk.surface) : t.color;
        b.instances.push_back({t.objectToWorld, normal, color, t.component});
        into.push_back(std::move(b));
      }
    }
  };
  // Scenery: thousands of trees and rocks, one batch a mesh, of the items in `volume` and reach.
  auto addScenery = [&](const Frustum& volume, std::vector<RenderBatch>& into) {
    for (const SceneryField& f : sceneryFields) {
      auto batches = visibleScenery(f, volume, list.view.eye, sceneryDistance);
      for (int m = 0; m < kSceneryMeshCount; ++m) {
        if (batches[static_cast<size_t>(m)].empty()) continue;
        RenderBatch b;
        b.mesh.kind = MeshKey::Kind::Scenery;
        b.mesh.scenery = m;
        b.material = opaqueMaterial;
        b.instances = std::move(batches[static_cast<size_t>(m)]);
        into.push_back(std::move(b));
      }
    }
  };
  const Frustum frustum(list.view.projection * list.view.view);
  addGround(frustum, opaque);
  addScenery(frustum, opaque);

  // Opaque shapes: one instanced batch per unit mesh, in the order the meshes first appear.
  int unitBatch[4] = {-1, -1, -1, -1};
  int groundBatch[4][world::kSurfaceCount];
  for (auto& kinds : groundBatch)
    for (int& slot : kinds) slot = -1;
  std::vector<RenderBatch>& transparent = list.pass(RenderPass::Transparent);
  ModelBatcher models(list);
  const Atmosphere& air = list.atmosphere;
  const double time = engine.time();
  const std::vector<ShapeInstance> shapes = collectShapes(engine);
  list.contacts = nearestContactShadows(shapes, list.view.eye);
  for (const ShapeInstance& s : shapes) {
    if (s.model >= 0) {
      const bool headlamps = air.active && air.headlights > 0.0f && s.object == air.headlightCarrier;
      models.add(s, time, headlamps);
      continue;
    }
    RenderInstance inst{s.shapeToWorld(), shapeNormalMatrix(s), s.color, s.object};
    MeshKey mesh;
    mesh.shape = s.kind;
    if (s.color.a < 1.0f) {
      RenderBatch b;
      b.mesh = mesh;
      b.material = list.materialIndex(seeThrough);
      b.viewDepth = glm::length(glm::vec3(inst.model[3]) - list.view.eye);
      b.instances.push_back(inst);
      transparent.push_back(std::move(b));
      continue;
    }
    // A shape laid in a ground's material (a snowfield) takes that ground's textures, one batch
    // for each shape and surface.
    const bool onGround = s.surface >= 0 && s.surface < world::kSurfaceCount;
    int& slot = onGround ? groundBatch[static_cast<int>(s.kind)][s.surface] : unitBatch[static_cast<int>(s.kind)];
    if (slot < 0) {
      slot = static_cast<int>(opaque.size());
      RenderBatch b;
      b.mesh = mesh;
      b.material = opaqueMaterial;
      if (onGround) {
        Material ground = lit;
        ground.shader = "ground";
        ground.ground = groundTextures();
        ground.splat = uniformSurfaceSplat(s.surface);
        b.material = list.materialIndex(ground);
      }
      opaque.push_back(std::move(b));
    }
    opaque[static_cast<size_t>(slot)].instances.push_back(inst);
  }
  // The ground's shader is by far the dearest, and most of what stands on it hides some of it:
  // drawn after everything else, nearest chunk first, the depth test skips the ground's hidden
  // pixels instead of shading them and then drawing over them.
  const auto groundLast = std::stable_partition(opaque.begin(), opaque.end(), [&](const RenderBatch& b) {
    return list.materials[static_cast<size_t>(b.material)].shader != "ground";
  });
  std::stable_sort(groundLast, opaque.end(),
                   [](const RenderBatch& a, const RenderBatch& b) { return a.viewDepth < b.viewDepth; });
  // Farthest first, so nearer see-through things blend over farther ones; ties keep scene order.
  std::stable_sort(transparent.begin(), transparent.end(),
                   [](const RenderBatch& a, const RenderBatch& b) { return a.viewDepth > b.viewDepth; });
  list.particles = worldEffectSprites(list.atmosphere, list.view.eye);
  // The ground and scenery that shade the view, seen or not, picked in the light's box.
  if (shadows)
    gatherShadowCasters(list, [&](const Frustum& lightBox, std::vector<RenderBatch>& casters) {
      addGround(lightBox, casters);
      addScenery(lightBox, casters);
    });
  return list;
}

}  // namespace platform
