// window_test_support.h - a hidden window for tests that need a GL context, and small scenes.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/engine.h"
#include "support/gl_required.h"
#include "engine/object.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_shape.h"
#include "platform/window/sdl/sdl_window.h"

namespace window_test {

// Tests draw off screen unless the caller picked a video driver (for example x11 under Xvfb).
inline void preferOffscreenVideo() { setenv("SDL_VIDEODRIVER", "offscreen", 0); }

// Opens a hidden window, or explains why there is none (the test then skips with the reason,
// or fails where OFFROAD_REQUIRE_GL is set).
inline std::unique_ptr<platform::WindowBackend> openHiddenWindow(int w, int h, std::string& why) {
  preferOffscreenVideo();
  platform::WindowOptions options;
  options.width = w;
  options.height = h;
  options.hidden = true;
  return platform::WindowBackend::open(options, why);
}

// Skips (or fails, see gl_required.h) when `window` did not open.
#define SKIP_WITHOUT_WINDOW(window, why)                                                           \
  if (!(window)) GL_UNAVAILABLE() << "SDL_VIDEODRIVER="                                            \
                                  << (std::getenv("SDL_VIDEODRIVER") ? std::getenv("SDL_VIDEODRIVER") \
                                                                     : "unset")                    \
                                  << ": " << (why)

inline platform::Camera* addCamera(eng::Engine& e, const glm::vec3& at, const glm::quat& rot = glm::quat(1, 0, 0, 0)) {
  eng::GameObject* o = e.createObject("Camera");
  o->setLocalPosition(at);
  o->setLocalRotation(rot);
  auto* cam = o->addComponent<platform::Camera>();
  cam->background = eng::Color{0.2f, 0.3f, 0.4f, 1.0f};
  return cam;
}

inline platform::MeshShape* addShape(eng::Engine& e, const std::string& name, const std::string& shape,
                                     const glm::vec3& at, const eng::Color& color = {1, 0, 0, 1}) {
  eng::GameObject* o = e.createObject(name);
  o->setLocalPosition(at);
  auto* s = o->addComponent<platform::MeshShape>();
  s->shape = shape;
  s->color = color;
  return s;
}

}  // namespace window_test
