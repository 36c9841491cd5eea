// renderer.h - what cameras and captures ask of the renderer.
//
// The null renderer (headless) "renders" a camera by filling the target with the camera's
// background colour, so captures have real pixels of the right size; the GL renderer draws the
// scene.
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
  // Sun shadows on or off (a quality setting); off skips the shadow pass altogether. A
  // renderer that draws no shadows ignores it.
  virtual void setShadowsEnabled(bool enabled) { (void)enabled; }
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
