// gl_renderer_targets.cpp - the GL renderer's framebuffers: render targets a camera draws into
// (a colour texture and, when asked, a depth buffer), made, looked up and freed.
#include <algorithm>
#include <memory>

#include "engine/log.h"
#include "platform/render/gl/gl_api.h"
#include "platform/render/gl/gl_renderer.h"

namespace platform {

// --- Framebuffers ----------------------------------------------------------------------------------

bool GlRenderer::makeFramebuffer(int width, int height, Framebuffer& fb) {
  fb.width = width;
  fb.height = height;
  glGenTextures(1, &fb.color);
  glBindTexture(GL_TEXTURE_2D, fb.color);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glBindTexture(GL_TEXTURE_2D, 0);
  glGenRenderbuffers(1, &fb.depth);
  glBindRenderbuffer(GL_RENDERBUFFER, fb.depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  glGenFramebuffers(1, &fb.fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, fb.fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, fb.color, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, fb.depth);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!complete) freeFramebuffer(fb);
  return complete;
}

void GlRenderer::freeFramebuffer(Framebuffer& fb) {
  if (fb.fbo) glDeleteFramebuffers(1, &fb.fbo);
  if (fb.depth) glDeleteRenderbuffers(1, &fb.depth);
  if (fb.color) glDeleteTextures(1, &fb.color);
  fb = Framebuffer{};
}

std::shared_ptr<RenderTarget> GlRenderer::createRenderTarget(int width, int height, int depthBits) {
  std::weak_ptr<Targets> registry = targets_;
  std::shared_ptr<RenderTarget> rt(new RenderTarget, [registry](RenderTarget* t) {
    // The renderer frees what is left when it goes first; otherwise free this one now.
    if (auto targets = registry.lock()) {
      auto it = targets->byTarget.find(t);
      if (it != targets->byTarget.end()) {
        freeFramebuffer(it->second);
        targets->byTarget.erase(it);
      }
    }
    delete t;
  });
  rt->depthBits = depthBits;
  if (width > maxTargetSide_ || height > maxTargetSide_) {
    eng::warn("render target of " + std::to_string(width) + "x" + std::to_string(height) + " is beyond the GPU's " +
              std::to_string(maxTargetSide_) + " pixels a side; cameras render nothing into it");
    return rt;
  }
  rt->width = std::max(0, width);
  rt->height = std::max(0, height);
  rt->color.assign(static_cast<size_t>(rt->width) * rt->height * 3, 0);
  if (rt->width == 0 || rt->height == 0) {
    eng::warn("render target of " + std::to_string(width) + "x" + std::to_string(height) +
              " has no pixels; cameras render nothing into it");
    return rt;
  }
  Framebuffer fb;
  if (!makeFramebuffer(rt->width, rt->height, fb)) {
    eng::warn("render target of " + std::to_string(width) + "x" + std::to_string(height) +
              " cannot be made on this GPU; it keeps a blank picture");
    return rt;
  }
  rt->gpuId = fb.fbo;
  targets_->byTarget[rt.get()] = fb;
  return rt;
}

const GlRenderer::Framebuffer* GlRenderer::framebufferOf(const RenderTarget* target) const {
  auto it = targets_->byTarget.find(target);
  return it == targets_->byTarget.end() ? nullptr : &it->second;
}

}  // namespace platform
