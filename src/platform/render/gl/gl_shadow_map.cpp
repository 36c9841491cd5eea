// gl_shadow_map.cpp - making the depth map, drawing into it and binding it for the lit shader.
#include "platform/render/gl/gl_shadow_map.h"

#include <algorithm>
#include <glm/gtc/type_ptr.hpp>

#include "engine/log.h"
#include "platform/render/gl/gl_api.h"
#include "platform/render/shader_source.h"

namespace platform {
namespace {

// The lit program's units 0..4 hold its texture and the ground's; the map takes its own, as
// samplers of different kinds must never share one.
constexpr int kShadowUnit = 5;
// Against acne: the lookup moves this many texels off the surface towards the light (more on
// faces the light grazes), and compares this many metres nearer the light. Small enough that
// a wheel's shadow still touches the ground under it.
constexpr float kNormalOffsetTexels = 1.2f;
constexpr float kDepthBiasMetres = 0.04f;
// The unit offset is in steps of the 16-bit map: two steps of a 24-bit one, as first tuned.
constexpr float kSlopeOffset = 1.5f, kUnitOffset = 2.0f / 256.0f;

void warnUnusable(const std::string& why) {
  eng::warn("renderer: no sun shadows (" + why + "); the world is drawn without them");
}

}  // namespace

GlShadowMap::~GlShadowMap() { release(); }

void GlShadowMap::release() {
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (texture_) glDeleteTextures(1, &texture_);
  if (program_) glDeleteProgram(program_);
  fbo_ = texture_ = program_ = 0;
}

bool GlShadowMap::init(const LitLookup& lit, int size, bool wanted, const Build& build, bool storeNow) {
  release();
  GLint units = 0, maxSize = 0;
  glGetIntegerv(GL_MAX_TEXTURE_IMAGE_UNITS, &units);
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
  if (!wanted) {
    warnUnusable("switched off for this context");
    return false;
  }
  if (storeNow && (lit.sampler < 0 || lit.shadowed < 0)) {
    warnUnusable("the lit shader has no shadow lookup on this GPU");
    return false;
  }
  if (units <= kShadowUnit) {
    warnUnusable("the GPU offers " + std::to_string(units) + " texture units");
    return false;
  }
  if (size < 16 || size > maxSize) {
    warnUnusable("a map of " + std::to_string(size) + " texels a side is beyond the GPU's " +
                 std::to_string(maxSize));
    return false;
  }
  std::string why;
  program_ = build(kShadowDepthVertexBody, kShadowDepthFragmentBody, why);
  if (!program_) {
    warnUnusable("the depth shader does not build: " + why);
    return false;
  }
  depthMatrix_ = glGetUniformLocation(program_, "uLightViewProjection");
  while (glGetError() != GL_NO_ERROR) {
  }
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  // 16 bits: the light's box is a few hundred metres deep, so a step is a few millimetres,
  // far below the depth bias; half the memory of a 24-bit map (stored in 32).
  const int side = storeNow ? size : 1;
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, side, side, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, nullptr);
  // Linear filtering of a compared depth texture gives each tap a 2 x 2 blend for free.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glBindTexture(GL_TEXTURE_2D, 0);
  glGenFramebuffers(1, &fbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
  const GLenum none = GL_NONE;
  glDrawBuffers(1, &none);  // depth only: no colour buffer to complete
  glReadBuffer(GL_NONE);
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  const GLenum error = glGetError();
  if (status != GL_FRAMEBUFFER_COMPLETE || error != GL_NO_ERROR) {
    release();
    warnUnusable(status != GL_FRAMEBUFFER_COMPLETE ? "its depth framebuffer is incomplete, status " + std::to_string(status)
                                                   : "making its depth texture failed with GL error " + std::to_string(error));
    return false;
  }
  size_ = side_ = size;
  stored_ = storeNow;
  return true;
}

void GlShadowMap::setSide(int side) {
  side = std::clamp(side, 16, std::max(size_, 16));
  if (!usable() || side == side_) return;
  side_ = side;
  if (!stored_) return;  // made at this side when stored again
  glBindTexture(GL_TEXTURE_2D, texture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, side_, side_, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, nullptr);
  glBindTexture(GL_TEXTURE_2D, 0);
}

void GlShadowMap::setStored(bool full) {
  if (!usable() || full == stored_) return;
  const int side = full ? side_ : 1;
  glBindTexture(GL_TEXTURE_2D, texture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, side, side, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, nullptr);
  glBindTexture(GL_TEXTURE_2D, 0);
  stored_ = full;
}

GlShadowMap::LitLookup GlShadowMap::attachLitProgram(unsigned litProgram) {
  LitLookup l;
  l.shadowed = glGetUniformLocation(litProgram, "uShadowed");
  l.sampler = glGetUniformLocation(litProgram, "uShadowMap");
  l.matrix = glGetUniformLocation(litProgram, "uShadowMatrix");
  l.offset = glGetUniformLocation(litProgram, "uShadowOffset");
  l.strength = glGetUniformLocation(litProgram, "uShadowStrength");
  l.softness = glGetUniformLocation(litProgram, "uShadowSoftness");
  l.texel = glGetUniformLocation(litProgram, "uShadowTexel");
  l.fade = glGetUniformLocation(litProgram, "uShadowFade");
  GLint units = 0;
  glGetIntegerv(GL_MAX_TEXTURE_IMAGE_UNITS, &units);
  if (units > kShadowUnit && l.sampler >= 0) {
    glUseProgram(litProgram);
    glUniform1i(l.sampler, kShadowUnit);
    glUniform1i(l.shadowed, 0);
    glUseProgram(0);
  }
  return l;
}

void GlShadowMap::beginDepthPass(const ShadowFit& fit) {
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glViewport(0, 0, side_, side_);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(kSlopeOffset, kUnitOffset);
  glUseProgram(program_);
  glUniformMatrix4fv(depthMatrix_, 1, GL_FALSE, glm::value_ptr(fit.viewProjection));
}

void GlShadowMap::endDepthPass() {
  glDisable(GL_POLYGON_OFFSET_FILL);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlShadowMap::bindForLighting(const LitLookup& lit, const ShadowRequest* request, const ShadowFit& fit) const {
  if (lit.shadowed < 0) return;
  if (!request || !usable()) {
    glUniform1i(lit.shadowed, 0);
    return;
  }
  // Clip space to the map's texture space, compared a little nearer the light.
  const float depth = fit.farZ - fit.nearZ;
  glm::mat4 toTexture(0.5f);
  toTexture[3] = glm::vec4(0.5f, 0.5f, 0.5f - kDepthBiasMetres / depth, 1.0f);
  const glm::mat4 matrix = toTexture * fit.viewProjection;
  glActiveTexture(GL_TEXTURE0 + kShadowUnit);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glActiveTexture(GL_TEXTURE0);
  glUniform1i(lit.shadowed, 1);
  glUniformMatrix4fv(lit.matrix, 1, GL_FALSE, glm::value_ptr(matrix));
  glUniform1f(lit.offset, fit.texel * kNormalOffsetTexels);
  glUniform1f(lit.strength, request->strength);
  glUniform1f(lit.softness, request->softness);
  glUniform1f(lit.texel, 1.0f / static_cast<float>(side_));
  glUniform1f(lit.fade, request->distance);
}

}  // namespace platform
