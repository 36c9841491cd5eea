// camera_view.cpp - view and projection matrices, the screen camera and screen rays.
#include "platform/render/camera_view.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/engine.h"
#include "engine/object.h"
#include "platform/render/camera.h"

namespace platform {

glm::mat4 cameraView(const eng::GameObject& cameraObject) {
  // Forward and up both go through the object's rotation, so they stay perpendicular and the
  // look-at holds even when the camera points straight up or down.
  const glm::vec3 eye = cameraObject.position();
  const glm::quat rot = cameraObject.rotation();
  const glm::vec3 forward = rot * glm::vec3(0, 0, 1);
  const glm::vec3 up = rot * glm::vec3(0, 1, 0);
  return glm::lookAtLH(eye, eye + forward, up);
}

glm::mat4 cameraProjection(const Camera& camera, float aspect) {
  float fov = camera.fieldOfView;
  // Tested before the clamp, because std::clamp would let a NaN through.
  if (!std::isfinite(fov)) fov = 60.0f;
  fov = std::clamp(fov, 1.0f, 179.0f);
  float nearClip = camera.nearClip;
  if (!std::isfinite(nearClip) || nearClip <= 0.0f) nearClip = 0.01f;
  float farClip = camera.farClip;
  // Compared with the corrected near plane: near 0.3 and far 0.2 give a far plane of 1000.3.
  if (!std::isfinite(farClip) || farClip <= nearClip) farClip = nearClip + 1000.0f;
  if (!std::isfinite(aspect) || aspect <= 0.0f) aspect = 1.0f;
  return glm::perspectiveLH_NO(glm::radians(fov), aspect, nearClip, farClip);
}

Camera* screenCamera(const eng::Engine& engine) {
  Camera* best = nullptr;
  engine.forEachObject([&](eng::GameObject& o) {
    if (!o.activeInHierarchy()) return;
    for (auto& c : o.components()) {
      auto* cam = dynamic_cast<Camera*>(c.get());
      if (!cam || cam->targetTexture()) continue;
      // The >= lets a later camera win a tie: depths 0, 2, 2 pick the third.
      if (!best || cam->depth >= best->depth) best = cam;
    }
  });
  return best;
}

Ray screenRay(const Camera& camera, float nx, float ny, float aspect) {
  const glm::mat4 inv = glm::inverse(cameraProjection(camera, aspect) * cameraView(camera.object()));
  const float x = nx * 2.0f - 1.0f;
  // Screen y runs down and clip y runs up, so ny = 0 becomes 1 and ny = 1 becomes -1.
  const float y = 1.0f - ny * 2.0f;
  // Clip depths -1 and 1 are the near and far planes under the projection's NO convention, so the
  // ray starts on the near plane, not at the eye.
  glm::vec4 nearPoint = inv * glm::vec4(x, y, -1.0f, 1.0f);
  glm::vec4 farPoint = inv * glm::vec4(x, y, 1.0f, 1.0f);
  nearPoint /= nearPoint.w;
  farPoint /= farPoint.w;
  Ray ray;
  ray.origin = glm::vec3(nearPoint);
  ray.direction = glm::normalize(glm::vec3(farPoint - nearPoint));
  return ray;
}

}  // namespace platform
