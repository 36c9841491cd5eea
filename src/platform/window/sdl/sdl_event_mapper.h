// sdl_event_mapper.h - SDL events to the game's Input, UI presses and pointer-over.
//
// The rules are written down in sdl_window.h. The mapper needs no window or GL context,
// only the window's size, so it can be fed synthetic events.
#pragma once
#include <SDL.h>

#include <functional>
#include <optional>
#include <vector>

#include "platform/input/input.h"
#include "platform/ui/ui_draw_state.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/ui_pointer.h"

namespace eng {
class Engine;
}

namespace platform {

// The game key for an SDL key, or Key::Count for keys the game does not use. WASD, the digits
// and the arrows go by the key's position (scancode: the keys under W, A, S, D on an AZERTY
// keyboard drive too); Escape, Space, Enter, R and P by what the key types.
Key keyFromSdl(const SDL_Keysym& keysym);

class SdlEventMapper {
 public:
  static constexpr int64_t kMousePointer = -1;

  // --- Setup ----------------------------------------------------------------------------------------
  // Window size in window units (mouse coordinates use the same units).
  void setWindowSize(int width, int height);

  // While blocked (a full-screen advert covers the game) pointer and touch events reach
  // neither the UI nor the game; keys and window events still do. Blocking lets go of
  // whatever a pointer was holding. The advert's own close button (ad_close_button.h) does
  // take taps meanwhile: a pointer that goes down and comes up on it calls `onClose`.
  void setPointerBlocked(bool blocked, Input& input);
  void setAdCloseHandler(std::function<void()> onClose) { adClose_ = std::move(onClose); }

  // --- Events ---------------------------------------------------------------------------------------
  // Call before a batch: the UI is laid out afresh for it.
  void beginBatch();
  // Applies one event. Returns false for a quit request (the window was closed).
  bool handle(const SDL_Event& event, eng::Engine& engine, Input& input);
  // Call after a batch: reports the object under the pointer.
  void endBatch(eng::Engine& engine, Input& input);

  // --- Game controllers -------------------------------------------------------------------------------
  // Controllers are opened as they are plugged in (SDL_CONTROLLERDEVICEADDED); the first one
  // still connected drives, the others are ignored until it goes. Left stick X steers (dead
  // zone kStickDeadZone, the rest rescaled to the full range), right trigger is gas, left
  // trigger brake; the stick pushed past kStickPush (and the d-pad) also presses Pad* keys for
  // menus. Face south = PadConfirm, east = PadBack, Start = PadStart, share (misc) = PadShare.
  // Unplugging the driving controller releases its stick, triggers and buttons at once. A
  // joystick SDL has no controller mapping for is ignored with one warning.
  static constexpr float kStickDeadZone = 0.12f;
  static constexpr float kTriggerDeadZone = 0.05f;
  static constexpr float kStickPush = 0.5f;
  ~SdlEventMapper() { closeControllers(); }
  void closeControllers();  // before SDL's controller subsystem stops
  // A short rumble on the driving controller, where it has one.
  void rumble(float strength, int milliseconds);
  bool hasDrivingController() const { return !controllers_.empty(); }

  // --- State ----------------------------------------------------------------------------------------
  UiDrawState drawState() const;
  bool pointerInside() const { return pointerInside_; }

 private:
  const UiLayout& layout(const eng::Engine& engine);
  void pointerDown(int64_t id, float x, float y, eng::Engine& engine);
  void pointerUp(int64_t id, float x, float y, eng::Engine& engine);
  void releaseAll(Input& input);
  // A pointer going down or up while blocked: only the advert's close button listens.
  void blockedPointer(int64_t id, bool down, float x, float y);

  void controllerAdded(int deviceIndex);
  void controllerRemoved(SDL_JoystickID id, Input& input);
  void controllerAxis(const SDL_ControllerAxisEvent& e, Input& input);
  void controllerButton(const SDL_ControllerButtonEvent& e, Input& input);
  void releasePad(Input& input);
  bool driving(SDL_JoystickID id) const { return !controllers_.empty() && controllers_.front().id == id; }

  struct Controller {
    SDL_GameController* handle = nullptr;
    SDL_JoystickID id = -1;
  };
  std::vector<Controller> controllers_;  // in the order they were plugged in; the first drives
  float stickX_ = 0.0f, stickY_ = 0.0f, gas_ = 0.0f, brake_ = 0.0f;
  int width_ = 1280, height_ = 720;
  std::optional<UiLayout> layout_;
  UiPointer ui_;
  float pointerX_ = -1.0f, pointerY_ = -1.0f;
  bool pointerInside_ = false;
  bool pointerBlocked_ = false;
  std::optional<SDL_FingerID> primaryFinger_;
  std::function<void()> adClose_;
  std::optional<int64_t> adClosePointer_;  // went down on the advert's close button
};

}  // namespace platform
