// screen_capture.cpp - rendering the screen camera into a picture and writing it.
#include "platform/render/screen_capture.h"

#include "platform/render/camera.h"
#include "platform/render/camera_view.h"
#include "platform/render/png_file.h"
#include "platform/render/renderer.h"

namespace platform {

bool captureScreenCamera(const eng::Engine& engine, Renderer& renderer, const std::string& path, std::string& error) {
  const int w = renderer.screenWidth(), h = renderer.screenHeight();
  Texture picture(w, h);
  Camera* camera = screenCamera(engine);
  if (!camera) {
    // As the window clears when no camera shows.
    const uint8_t dark[3] = {20, 20, 26};
    for (size_t i = 0; i + 2 < picture.pixels.size(); i += 3) std::copy(dark, dark + 3, picture.pixels.begin() + i);
    return writePng(path, picture, error);
  }
  auto target = renderer.createRenderTarget(w, h, 24);
  renderer.renderCamera(*camera, target.get());
  renderer.setActiveTarget(target.get());
  renderer.readPixels(0, 0, w, h, picture, 0, 0);
  renderer.setActiveTarget(nullptr);
  return writePng(path, picture, error);
}

}  // namespace platform
