// ui_focus.h - a focus moved between the UI's buttons without a pointer (keys, a controller).
//
// Only what a finger could press takes the focus: a Button (pressable now) or a Slider whose
// box is what a touch at its centre reaches (UiLayout::touchTarget/handlerFor), so a panel on
// top shields the buttons below it exactly as it does touches. While the player drives (a pedal
// or a steering wheel is reachable, and no panel drawn above the controls offers buttons of its
// own) nothing takes the focus and the arrows keep steering; then
// confirm presses the engine start button and pause the pause button, where they are reachable.
// Otherwise:
//   Up/Down/Left/Right  the nearest reachable element that way (a focused slider moves with
//                       Left/Right instead: a tenth of its range, or 1 for whole numbers)
//   Next                the next reachable element in layout order, round the end
//   Press               presses the focused button (with nothing focused it presses a reachable
//                       engine start button, else focuses the first)
//   Back                presses the reachable back or close button (named ...Back... or ...Close...)
//   Pause               presses the reachable pause button
// The first move with nothing focused focuses the first reachable element on the topmost panel
// (the one the last reachable element sits on). Handles are kept,
// so a focused element that goes away or is covered is simply forgotten.
#pragma once
#include <functional>
#include <vector>

#include "engine/handle.h"

namespace eng {
class Engine;
}

namespace platform {

class Input;
class UiLayout;
struct UiBox;

enum class UiNav { Up, Down, Left, Right, Next, Press, Back, Pause };

class UiFocus {
 public:
  // The focus the window draws and the installed frame system moves.
  static UiFocus& shared();

  // --- Reading the layout -----------------------------------------------------------------------
  // The elements that can take the focus, in layout order.
  static std::vector<const UiBox*> reachable(const UiLayout& layout);
  // Whether a pedal or a steering wheel is reachable and no panel above them has reachable
  // buttons: the player is driving.
  static bool driving(const UiLayout& layout);

  // --- Moving -----------------------------------------------------------------------------------
  // Applies one move; returns whether it focused, moved or pressed something.
  bool apply(UiNav nav, const UiLayout& layout);
  // This frame's key presses as moves: arrows and the d-pad move, Tab is Next, Enter and the
  // confirm button press, Backspace and the back button go back, Start pauses.
  // The layout is computed for a window of width x height, afresh after each move.
  void update(const Input& input, const eng::Engine& engine, int width, int height);
  // Writes the screen's size in pixels (the window's renderer knows it; the UI layer does not).
  using ScreenSize = std::function<void(int& width, int& height)>;
  // Runs update every frame in the input phase (after Input::install's beginFrame), on the
  // layout for the size `screen` gives (the reference size without one). Returns the system's id.
  int install(eng::Engine& engine, const Input& input, ScreenSize screen = {});

  eng::Handle focused() const { return focused_; }
  void clear() { focused_ = {}; }

 private:
  void focusOn(const UiBox& box);
  eng::Handle focused_;
};

}  // namespace platform
