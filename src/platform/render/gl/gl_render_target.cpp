// gl_render_target.cpp - the scaled 3D view's framebuffer and its stretch over the window.
#include "platform/render/gl/gl_render_target.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/log.h"
#include <chrono>
#include <cstdlib>
#include "platform/render/gl/gl_api.h"
#include "platform/render/gl/gl_framebuffer.h"
#include "platform/render/gl/gl_program.h"

namespace platform {
namespace {

// The window covered by one strip of four corners, each pixel reading the view's texel under
// its centre. The texture is nearest-filtered, so the tap is a bare fetch.
const char* const kDoublingVertexBody = R"(
out vec2 vUv;
void main() {
  vec2 corner = vec2(float(gl_VertexID & 1), float((gl_VertexID >> 1) & 1));
  vUv = corner;
  gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";
const char* const kDoublingFragmentBody = R"(
uniform sampler2D uView;
in vec2 vUv;
out vec4 fragColor;
void main() { fragColor = texture(uView, vUv); }
)";

}  // namespace

bool stretchDoublesPixels(int sceneW, int sceneH, int screenW, int screenH) {
  return sceneW > 0 && sceneH > 0 && screenW == 2 * sceneW && screenH == 2 * sceneH;
}

GlSceneTarget::~GlSceneTarget() {
  release();
  if (doublingProgram_) glDeleteProgram(doublingProgram_);
  if (doublingVertexArray_) glDeleteVertexArrays(1, &doublingVertexArray_);
}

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
  // Only the doubling draw samples the texture (the blit filters by its own argument).
  glBindTexture(GL_TEXTURE_2D, target_.color);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, 0);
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

void GlSceneTarget::finish(int screenW, int screenH, bool doublePixels) {
  if (!drawnOffScreen_) return;
  glDisable(GL_SCISSOR_TEST);
  if (doublePixels && stretchDoublesPixels(width_, height_, screenW, screenH) && makeDoublingProgram()) {
    drawDoubled(screenW, screenH);
  } else {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target_.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, screenW, screenH, GL_COLOR_BUFFER_BIT, GL_LINEAR);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // The window's depth still holds the last frame's; the UI drawn next does not test it, but
  // a clear keeps whatever draws later from seeing stale depth.
  if (windowDepth_) glClear(GL_DEPTH_BUFFER_BIT);
}

// --- The doubled stretch ----------------------------------------------------------------------------

bool GlSceneTarget::makeDoublingProgram() {
  if (doublingProgram_) return true;
  if (doublingFailed_) return false;
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  std::string error;
  doublingProgram_ = buildGlProgram(dialectForVersionString(version ? version : ""), kDoublingVertexBody,
                                    kDoublingFragmentBody, error);
  if (!doublingProgram_) {
    doublingFailed_ = true;
    eng::warn("renderer: the 3D view's doubled stretch cannot be built (" + error + "); it is filtered instead");
    return false;
  }
  glUseProgram(doublingProgram_);
  glUniform1i(glGetUniformLocation(doublingProgram_, "uView"), 0);
  glUseProgram(0);
  glGenVertexArrays(1, &doublingVertexArray_);
  return true;
}

// Leaves blending and the depth test off, no program, vertex array or texture bound: the
// state the renderer's passes and the UI start from.
void GlSceneTarget::drawDoubled(int screenW, int screenH) {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, screenW, screenH);
  glDisable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glUseProgram(doublingProgram_);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, target_.color);
  glBindVertexArray(doublingVertexArray_);
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  glBindVertexArray(0);
  glBindTexture(GL_TEXTURE_2D, 0);
  glUseProgram(0);
}

}  // namespace platform
