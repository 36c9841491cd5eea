// screen_capture.h - a picture of what the screen shows, through any renderer.
//
// Headless runs have no window to read: their screen is what the screen camera renders into a
// target of the screen's size (the null renderer's pictures are the camera's background), so a
// script's `shot` writes a picture in every kind of run.
#pragma once
#include <string>

namespace eng {
class Engine;
}

namespace platform {

class Renderer;

// Renders the screen camera (camera_view.h) into a target of the renderer's screen size and
// writes it as a PNG; with no screen camera the picture is the window's dark clear colour.
// False with `error` naming the file when it cannot be written.
bool captureScreenCamera(const eng::Engine& engine, Renderer& renderer, const std::string& path, std::string& error);

}  // namespace platform
