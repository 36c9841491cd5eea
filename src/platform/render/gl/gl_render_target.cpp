// gl_render_target.cpp - the scaled 3D view's framebuffer and its stretch over the window.
#include "platform/render/gl/gl_render_target.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/log.h"
#include "platform/render/gl/gl_api.h"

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

void GlSceneTarget::release() {
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (depth_) glDeleteRenderbuffers(1, &depth_);
  if (color_) glDeleteTextures(1, &color_);
  fbo_ = color_ = depth_ = 0;
}

bool GlSceneTarget::make(int w, int h) {
  release();
  while (glGetError() != GL_NO_ERROR) {
  }
  glGenTextures(1, &color_);
  glBindTexture(GL_TEXTURE_2D, color_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, 0);
  glGenRenderbuffers(1, &depth_);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  glGenFramebuffers(1, &fbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!complete || glGetError() != GL_NO_ERROR) {
    disable("its framebuffer is incomplete");
    return false;
  }
  width_ = w, height_ = h;
  return true;
}

unsigned GlSceneTarget::begin(int screenW, int screenH, int& w, int& h) {
  drawnOffScreen_ = false;
  w = screenW, h = screenH;
  if (!available_ || scale_ >= 1.0f || screenW <= 0 || screenH <= 0) {
    width_ = w, height_ = h;
    return 0;
  }
  if (!windowChecked_) {
    // A multisampled window (a browser canvas asked for antialiasing) cannot be blitted into.
    windowChecked_ = true;
    GLint samples = 0;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glGetIntegerv(GL_SAMPLE_BUFFERS, &samples);
    if (samples > 0) {
      disable("the window's framebuffer is multisampled");
      width_ = w, height_ = h;
      return 0;
    }
  }
  const int sw = std::max(1, static_cast<int>(std::lround(screenW * scale_)));
  const int sh = std::max(1, static_cast<int>(std::lround(screenH * scale_)));
  if ((!fbo_ || sw != width_ || sh != height_) && !make(sw, sh)) {
    width_ = w, height_ = h;
    return 0;
  }
  drawnOffScreen_ = true;
  w = sw, h = sh;
  return fbo_;
}

void GlSceneTarget::finish(int screenW, int screenH) {
  if (!drawnOffScreen_) return;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glDisable(GL_SCISSOR_TEST);
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, screenW, screenH, GL_COLOR_BUFFER_BIT, GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // The window's depth still holds the last frame's; the UI drawn next does not test it, but
  // a clear keeps whatever draws later from seeing stale depth.
  glClear(GL_DEPTH_BUFFER_BIT);
}

}  // namespace platform
