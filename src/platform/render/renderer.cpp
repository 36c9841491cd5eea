// renderer.cpp - the camera component and the null renderer.
#include "platform/render/renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/object.h"
#include "engine/registry.h"
#include "engine/trace.h"
#include "platform/render/camera.h"
#include "platform/services.h"

namespace platform {

void Camera::Render() {
  eng::trace().event("cameraRender", {{"path", object().path()}, {"toTarget", target_ != nullptr}});
  renderer().renderCamera(*this, target_.get());
}

void Renderer::setSceneryDistance(float metres) {
  sceneryDistance_ = std::isfinite(metres) ? std::clamp(metres, kMinSceneryDistance, kMaxSceneryDistance)
                                           : kMaxSceneryDistance;
}

void Renderer::setMinimumSceneScale(float scale) {
  minimumSceneScale_ = std::isfinite(scale) ? std::clamp(scale, kMinSceneScale, 1.0f) : 1.0f;
}

std::shared_ptr<RenderTarget> NullRenderer::createRenderTarget(int width, int height, int depthBits) {
  auto rt = std::make_shared<RenderTarget>();
  rt->width = std::max(0, width);
  rt->height = std::max(0, height);
  rt->depthBits = depthBits;
  rt->color.assign(static_cast<size_t>(rt->width) * rt->height * 3, 0);
  return rt;
}

void NullRenderer::renderCamera(Camera& camera, RenderTarget* target) {
  if (!target) return;
  auto to8 = [](float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  const uint8_t rgb[3] = {to8(camera.background.r), to8(camera.background.g), to8(camera.background.b)};
  for (size_t i = 0; i + 2 < target->color.size(); i += 3) std::copy(rgb, rgb + 3, target->color.begin() + i);
}

void NullRenderer::readPixels(int x, int y, int w, int h, Texture& tex, int dx, int dy) {
  if (!active_) return;  // the headless screen has no pixels to read
  // The columns that lie on both the screen and the texture, worked out once for every row.
  const int c0 = std::max({0, -x, -dx});
  const int c1 = std::min({w, active_->width - x, tex.width - dx});
  if (c1 <= c0) return;
  const size_t span = static_cast<size_t>(c1 - c0);
  for (int row = 0; row < h; ++row) {
    int sy = y + row, ty = dy + row;
    if (sy < 0 || sy >= active_->height || ty < 0 || ty >= tex.height) continue;
    const uint8_t* src = &active_->color[(static_cast<size_t>(sy) * active_->width + (x + c0)) * 3];
    uint8_t* dst = &tex.pixels[(static_cast<size_t>(ty) * tex.width + (dx + c0)) * tex.channels()];
    if (tex.channels() == 3) {
      std::copy(src, src + span * 3, dst);
      continue;
    }
    const size_t step = static_cast<size_t>(tex.channels());
    for (size_t i = 0; i < span; ++i, src += 3, dst += step) {
      std::copy(src, src + 3, dst);
      if (step == 4) dst[3] = 255;
    }
  }
}

}  // namespace platform

using platform::Camera;

OFFROAD_COMPONENT(Camera) {
  t.field("fieldOfView", &Camera::fieldOfView);
  t.field("nearClip", &Camera::nearClip);
  t.field("farClip", &Camera::farClip);
  t.field("background", &Camera::background);
  t.field("depth", &Camera::depth);
}

namespace platform {

// The service table's renderer: the installed one, else one that draws nothing.
Renderer& renderer() {
  static NullRenderer fallback(1280, 720);
  return services().renderer ? *services().renderer : fallback;
}

}  // namespace platform
