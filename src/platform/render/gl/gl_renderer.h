// gl_renderer.h - the OpenGL 3.3 renderer: flat-shaded shapes seen by the scene's cameras.
//
// Draws the scene's shapes (scene_shapes.h) and ground (terrain_shapes.h) for one camera at a time, into the screen or into
// a render target (a framebuffer with a colour texture and a depth buffer). After a render
// into a target its pixels are also copied into RenderTarget::color, so code that reads the
// target without the renderer sees the same picture as readPixels. Targets made elsewhere
// (not by createRenderTarget) are drawn through a scratch framebuffer of their size.
// Everything here runs on the thread that owns the GL context, which must be current.
#pragma once
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <map>
#include <tuple>
#include <memory>
#include <set>
#include <string>

#include "platform/render/renderer.h"

namespace eng {
class Engine;
struct Color;
}  // namespace eng

namespace platform {

struct TerrainInstance;

class GlRenderer : public Renderer {
 public:
  using SizeQuery = std::function<void(int& width, int& height)>;

  // --- Lifetime -------------------------------------------------------------------------------------
  // Builds the shaders and meshes in the current context; nullptr with `error` when the
  // context cannot (no GL 3.3, a shader that does not compile).
  static std::unique_ptr<GlRenderer> create(SizeQuery screenSize, std::string& error);
  ~GlRenderer() override;
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;
  // "llvmpipe (LLVM 15...) | 4.5 (Core Profile) Mesa ..." for the log.
  std::string describe() const;

  // --- The frame ------------------------------------------------------------------------------------
  // Draws every active screen camera (no target texture) in depth order into the window's
  // framebuffer; a dark clear when there is none.
  void renderScreen(const eng::Engine& engine);
  // Reads the window's back buffer into `tex` from its bottom-left corner, leaving the game's
  // active read target as it was.
  void readScreen(Texture& tex);

  // --- Renderer ---------------------------------------------------------------------------------------
  int screenWidth() const override;
  int screenHeight() const override;
  std::shared_ptr<RenderTarget> createRenderTarget(int width, int height, int depthBits) override;
  void renderCamera(Camera& camera, RenderTarget* target) override;
  void setActiveTarget(RenderTarget* target) override { active_ = target; }
  void readPixels(int x, int y, int w, int h, Texture& tex, int dx, int dy) override;
  void upload(Texture& tex) override;

 private:
  struct Mesh {
    unsigned vao = 0, vbo = 0;
    int vertices = 0;
  };
  struct GroundMesh {
    Mesh mesh;
    uint64_t signature = 0;
  };
  struct Framebuffer {
    unsigned fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0;
  };
  // Framebuffers of the targets this renderer made, shared with their deleters.
  struct Targets {
    std::map<const RenderTarget*, Framebuffer> byTarget;
  };

  explicit GlRenderer(SizeQuery screenSize);
  bool init(std::string& error);
  void draw(const Camera& camera, unsigned framebuffer, int width, int height);
  static void fillMesh(Mesh& m, const void* vertices, size_t count);
  static void freeMesh(Mesh& m);
  const Mesh& groundMesh(const TerrainInstance& t);
  void dropGoneGround();
  void drawMesh(const Mesh& m, const glm::mat4& viewProjection, const glm::mat4& model, const glm::mat3& normal,
                const eng::Color& color);
  static bool makeFramebuffer(int width, int height, Framebuffer& fb);
  static void freeFramebuffer(Framebuffer& fb);
  const Framebuffer* framebufferOf(const RenderTarget* target) const;
  void copyBack(RenderTarget& target, unsigned framebuffer);

  SizeQuery screenSize_;
  unsigned program_ = 0;
  int uMvp_ = -1, uModel_ = -1, uNormal_ = -1, uColor_ = -1, uLight_ = -1, uEye_ = -1;
  Mesh meshes_[4];
  std::map<std::tuple<uint32_t, uint32_t, int>, GroundMesh> ground_;  // by TerrainCollider handle and surface
  std::shared_ptr<Targets> targets_ = std::make_shared<Targets>();
  Framebuffer scratch_;
  std::set<unsigned> textures_;
  RenderTarget* active_ = nullptr;
  int maxTargetSide_ = 4096;  // the GPU's limit, read at start-up
};

}  // namespace platform
