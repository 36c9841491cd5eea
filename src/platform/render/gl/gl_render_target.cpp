// gl_render_target.cpp - the scaled 3D view's framebuffer and its stretch over the window.
#include "platform/render/gl/gl_render_target.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/log.h"
#include "platform/render/gl/gl_api.h"
#include "platform/render/gl/gl_framebuffer.h"

namespace platform {

GlSceneTarget::~GlSceneTarget() { release(); }

void GlSceneTarget::setScale(float scale) {
  scale_ = std::isfinite(scale) ? std::clamp(scale, kMinScale, 1.0f) : 1.0f;
}

void GlSceneTarget::disable(const char* why) {
  if (available_)
    eng::warn(std::string("renderer: the 3D view cannot be drawn off screen (") + why +
              "); it is drawn at full resolution");
  available_ = false;
  release();
}

void GlSceneTarget::release() { freeGlFramebuffer(target_); }

bool GlSceneTarget::make(int w, int h) {
  release();
  while (glGetError() != GL_NO_ERROR) {
  }
  if (!makeGlFramebuffer(w, h, target_) || glGetError() != GL_NO_ERROR) {
    disable("its framebuffer is incomplete");
    return false;
  }
  width_ = w, height_ = h;
  return true;
}

bool GlSceneTarget::checkWindow() {
  if (windowChecked_) return available_;
  // A multisampled window (a browser canvas asked for antialiasing) cannot be blitted into.
  windowChecked_ = true;
  GLint samples = 0;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glGetIntegerv(GL_SAMPLE_BUFFERS, &samples);
  if (samples > 0) disable("the window's framebuffer is multisampled");
  return available_;
}

bool GlSceneTarget::check() {
  if (!available_ || !checkWindow()) return false;
  constexpr int kProbeSide = 16;
  if (!make(kProbeSide, kProbeSide)) return false;
  release();
  width_ = height_ = 0;
  return true;
}

unsigned GlSceneTarget::begin(int screenW, int screenH, int& w, int& h, bool fullSize) {
  drawnOffScreen_ = false;
  w = screenW, h = screenH;
  const float scale = fullSize ? 1.0f : scale_;
  if (!available_ || (scale >= 1.0f && windowDepth_) || screenW <= 0 || screenH <= 0 || !checkWindow()) {
    width_ = w, height_ = h;
    return 0;
  }
  const int sw = std::max(1, static_cast<int>(std::lround(screenW * scale)));
  const int sh = std::max(1, static_cast<int>(std::lround(screenH * scale)));
  if ((!target_.fbo || sw != width_ || sh != height_) && !make(sw, sh)) {
    width_ = w, height_ = h;
    return 0;
  }
  drawnOffScreen_ = true;
  w = sw, h = sh;
  return target_.fbo;
}

void GlSceneTarget::finish(int screenW, int screenH) {
  if (!drawnOffScreen_) return;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, target_.fbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glDisable(GL_SCISSOR_TEST);
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, screenW, screenH, GL_COLOR_BUFFER_BIT, GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // The window's depth still holds the last frame's; the UI drawn next does not test it, but
  // a clear keeps whatever draws later from seeing stale depth.
  if (windowDepth_) glClear(GL_DEPTH_BUFFER_BIT);
}

}  // namespace platform
