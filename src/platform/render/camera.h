// camera.h - a camera on a scene object. Rendered every frame to the screen while active (by
// the window backend), or on demand into a render target.
#pragma once
#include <memory>

#include "engine/component.h"
#include "engine/values.h"
#include "platform/render/render_types.h"

namespace platform {

class Camera : public eng::Component {
 public:
  float fieldOfView = 60.0f;
  float nearClip = 0.3f;
  float farClip = 1000.0f;
  eng::Color background{0.45f, 0.6f, 0.8f, 1.0f};
  int depth = 0;  // higher draws later when several cameras show

  // Output target: null means the screen.
  void setTargetTexture(std::shared_ptr<RenderTarget> target) { target_ = std::move(target); }
  const std::shared_ptr<RenderTarget>& targetTexture() const { return target_; }
  // Renders once, at once, into the target (or the screen).
  void Render();

 private:
  std::shared_ptr<RenderTarget> target_;
};

}  // namespace platform
