// input.h - keys, the primary pointer button and the object under the pointer, per frame.
//
// Window and script both feed the same queue; beginFrame() (the engine's input phase) turns
// what was queued since the last frame into this frame's "went down" state, so a key press
// is seen by exactly one frame however long it is held.
#pragma once
#include <cstdint>
#include <optional>
#include <set>
#include <string>

#include "engine/handle.h"

namespace eng {
class Engine;
}

namespace platform {

enum class Key : uint8_t {
  Digit1, Digit2, Digit3, Escape, Space, Enter,
  Up, Down, Left, Right, W, A, S, D, R, P,
  Tab, Backspace, F12,
  // A game controller's buttons: confirm (south face), back (east face), start, the d-pad, share.
  PadConfirm, PadBack, PadStart, PadUp, PadDown, PadLeft, PadRight, PadShare,
  Count
};
// "1", "escape", "up", "w"... Returns Key::Count for an unknown name.
Key keyFromName(const std::string& name);
const char* keyName(Key k);

class Input {
 public:
  // --- Feeding (window or script), between frames ---
  void pressKey(Key k);    // goes down next frame
  void holdKey(Key k, bool held);
  void pressMouse(int button);
  void holdMouse(int button, bool held);
  void setHovered(eng::Handle object) { hoveredNext_ = object; }
  // A script's click: `object` is under the pointer in the next frame only, whatever the
  // window's pointer says meanwhile (its hover is set after every event batch and would
  // otherwise replace the script's).
  void aimNextFrame(eng::Handle object) { aimed_ = object; }
  // The driving controller's analogue state, dead zone already applied: steer -1..1,
  // gas and brake 0..1. Held until set again; all zero when no controller drives.
  void setPad(float steer, float gas, float brake) { padSteer_ = steer, padGas_ = gas, padBrake_ = brake; }
  void setHoverSticky(bool sticky) { hoverSticky_ = sticky; }  // window: hover lasts until moved

  // --- This frame ---
  bool keyDown(Key k) const { return down_.count(k) > 0; }
  bool keyHeld(Key k) const { return held_.count(k) > 0 || down_.count(k) > 0; }
  bool mouseButtonDown(int button) const { return mouseDown_.count(button) > 0; }
  bool mouseButtonHeld(int button) const { return mouseHeld_.count(button) > 0 || mouseButtonDown(button); }
  eng::Handle hovered() const { return hovered_; }
  float padSteer() const { return padSteer_; }
  float padGas() const { return padGas_; }
  float padBrake() const { return padBrake_; }

  // --- Feedback to the driving controller: the game asks, the window rumbles where it can ---
  struct Rumble {
    float strength = 0.0f;  // 0..1
    int milliseconds = 0;
  };
  // The strongest request since the last take wins; out-of-range values are clamped.
  void requestRumble(float strength, int milliseconds);
  // The request waiting, if any, and none afterwards.
  std::optional<Rumble> takeRumble();

  // Input phase: moves the queue into this frame and reports pointer-over to the hovered object.
  void beginFrame(eng::Engine& engine);
  // Hooks beginFrame into the engine's input phase.
  void install(eng::Engine& engine);

 private:
  std::set<Key> queuedDown_, down_, held_;
  std::set<int> queuedMouse_, mouseDown_, mouseHeld_;
  eng::Handle hoveredNext_, hovered_;
  std::optional<eng::Handle> aimed_;
  bool hoverSticky_ = false;
  float padSteer_ = 0.0f, padGas_ = 0.0f, padBrake_ = 0.0f;
  std::optional<Rumble> rumble_;
};

}  // namespace platform
