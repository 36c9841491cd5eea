// gl_renderer.h - the OpenGL 3.3 core / OpenGL ES 3.0 renderer of the scene's cameras.
//
// Draws one camera at a time, into the screen or into a render target (a framebuffer with a
// colour texture and a depth buffer): the camera's render list (render_list.h) pass by pass,
// each batch one instanced draw call. Shaders come from shader_source.h in the context's
// dialect; pixels are read back as RGBA, which every GL and WebGL context can read.
// A context that lacks a feature (instanced arrays, a shader that compiles, textures) gets one
// warning naming it and a fallback: one draw per instance, plain unlit colours, untextured,
// no shadows. With an atmosphere that casts them, a shadow-depth pass (gl_shadow_map.h) runs
// before each list's opaque pass. After a render
// into a target its pixels are also copied into RenderTarget::color, so code that reads the
// target without the renderer sees the same picture as readPixels. Targets made elsewhere
// (not by createRenderTarget) are drawn through a scratch framebuffer of their size.
// Everything here runs on the thread that owns the GL context, which must be current.
#pragma once
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <map>
#include <unordered_map>
#include <tuple>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/render/gl/gl_framebuffer.h"
#include "platform/render/gl/gl_ground_material.h"
#include "platform/render/gl/gl_particles.h"
#include "platform/render/gl/gl_render_target.h"
#include "platform/render/contact_shadows.h"
#include "platform/render/gl/gl_contact_shadows.h"
#include "platform/render/gl/gl_shadow_map.h"
#include "platform/render/gl/gl_texture_owner.h"
#include "platform/render/render_list.h"
#include "platform/render/renderer.h"
#include "platform/render/scenery_shapes.h"
#include "platform/render/shader_source.h"

namespace eng {
class Engine;
struct Color;
}  // namespace eng

namespace platform {

struct GraphicsQuality;
struct PackedVertex;
struct IndexedGround;
struct TerrainChunks;

// Features a context may lack; tests turn them off to exercise the fallbacks on a context that
// has them.
struct GlFeatureSwitches {
  bool instancing = true;
  bool litShader = true;
  bool textures = true;
  bool sceneTarget = true;  // the 3D view drawn off screen at a scale (gl_render_target.h)
  bool shadows = true;      // the sun's shadow map (gl_shadow_map.h)
  int shadowMapSize = 0;   // texels a side; 0: 2048 on desktop GL, 1024 on GL ES / WebGL
};

class GlRenderer : public Renderer {
 public:
  using SizeQuery = std::function<void(int& width, int& height)>;

  // --- Lifetime -------------------------------------------------------------------------------------
  // Builds the shaders and meshes in the current context; nullptr with `error` when the
  // context cannot (no GL 3.3, a shader that does not compile). `quality`, when given, is
  // applied first, so the lit and sky programs are built once, in the variant it asks.
  static std::unique_ptr<GlRenderer> create(SizeQuery screenSize, std::string& error,
                                            GlFeatureSwitches wanted = {},
                                            const GraphicsQuality* quality = nullptr);
  ~GlRenderer() override;
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;
  // "llvmpipe (LLVM 15...) | 4.5 (Core Profile) Mesa ..." for the log.
  std::string describe() const;
  // What this context ended up with after the fallbacks.
  const GlFeatureSwitches& features() const { return features_; }
  GlslDialect dialect() const { return dialect_; }
  // True when the window was made without a depth buffer and the 3D view cannot be drawn off
  // screen either: the window must be made again with depth (the full-resolution fallback).
  bool needsWindowDepth() const { return !sceneTarget_.windowDepth() && !sceneTarget_.available(); }
  // Whether the window's framebuffer has a depth buffer (the window's framebuffer is left bound).
  static bool windowHasDepth();

  // --- The frame ------------------------------------------------------------------------------------
  // Draws the screen camera that shows (camera_view.h screenCamera: the highest depth, the last
  // of equals) into the window's framebuffer; a dark clear when there is none. Screen cameras
  // fill the whole view and clear it, so the ones beneath it would only be drawn over.
  void renderScreen(const eng::Engine& engine);
  // The share of the window's size screen cameras draw at (gl_render_target.h), stretched over
  // the window before the UI is drawn; clamped to 0.25..1. sceneScale() is what frames use:
  // 1 where the context cannot draw off screen.
  void setSceneScale(float scale) { sceneTarget_.setScale(scale); }
  float sceneScale() const { return sceneTarget_.available() ? sceneTarget_.scale() : 1.0f; }
  // The size the last renderScreen drew the 3D view at.
  int sceneWidth() const { return sceneTarget_.width(); }
  int sceneHeight() const { return sceneTarget_.height(); }
  // Reads the window's back buffer into `tex` from its bottom-left corner, leaving the game's
  // active read target as it was.
  void readScreen(Texture& tex);
  // Draws a list gathered elsewhere into `target` (null: the screen), then copies a target's
  // pixels back as renderCamera does.
  void renderList(const RenderList& list, RenderTarget* target);
  // Draw calls, triangles and instances since the last renderScreen began (every camera of
  // the frame, into the screen and into targets).
  const FrameStats& frameStats() const { return stats_; }
  // Texels a side the shadow map holds now: one while shadows are off, 0 with no map.
  int shadowMapSide() const { return shadowMap_.storedSide(); }
  // Ground pieces (one chunk at one level) held on the GPU, over every ground drawn.
  int uploadedGroundPieces() const;
  // Whether far ground pieces take the far ground's cheaper program (on unless switched off,
  // and where it builds); off, the ground's own draws them all, as where it does not build.
  void setFarGround(bool on) { farGround_ = on; }
  // Whether batches take lit programs without the parts they do not need; off, every batch takes
  // its surface's program with every part, as where those do not build. Off by default: on a
  // software rasteriser they cut the frame by about a sixth, but each program it compiles holds
  // megabytes (a level's dozen of them lift a windowed session's peak by ~15 MB, past its budget).
  void setLeanLit(bool on) { leanLit_ = on; }
  // The UI backend's draws join the frame's figures.
  void addUiStats(int drawCalls, int64_t triangles);

  // --- Renderer ---------------------------------------------------------------------------------------
  int screenWidth() const override;
  int screenHeight() const override;
  std::shared_ptr<RenderTarget> createRenderTarget(int width, int height, int depthBits) override;
  void renderCamera(Camera& camera, RenderTarget* target) override;
  void setActiveTarget(RenderTarget* target) override { active_ = target; }
  void readPixels(int x, int y, int w, int h, Texture& tex, int dx, int dy) override;
  // Uploads `tex` (again, into the id it has when that id is this renderer's; else into a new
  // one of its own: an id another context or renderer made is never written or bound).
  void upload(Texture& tex) override;
  // Whether `tex`'s id is one this renderer made (and so names `tex` in its context).
  bool holdsTexture(const Texture& tex) const { return ownsGpuId(tex, textureOwner_) && textures_.count(tex.gpuId); }
  // Textures uploaded so far (a picture's pixels may have changed each time): the UI's still
  // layer is drawn again when it moves.
  uint64_t textureUploads() const { return textureUploads_; }
  // Each rebuilds the lit and sky programs in the variant asked (shader_source.h ShaderDetail;
  // shadows off: no shadow taps); one that does not build leaves them as they were, with one warning.
  void setLowDetail(bool on) override;
  void setShadowsEnabled(bool on) override;

 private:
  struct Mesh {
    unsigned vao = 0, vbo = 0, ebo = 0;
    int vertices = 0;  // drawn: the index count where the mesh is indexed
    bool indexed = false;
    unsigned indexType = 0;  // GL_UNSIGNED_SHORT where every vertex fits, else GL_UNSIGNED_INT
    glm::vec3 centre{0.0f};  // a ball round its positions, in the mesh's frame
    float radius = -1.0f;    // -1: not known (no positions)
  };
  // The pieces of one ground (terrain_chunks.h), each uploaded when it is first drawn.
  struct GroundMesh {
    std::vector<Mesh> pieces;
    std::shared_ptr<const TerrainChunks> chunks;
    uint64_t signature = 0;
  };
  using Framebuffer = GlFramebuffer;
  // Framebuffers of the targets this renderer made, shared with their deleters.
  struct Targets {
    std::map<const RenderTarget*, Framebuffer> byTarget;
  };
  struct LitProgram {
    unsigned id = 0;
    int viewProjection = -1, materialColor = -1, light = -1, ambient = -1, eye = -1, textured = -1,
        textureScale = -1, texture = -1, toneMap = -1, sunColor = -1, fillColor = -1, fogColor = -1,
        fogDensity = -1, wetness = -1, exposure = -1, spotCount = -1, spotPosition = -1, spotDirection = -1,
        spotColor = -1, emissive = -1, sunGlow = -1, fogLinear = -1, linearColour = -1;
    GlContactShadows contacts;       // the patches under the vehicles
    GlShadowMap::LitLookup shadow;   // the sun's map
    LitSurface surface = LitSurface::Plain;
    int groundSlot = -1;             // the ground material's uniforms in it (GlGroundMaterial)
  };
  struct SkyUniforms {
    int color = -1, mode = -1, inverseViewProjection = -1, eye = -1, zenith = -1, horizon = -1,
        sunDirection = -1, sunDisc = -1, cloudCover = -1, stars = -1;
  };

  explicit GlRenderer(SizeQuery screenSize);
  bool init(GlFeatureSwitches wanted, std::string& error);
  unsigned buildProgram(const char* vertexBody, const char* fragmentBody, std::string& error) const;
  // The lit programs for plain surfaces and the ground (or the unlit fallback for both) and
  // their uniforms; false with `error` when none builds. The textured one is made when first
  // needed (litFor).
  bool buildLitProgram(ShaderDetail detail, bool shadows, std::string& error);
  // One lit program in the variant built now, with `parts` (shader_source.h LitPart); 0 with
  // `why` when it does not build.
  unsigned buildLitVariant(LitSurface surface, std::string& why, int parts = kLitAllParts);
  // `groundTextures`: whether the ground's program may texture the ground (its first build: what
  // the context offers; a rebuild: what it did before).
  void findLitUniforms(LitSurface surface, bool groundTextures, int parts = kLitAllParts);
  // The program with every part, built with the variant (for the plain surface, the unlit
  // fallback where the lit shader does not build).
  LitProgram& fullLit(LitSurface surface) { return lits_[static_cast<int>(surface)][kLitAllParts]; }
  // The program for `surface` with only `parts`, built when first asked; the full one where
  // it does not build (asked once a variant) or the lit shader does not.
  const LitProgram& litProgram(LitSurface surface, int parts);
  // The parts batch `b` of `list` needs (lit_parts.h), the contact patches where one reaches
  // an instance of `mesh` (patchesReach: each instance's ball against contactReaches_).
  int litPartsFor(const RenderList& list, const RenderBatch& b, const Mesh& mesh) const;
  bool patchesReach(const RenderBatch& b, const Mesh& mesh) const;
  // Deletes the programs of fewer parts; they are built again as asked.
  void dropLeanLits();
  // The program that draws `m`: the ground's for a ground material the context can texture, the
  // textured one (built now if it is not yet) for a texture, else the plain one.
  LitSurface litFor(const Material& m);
  // The same for batch `b` of `list` in `m`: a far ground piece (terrain_chunks.h
  // farGroundPiece) takes the far ground's program where it is built.
  LitSurface litFor(const RenderList& list, const RenderBatch& b, const Material& m);
  // Puts `lit` in use with the list's view, lights, atmosphere and shadows.
  void useLit(const RenderList& list, const LitProgram& lit);
  void buildSkyProgram(ShaderDetail detail);
  // Builds again what the quality settings now ask for, if it is not what is built.
  void refreshVariants();
  void draw(const Camera& camera, unsigned framebuffer, int width, int height);
  void drawList(const RenderList& list, unsigned framebuffer);
  // The framebuffer that draws into `target`, made or resized as needed; nullptr when none can.
  const Framebuffer* framebufferFor(RenderTarget& target);
  // --- Passes (render_list.h) ---
  // Draws the list's casters into the shadow map; false (shadows off for the frame) when
  // shadows are switched off, unusable or not asked for.
  bool shadowPass(const RenderList& list);
  void opaquePass(const RenderList& list);
  void skyPass(const RenderList& list);
  void transparentPass(const RenderList& list);
  void particlePass(const RenderList& list);
  void drawBatches(const RenderList& list, const std::vector<RenderBatch>& batches);
  void useMaterial(const Material& m, const LitProgram& lit);
  // Every batch's instances of the list in one upload, each batch's run remembered by where it
  // starts: one buffer orphaned a list instead of one a batch (a browser's GL pays for each).
  void uploadListInstances(const RenderList& list);
  void drawBatch(const Mesh& mesh, const RenderBatch& batch);
  void bindInstanceAttributes(size_t firstInstance);

  static void fillMesh(Mesh& m, const void* vertices, size_t count);
  // The ground's compact vertices (packed_vertex.h): 16 bytes a vertex instead of 32.
  static void fillPackedMesh(Mesh& m, const PackedVertex* vertices, size_t count);
  // The same, each triangle three of `indices` into `vertices` (packed_vertex.h IndexedGround).
  static void fillIndexedMesh(Mesh& m, const IndexedGround& ground);
  static void freeMesh(Mesh& m);
  const Mesh& meshFor(const MeshKey& key);
  void dropGoneGround();
  const Framebuffer* framebufferOf(const RenderTarget* target) const;
  void copyBack(RenderTarget& target, unsigned framebuffer);
  // Reads a rectangle of the bound read framebuffer as RGBA and keeps RGB.
  static void readRgb(int x, int y, int w, int h, std::vector<uint8_t>& rgb);

  SizeQuery screenSize_;
  GlslDialect dialect_ = GlslDialect::Desktop330;
  GlFeatureSwitches features_;
  // By LitSurface and parts: the plain one with every part always holds a program (the unlit
  // fallback where the lit shader does not build); the others 0 until built, or where they
  // cannot be.
  LitProgram lits_[kLitSurfaceCount][kLitAllParts + 1];
  bool leanTried_[kLitSurfaceCount][kLitAllParts + 1] = {};  // asked for in the variant built now
  std::vector<ContactReach> contactReaches_;  // the list being drawn's patches' balls
  bool texturedTried_ = false;  // the textured program was asked for in the variant built now
  ShaderDetail litDetail_ = ShaderDetail::Normal, skyDetail_ = ShaderDetail::Normal;
  bool litShadows_ = true;  // the lit programs have the shadow taps
  bool farGround_ = true;   // far pieces may take the far ground's program
  bool leanLit_ = false;    // batches may take programs without the parts they do not need
  GlGroundMaterial groundMaterial_;  // the terrain's blended surfaces, in the ground's program
  GlParticles particles_;            // the particles pass
  GlSceneTarget sceneTarget_;        // the screen cameras' scaled picture
  GlShadowMap shadowMap_;            // the sun's shadow map
  bool shadowDrawn_ = false;         // the map holds this list's casters
  ShadowFit shadowFit_;              // and where it lies
  unsigned skyProgram_ = 0, skyVao_ = 0;
  SkyUniforms sky_;
  unsigned instanceBuffer_ = 0;
  size_t instanceCapacity_ = 0;  // instances the buffer holds
  std::unordered_map<const RenderBatch*, size_t> instanceRuns_;  // the list's batches: first instance
  Mesh meshes_[4];
  Mesh sceneryMeshes_[kSceneryMeshCount];
  std::map<std::pair<int, int>, Mesh> modelMeshes_;  // by model and part, uploaded on first use
  std::map<std::pair<uint32_t, uint32_t>, GroundMesh> ground_;  // by the ground component's handle
  std::shared_ptr<Targets> targets_ = std::make_shared<Targets>();
  Framebuffer scratch_;
  std::set<unsigned> textures_;                       // made by this renderer, deleted with it
  const uint32_t textureOwner_ = newGlTextureOwner();  // written beside the ids it makes
  uint64_t textureUploads_ = 0;
  RenderTarget* active_ = nullptr;
  int maxTargetSide_ = 4096;  // the GPU's limit, read at start-up
  FrameStats stats_;
};

}  // namespace platform
