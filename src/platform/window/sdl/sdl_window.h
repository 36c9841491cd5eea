// sdl_window.h - the game's window: an SDL2 window with an OpenGL 3.3 core context, the GL
// renderer, the ImGui UI and the mapping of keyboard, mouse and touch to the game.
//
// Input mapping (pumpEvents):
//   keys      1 2 3, Escape, Space, Enter (either), arrows, W A S D R P, Tab, Backspace, F12:
//             a key press goes down
//             in the next frame (auto-repeat ignored) and stays held until released
//   mouse     left/right/middle = buttons 0/1/2, pressed and held like keys
//   touch     the first finger down is the pointer: a tap is a button-0 press at that point;
//             every finger can press UI buttons and drag sliders
//   UI        a pointer that goes down and comes up on the same Button presses it; a Slider
//             follows the pointer that went down on it (see ui_pointer.h)
//   controller  the first one plugged in drives (sdl_event_mapper.h): stick and triggers as
//             analogue driving, its buttons as the Pad* keys
//   focus     arrows, Tab, Enter, Backspace and the Pad* keys move and press a focus (ui_focus.h)
//   pointer-over  the object under the pointer (see pointer_pick.h), found again every frame
//             (things move under a resting pointer); nothing once the pointer leaves the window
// Losing focus releases every held key and button, so nothing keeps driving by itself. While
// a full-screen advert shows, the pointer is blocked (setPointerBlocked): nothing under the
// advert can be pressed through it; only the advert's close button takes taps
// (setAdCloseHandler).
// UI touches also reach the game as mouse buttons, as they do on phones: the UI shields
// other UI, not the scene.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/render/render_list.h"
#include "platform/ui/ui_draw_state.h"
#include "platform/window/window_options.h"

namespace eng {
class Engine;
}

namespace platform {

class FramePacer;
struct GraphicsQuality;
class Input;
class Renderer;

// One window at a time: the UI drawer owns ImGui's single context.
class WindowBackend {
 public:
  // --- Lifetime -------------------------------------------------------------------------------------
  // Opens the window and its context (SDL_VIDEODRIVER=offscreen works without a display).
  // nullptr with a message when SDL, the window, GL 3.3 or the UI cannot start. `quality`:
  // the graphics settings the renderer starts with (its programs are built for them alone).
  static std::unique_ptr<WindowBackend> open(const WindowOptions& options, std::string& error,
                                             const GraphicsQuality* quality = nullptr);
  ~WindowBackend();
  WindowBackend(const WindowBackend&) = delete;
  WindowBackend& operator=(const WindowBackend&) = delete;

  // --- One frame ------------------------------------------------------------------------------------
  // Applies every event since the last call; false once the window has been closed.
  bool pumpEvents(eng::Engine& engine, Input& input);
  void setPointerBlocked(bool blocked, Input& input);
  // Called when the player taps the full-screen advert's close button.
  void setAdCloseHandler(std::function<void()> onClose);
  // Draws the screen cameras and the UI into the back buffer (the engine's render phase).
  // `timeScene` (the quality probe, quality_probe.h): the cameras are drawn at full scale and
  // finished on the GPU before the UI, and their milliseconds returned (negative when they drew
  // nothing); otherwise 0.
  double drawFrame(const eng::Engine& engine, const AdOverlay& ads, float deltaSeconds, bool timeScene = false);
  // Shows the back buffer and marks the frame's end for the frame fence (gl_frame_fence.h):
  // the next drawFrame waits until the GPU has finished this one.
  void present();
  // One frame's working time: from its start to its present done (to the swap, where vsync
  // makes the swap wait for the display). The resolution controller picks the next frames'
  // 3D scale from these, unless the scale is pinned.
  void frameDone(double seconds);
  // 0: chosen from frame times; 0.25..1: pinned there.
  void pinSceneScale(float scale);
  // The 3D scale frames are drawn at now (1 where the context cannot scale).
  float sceneScale() const;
  // Writes the back buffer as drawn by the last drawFrame to a PNG.
  bool saveScreenshot(const std::string& path, std::string& error);
  // A short rumble on the driving game controller, where it has one.
  void rumble(float strength, int milliseconds);
  // A line drawn at the bottom of the screen from the next frame on ("" for none).
  void setNote(std::string note);

  // --- The frame driver -------------------------------------------------------------------------------
  // The desktop's animation frame: calls the app's `tick` once a frame until it returns false,
  // each frame started when `pacer` says at the rate `frameRate` gives (read every frame).
  // A browser build calls the same tick from its animation-frame callback instead.
  void driveFrames(const std::function<bool()>& tick, FramePacer& pacer, const std::function<int()>& frameRate);
  // Whether presenting waits for the display (the swap interval was accepted); the pacer
  // still checks that it really does.
  bool vsyncRequested() const;
  // --- Parts ----------------------------------------------------------------------------------------
  Renderer& renderer();
  std::string describe() const;  // the GL renderer and version, for the log
  // Draw calls and triangles of the last drawFrame, 3D passes and UI together.
  const FrameStats& frameStats() const;
  // Where the last drawFrame and present spent their wall time, in seconds: the wait for the
  // GPU to finish the frame before, the 3D view's gathering and GL calls, the UI's, the swap;
  // and the GPU's share of the frame before (its present to its fence signalled, as far as
  // the wait shows it: the time until the wait began when the GPU was done by then).
  struct DrawTimes {
    double fenceWait = 0, scene = 0, ui = 0, present = 0, gpuAfterPresent = 0;
  };
  const DrawTimes& drawTimes() const;
  void windowSize(int& width, int& height) const;

 private:
  struct Impl;
  explicit WindowBackend(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
