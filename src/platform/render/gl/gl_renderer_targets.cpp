// gl_renderer_targets.cpp - the GL renderer's framebuffers: render targets a camera draws into
// (a colour texture and, when asked, a depth buffer), made, looked up and freed.
#include <algorithm>
#include <memory>

#include "engine/log.h"
#include "platform/render/gl/gl_api.h"
#include "platform/render/gl/gl_framebuffer.h"
#include "platform/render/gl/gl_renderer.h"

namespace platform {

// --- Framebuffers ----------------------------------------------------------------------------------

std::shared_ptr<RenderTarget> GlRenderer::createRenderTarget(int width, int height, int depthBits) {
  std::weak_ptr<Targets> registry = targets_;
  std::shared_ptr<RenderTarget> rt(new RenderTarget, [registry](RenderTarget* t) {
    // The renderer frees what is left when it goes first; otherwise free this one now.
    if (auto targets = registry.lock()) {
      auto it = targets->byTarget.find(t);
      if (it != targets->byTarget.end()) {
        freeGlFramebuffer(it->second);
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
  if (!makeGlFramebuffer(rt->width, rt->height, fb)) {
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
