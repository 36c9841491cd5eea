// render_list.h - everything one camera's frame draws, gathered from the scene without GL.
//
// The scene is read once per camera per frame into a RenderList: the view, the lights, the
// materials and the batches of each pass. A GL (or any) backend only walks the list, so what is
// drawn, in which pass and order, can be checked by headless tests.
//
// Passes, in drawing order:
//   ShadowDepth  depth of the shadow casters from the sun: the opaque instances that reach its
//                box (shadow_casters.h); empty when the world casts no shadow
//   Opaque       solid things, depth writes on; one batch per mesh and material, instanced
//   Sky          behind everything: drawn where the depth buffer is still clear
//   Transparent  alpha below 1, sorted back to front, depth test on and depth writes off so a
//                cloud of smoke does not hide what lies behind it
//   Particles    the world's effects (world_effects.h) as sprites: camera-facing quads and
//                tyre marks on the ground, farthest first, depth test on and writes off
//   Ui           drawn by the UI backend over the finished 3D picture
#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/handle.h"
#include "engine/values.h"
#include "platform/render/atmosphere.h"
#include "platform/render/contact_shadows.h"
#include "platform/render/mesh_shape.h"
#include "platform/render/particles.h"
#include "platform/render/render_types.h"
#include "platform/render/shadow_fit.h"

namespace eng {
class Engine;
}

namespace platform {

class Camera;
struct TerrainChunks;

enum class RenderPass { ShadowDepth, Opaque, Sky, Transparent, Particles, Ui };
inline constexpr int kRenderPassCount = 6;
const char* renderPassName(RenderPass pass);

// --- Meshes ------------------------------------------------------------------------------------
// A mesh the backend keeps on the GPU: a unit shape, a scenery mesh (scenery_shapes.h), one
// part of a model made in code (model_shapes.h), or one piece of a ground (a chunk at one
// level of detail, terrain_chunks.h; rebuilt whenever the ground's signature changes).
struct MeshKey {
  enum class Kind { Unit, Ground, Scenery, Model } kind = Kind::Unit;
  int scenery = 0;                // Scenery: a SceneryMesh
  int model = 0, part = 0;        // Model: art/model_catalogue.h index and the part of it
  ShapeKind shape = ShapeKind::Box;
  eng::Handle terrain;            // Ground: the component carrying the ground's shape
  uint64_t signature = 0;         // Ground: changes whenever the ground's shape does
  std::shared_ptr<const TerrainChunks> chunks;  // Ground: every piece of it
  int piece = 0;                  // Ground: terrainPiece(chunk, level)
  bool operator==(const MeshKey& o) const {
    return kind == o.kind && shape == o.shape && terrain == o.terrain && signature == o.signature &&
           piece == o.piece && scenery == o.scenery && model == o.model && part == o.part;
  }
};

struct GroundTextures;
struct SurfaceSplat;

// --- Materials -----------------------------------------------------------------------------------
// A shader and its parameters. Instances tint the material's colour with their own. A ground
// material (ground and splat set) blends the ground textures by the splat instead; where the
// backend cannot draw it, the instances' own colours (one a surface) show.
struct Material {
  std::string shader = "lit";      // "lit": sun and ambient light on the surface
  eng::Color color{1, 1, 1, 1};
  std::shared_ptr<Texture> texture;  // nullptr: plain colour; uploaded (mipmapped) on first use
  float textureScale = 1.0f;       // texture repeats per world unit on planar-mapped surfaces
  bool transparent = false;        // drawn in the transparent pass, depth writes off
  float emissive = 0.0f;           // 0 lit only .. 1 shines with its own colour (lamps, markers)
  std::shared_ptr<GroundTextures> ground;  // ground_material.h: the surfaces' textures
  std::shared_ptr<SurfaceSplat> splat;     // and the terrain's weights of them
  bool operator==(const Material& o) const {
    return shader == o.shader && color.r == o.color.r && color.g == o.color.g && color.b == o.color.b &&
           color.a == o.color.a && texture == o.texture && textureScale == o.textureScale &&
           transparent == o.transparent && emissive == o.emissive && ground == o.ground && splat == o.splat;
  }
};

// --- Instances and batches ------------------------------------------------------------------------
struct RenderInstance {
  glm::mat4 model{1.0f};   // mesh to world
  glm::mat3 normal{1.0f};  // normals to world (inverse transpose, kept finite)
  eng::Color color{1, 1, 1, 1};
  eng::Handle object;      // the scene object it shows (for tests and picking)
};

// One draw call: the same mesh and material for every instance.
struct RenderBatch {
  MeshKey mesh;
  int material = 0;  // index into RenderList::materials
  std::vector<RenderInstance> instances;
  float viewDepth = 0;  // transparent batches and ground chunks: distance from the eye
};

// --- Lights and the view ------------------------------------------------------------------------
struct RenderLight {
  enum class Kind { Directional, Point, Spot } kind = Kind::Directional;
  glm::vec3 direction{0, -1, 0};  // where the light travels (directional, spot)
  glm::vec3 position{0.0f};       // point, spot
  eng::Color color{1, 1, 1, 1};
  float intensity = 1.0f;
  float ambient = 0.0f;  // directional: the share of light that reaches every surface
};

struct RenderView {
  glm::mat4 view{1.0f};
  glm::mat4 projection{1.0f};
  glm::vec3 eye{0.0f};
  eng::Color background{0, 0, 0, 1};
  int width = 0, height = 0;  // pixels of the target
};

struct RenderList {
  RenderView view;
  std::vector<RenderLight> lights;
  std::vector<Material> materials;
  Atmosphere atmosphere;  // sky, fog and light colours; inactive: the flat look
  ShadowRequest shadow;   // the sun's shadow map (shadow_casters.h)
  std::vector<ContactShadow> contacts;  // the soft patches under the nearest vehicles
  std::vector<RenderBatch> passes[kRenderPassCount];
  std::vector<ParticleSprite> particles;  // the particles pass: marks, then sprites far to near

  std::vector<RenderBatch>& pass(RenderPass p) { return passes[static_cast<int>(p)]; }
  const std::vector<RenderBatch>& pass(RenderPass p) const { return passes[static_cast<int>(p)]; }
  // The index of an equal material, added when there is none yet.
  int materialIndex(const Material& m);
};

// --- Gathering ------------------------------------------------------------------------------------
// What `camera` sees of `engine` in a target of width x height pixels: the scene's shapes
// (scene_shapes.h), ground (terrain_shapes.h; a terrain file's ground in its blended material)
// and scenery (scenery_shapes.h, one instanced batch a scenery mesh), lit by the sun, and the
// world's effects. Opaque shapes of the same
// unit mesh share one instanced batch; transparent ones get a batch each, farthest first.
// The opaque pass ends with the batches in a ground material, nearest first, so the depth test
// spares the dearest shader whatever stands in front of it.
// The shadow-depth pass and request follow from the opaque pass (shadow_casters.h); the
// vehicles nearest the eye sit on contact patches (contact_shadows.h).
// Ground chunks and scenery items outside the camera's view are left out; each chunk in view is
// a batch of its own at the level of detail its distance asks (terrain_chunks.h), and scenery
// reaches `sceneryDistance` metres at most (scenery_shapes.h, sceneryReach); `groundReach`
// scales the distances of the ground's levels (terrainLod). `shadows` false (a renderer that
// will draw no shadow map) gathers no casters and asks for no shadow.
inline constexpr float kAllScenery = 1000.0f;
RenderList gatherRenderList(const eng::Engine& engine, const Camera& camera, int width, int height,
                            float sceneryDistance = kAllScenery, float groundReach = 1.0f, bool shadows = true);

// Normals through the inverse transpose; a singular transform (an axis scaled to zero) keeps
// the normals as they are rather than turning them into NaN.
glm::mat3 normalMatrix(const glm::mat4& toWorld);

// --- Counting -------------------------------------------------------------------------------------
// What a frame cost the GPU side: draw calls and triangles, summed over cameras and passes.
struct FrameStats {
  int drawCalls = 0;
  int64_t triangles = 0;
  int instances = 0;
  int farGround = 0;  // ground pieces drawn through the far ground's program
  int leanLit = 0;    // batches drawn by a lit program without every part (shader_source.h LitPart)
  int contactLit = 0; // batches drawn with the vehicles' contact patches
  double gatherSeconds = 0;  // wall time spent gathering the frame's render lists (no GL)
};

}  // namespace platform
