// zone_camera_effects.cpp - follow-camera pull-back and return, and the photo-frame capture.
#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/trace.h"
#include "level/game_play.h"
#include "level/zone_events.h"
#include "platform/render/camera.h"
#include "platform/render/render_types.h"
#include "platform/render/renderer.h"
#include "platform/services.h"
#include "platform/ui/ui_elements.h"
#include "platform/ui/ui_rect.h"

namespace {

constexpr float kNearDistance = 7.5f;
constexpr float kNearHeight = 2.38f;
constexpr float kFarDistance = 14.0f;
constexpr float kFarHeight = 3.1f;
constexpr float kProgressRate = 0.5f;  // of the scaled frame time: about 2 s for the move
constexpr double kPhotoSeconds = 3.0;

// The part of a width x height picture the frame shows: the centre cut to the frame's own shape
// (its UiRect), so a phone wider than 16:9 gives no squeezed photo; the whole picture for a
// frame without a shape of its own.
platform::Rect photoCut(const eng::GameObject* frame, int width, int height) {
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  const platform::Rect whole{0.0f, 0.0f, w, h};
  const auto* shape = frame ? frame->getComponent<platform::UiRect>() : nullptr;
  if (!shape || !(shape->width > 0.0f) || !(shape->height > 0.0f) || w <= 0.0f || h <= 0.0f) return whole;
  const float aspect = shape->width / shape->height;
  if (w > h * aspect) return {(w - h * aspect) * 0.5f, 0.0f, h * aspect, h};
  return {0.0f, (h - w / aspect) * 0.5f, w, w / aspect};
}

}  // namespace

// std::lerp is exact at both ends, so the last pass writes exactly the end values.
eng::Task JeepCollisions::CameraBack() {
  float t = 0.0f;
  while (t <= 1.0f) {
    t += kProgressRate * eng::deltaTime();
    const float a = std::clamp(t, 0.0f, 1.0f);
    setFollowCamera(std::lerp(kNearDistance, kFarDistance, a), std::lerp(kNearHeight, kFarHeight, a));
    co_await eng::nextFrame();
  }
}

eng::Task JeepCollisions::CameraBackReset() {
  float t = 0.0f;
  while (t <= 1.0f) {
    t += kProgressRate * eng::deltaTime();
    const float a = std::clamp(t, 0.0f, 1.0f);
    setFollowCamera(std::lerp(kFarDistance, kNearDistance, a), std::lerp(kFarHeight, kNearHeight, a));
    co_await eng::nextFrame();
  }
}

eng::Task JeepCollisions::CaptureScreenshot() {
  GamePlay* gp = controller("CaptureScreenshot");
  if (!gp) co_return;
  const eng::ObjRef frameObject = gp->frameImage.object();
  frameObject.setActive(true);

  platform::Renderer& renderer = platform::renderer();
  const int width = renderer.screenWidth();
  const int height = renderer.screenHeight();
  std::shared_ptr<platform::RenderTarget> target = renderer.createRenderTarget(width, height, 24);

  platform::Camera* camera = gp->targetCamera.get();
  if (camera) {
    camera->setTargetTexture(target);
    camera->Render();
  } else {
    eng::warn("CaptureScreenshot: GamePlay.targetCamera holds no camera; the picture stays blank");
  }

  auto texture = std::make_shared<platform::Texture>(width, height, platform::TextureFormat::RGB24, false);
  renderer.setActiveTarget(target.get());
  renderer.readPixels(0, 0, width, height, *texture, 0, 0);
  renderer.upload(*texture);

  if (camera) camera->setTargetTexture(nullptr);
  renderer.setActiveTarget(nullptr);
  target.reset();  // the capture owned the only remaining reference

  auto sprite = std::make_shared<platform::Sprite>();
  sprite->texture = texture;
  sprite->rect = photoCut(frameObject.get(), texture->width, texture->height);
  sprite->pivotX = 0.5f;
  sprite->pivotY = 0.5f;
  if (platform::Image* image = gp->frameImage.get())
    image->setSprite(sprite);
  else
    eng::warn("CaptureScreenshot: GamePlay.frameImage holds no Image to show the picture");
  eng::trace().event("capture", {{"camera", camera ? camera->object().path() : std::string()},
                                 {"width", width},
                                 {"height", height}});

  co_await eng::wait(kPhotoSeconds);
  // The frame as GamePlay names it now, three seconds on.
  if (GamePlay* now = GamePlay::Instance.get()) now->frameImage.object().setActive(false);
}
