// ui_pointer.h - turns pointer and finger gestures on the UI into button presses and slider moves.
//
// Each pointer (the mouse, or one finger) is tracked by an id from down to up and captured by the
// widget it went down on; that widget's gesture (widget_table.h) acts on down, move and up. The
// gestures of the game's widgets: a Button is
// pressed when a pointer goes down on it and comes up over it again (sliding off cancels, as
// on phones). A Slider follows a pointer that went down on it until that pointer comes up,
// even outside its rectangle. A PedalButton (a driving control) is held from the pointer's
// down to its up, wherever the pointer wanders meanwhile, so one finger can keep the gas
// down while another steers. A SteeringWheel is grabbed by the pointer that goes down on it
// and turned by that pointer's moves around its centre until it comes up (a second pointer
// that grabs it takes it over). The target is found with UiLayout::touchTarget/handlerFor, so a
// panel that takes touches shields the buttons below it. Handles are kept, not pointers, so an
// element destroyed in between is simply forgotten.
#pragma once
#include <cstdint>
#include <map>

#include "engine/handle.h"

namespace platform {

class UiLayout;
struct WidgetType;

class UiPointer {
 public:
  // --- Gestures, in window pixels -----------------------------------------------------------------
  // Returns whether the UI took the touch (something that takes touches is under it).
  bool down(int64_t pointer, float x, float y, const UiLayout& layout);
  void move(int64_t pointer, float x, float y, const UiLayout& layout);
  void up(int64_t pointer, float x, float y, const UiLayout& layout);
  // Forgets every pointer without pressing anything and lets go of held pedals and wheels
  // (the window lost focus).
  void cancelAll();

  // --- State --------------------------------------------------------------------------------------
  bool capturing(int64_t pointer) const { return captures_.count(pointer) > 0; }
  // The button a pointer is holding down, if any (the drawer shows it pressed).
  eng::Handle heldButton(int64_t pointer) const;

 private:
  struct Capture {
    eng::Handle object;
    const WidgetType* type = nullptr;
  };
  // Lets go of what a capture holds (a pedal or a wheel); buttons and sliders hold nothing.
  static void letGo(const Capture& capture);
  std::map<int64_t, Capture> captures_;
};

}  // namespace platform
