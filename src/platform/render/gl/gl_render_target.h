// gl_render_target.h - the off-screen picture the 3D view is drawn into at a fraction of the
// window's size, then stretched over the window with a linear filter.
//
// Drawing the world at a lower resolution is what keeps a weak GPU's frame in budget: much of
// its cost is per pixel. The UI is drawn afterwards straight into the window at full
// resolution, so text and edges stay sharp. A scale of 1 draws straight into the window as
// before. A context where the framebuffer cannot be made, or whose window is multisampled (the
// stretch cannot write into it), logs one warning and draws at full size from then on.
// A window made without a depth buffer (the scene target's own is the one the 3D view needs)
// is never drawn into directly: at a scale of 1 the view is drawn off screen at full size
// and copied over.
// Stretched to exactly twice its size (a 1280 x 720 window at a scale of 0.5), the low-detail
// tier copies each pixel to a 2 x 2 block instead of filtering: a software rasteriser pays
// about twice as much for a bilinear tap as for a nearest one over every pixel of the window,
// and at twice the size the two differ only along the picture's edges.
// Everything here runs on the thread that owns the GL context, which must be current.
#pragma once
#include "platform/render/gl/gl_framebuffer.h"

namespace platform {

class GlSceneTarget {
 public:
  GlSceneTarget() = default;
  ~GlSceneTarget();
  GlSceneTarget(const GlSceneTarget&) = delete;
  GlSceneTarget& operator=(const GlSceneTarget&) = delete;

  // --- Scale ----------------------------------------------------------------------------------------
  // The share of the window's width and height the 3D view is drawn at, clamped to
  // kMinScale..1 (not finite: 1).
  static constexpr float kMinScale = 0.25f;
  void setScale(float scale);
  float scale() const { return scale_; }
  // False once the context has shown it cannot draw off screen; the view is then full size.
  bool available() const { return available_; }
  void disable(const char* why);
  // Whether the window's own framebuffer has depth to draw the 3D view in (it has until told).
  void setWindowDepth(bool has) { windowDepth_ = has; }
  bool windowDepth() const { return windowDepth_; }
  // Makes (and frees) a small off-screen target and checks the window is not multisampled:
  // false, with the scene target disabled and its one warning, where the context cannot.
  bool check();

  // --- The frame ------------------------------------------------------------------------------------
  // The framebuffer the 3D view of a `screenW` x `screenH` window draws into, with its size in
  // `w` x `h`: the off-screen one at the scale, or 0 (the window) at full size. `fullSize`
  // draws at a scale of 1 whatever the scale is.
  unsigned begin(int screenW, int screenH, int& w, int& h, bool fullSize = false);
  // Stretches what begin's framebuffer holds over the window (nothing when it was the window):
  // filtered, or with `doublePixels` and a stretch of exactly twice the size, pixel for 2 x 2
  // block (stretchDoublesPixels).
  void finish(int screenW, int screenH, bool doublePixels = false);
  // The size the view was last drawn at.
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  bool make(int w, int h);
  bool makeDoublingProgram();  // false (and a warning, once) where it cannot be built
  void drawDoubled(int screenW, int screenH);
  bool checkWindow();  // once: false (and disabled) for a multisampled window
  void release();

  float scale_ = 1.0f;
  bool available_ = true;
  bool drawnOffScreen_ = false;
  bool windowChecked_ = false;
  bool windowDepth_ = true;
  GlFramebuffer target_;  // the off-screen picture at the scale, while there is one
  unsigned doublingProgram_ = 0, doublingVertexArray_ = 0;
  bool doublingFailed_ = false;
  int width_ = 0, height_ = 0;
};

// Whether a `sceneW` x `sceneH` picture stretched over a `screenW` x `screenH` window is
// exactly twice its size each way, where a copy of each pixel to a 2 x 2 block lands texel
// centre on block centre.
bool stretchDoublesPixels(int sceneW, int sceneH, int screenW, int screenH);

}  // namespace platform
