// renderer.h - what cameras and captures ask of the renderer.
//
// The null renderer (headless) "renders" a camera by filling the target with the camera's
// background colour, so captures have real pixels of the right size; the GL renderer draws the
// scene.
// The quality calls (shadows, scenery distance, the lowest 3D scale, low detail) are safe at any time on any
// renderer: they store what the player's graphics settings ask, clamped, and the passes that
// use them read the getters. They change no frame of a headless run.
#pragma once
#include <memory>

#include "platform/render/render_types.h"

namespace platform {

class Camera;

class Renderer {
 public:
  virtual ~Renderer() = default;
  virtual int screenWidth() const = 0;
  virtual int screenHeight() const = 0;
  virtual std::shared_ptr<RenderTarget> createRenderTarget(int width, int height, int depthBits) = 0;
  virtual void renderCamera(Camera& camera, RenderTarget* target) = 0;
  // Read source for readPixels: a render target, or null for the screen.
  virtual void setActiveTarget(RenderTarget* target) = 0;
  // Copies the rectangle (x, y, w, h) of the active target into `tex` at (dx, dy).
  virtual void readPixels(int x, int y, int w, int h, Texture& tex, int dx, int dy) = 0;
  virtual void upload(Texture& tex) = 0;

  // --- Quality (graphics_quality.h) -----------------------------------------------------------------
  static constexpr float kMinSceneryDistance = 50.0f;   // metres
  static constexpr float kMaxSceneryDistance = 1000.0f;  // the cameras' far clip: all of it
  static constexpr float kMinSceneScale = 0.25f;
  // Whether the sun casts shadows.
  virtual void setShadowsEnabled(bool on) { shadows_ = on; }
  bool shadowsEnabled() const { return shadows_; }
  // How far from the eye scenery is drawn, clamped to the range above (not finite: the most).
  virtual void setSceneryDistance(float metres);
  float sceneryDistance() const { return sceneryDistance_; }
  // The lowest share of the window's size the 3D view may drop to when frames run long,
  // clamped to kMinSceneScale..1 (not finite: 1, always full resolution).
  virtual void setMinimumSceneScale(float scale);
  float minimumSceneScale() const { return minimumSceneScale_; }
  // The weak GPU's shading: the cheaper shader variants (shader_source.h ShaderDetail::Low), the
  // ground's pictures read from one mip level, and its coarser levels of detail nearer
  // (terrain_chunks.h kLowDetailGroundReach).
  virtual void setLowDetail(bool on) { lowDetail_ = on; }
  bool lowDetail() const { return lowDetail_; }

 private:
  bool lowDetail_ = false;
  bool shadows_ = true;
  float sceneryDistance_ = kMaxSceneryDistance;
  float minimumSceneScale_ = 0.5f;
};

class NullRenderer : public Renderer {
 public:
  NullRenderer(int width, int height) : width_(width), height_(height) {}
  int screenWidth() const override { return width_; }
  int screenHeight() const override { return height_; }
  void setScreenSize(int w, int h) {
    width_ = w;
    height_ = h;
  }
  std::shared_ptr<RenderTarget> createRenderTarget(int width, int height, int depthBits) override;
  void renderCamera(Camera& camera, RenderTarget* target) override;
  void setActiveTarget(RenderTarget* target) override { active_ = target; }
  void readPixels(int x, int y, int w, int h, Texture& tex, int dx, int dy) override;
  void upload(Texture&) override {}

 private:
  int width_, height_;
  RenderTarget* active_ = nullptr;
};

}  // namespace platform
