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

// Passes null when the camera has no target of its own, which NullRenderer::renderCamera answers
// by drawing nothing.
void Camera::Render() {
  eng::trace().event("cameraRender", {{"path", object().path()}, {"toTarget", target_ != nullptr}});
  renderer().renderCamera(*this, target_.get());
}

void Renderer::setSceneryDistance(float metres) {
  // The finite test comes first because clamp would let NaN through; 20 becomes 50, while NaN and
  // either infinity give 1000.
  sceneryDistance_ = std::isfinite(metres) ? std::clamp(metres, kMinSceneryDistance, kMaxSceneryDistance)
                                           : kMaxSceneryDistance;
}

std::shared_ptr<RenderTarget> NullRenderer::createRenderTarget(int width, int height, int depthBits) {
  auto rt = std::make_shared<RenderTarget>();
  // Negative sizes become 0, which leaves the colour buffer empty, so filling and reading the
  // target touch no bytes.
  rt->width = std::max(0, width);
  rt->height = std::max(0, height);
  rt->depthBits = depthBits;
  rt->color.assign(static_cast<size_t>(rt->width) * rt->height * 3, 0);
  return rt;
}

void NullRenderer::renderCamera(Camera& camera, RenderTarget* target) {
  if (!target) return;
  // Adding 0.5 rounds to nearest instead of truncating: 0.5 gives 127.5, then 128.
  auto to8 = [](float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  const uint8_t rgb[3] = {to8(camera.background.r), to8(camera.background.g), to8(camera.background.b)};
  for (size_t i = 0; i + 2 < target->color.size(); i += 3) std::copy(rgb, rgb + 3, target->color.begin() + i);
}

// Clips source and destination pixel by pixel without shifting the picture: with x = -2 and dx =
// 0, columns 0 and 1 are skipped and column 2 copies source 0 to destination 2. The active target
// is a raw pointer, so it must outlive its use here.
void NullRenderer::readPixels(int x, int y, int w, int h, Texture& tex, int dx, int dy) {
  if (!active_) return;  // the headless screen has no pixels to read
  for (int row = 0; row < h; ++row) {
    int sy = y + row, ty = dy + row;
    if (sy < 0 || sy >= active_->height || ty < 0 || ty >= tex.height) continue;
    for (int col = 0; col < w; ++col) {
      int sx = x + col, tx = dx + col;
      if (sx < 0 || sx >= active_->width || tx < 0 || tx >= tex.width) continue;
      // Targets hold 3 bytes a pixel, while the texture's step is 3 or 4 by its format.
      const uint8_t* src = &active_->color[(static_cast<size_t>(sy) * active_->width + sx) * 3];
      uint8_t* dst = &tex.pixels[(static_cast<size_t>(ty) * tex.width + tx) * tex.channels()];
      std::copy(src, src + 3, dst);
      if (tex.channels() == 4) dst[3] = 255;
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
  // Looked up on every call, so a renderer installed later takes over at once, without the
  // settings stored in the fallback.
  return services().renderer ? *services().renderer : fallback;
}

}  // namespace platform
