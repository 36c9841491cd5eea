// widget_table.h - one table of the UI's widget types: size, touches, gesture and drawing.
//
// Each component type that is a widget (Image, Button, Text, a pedal, a gauge...) has one entry,
// registered by the code that owns the type, so the layout, the pointer and the drawer ask the
// table instead of knowing every type. An object may carry several widgets (an Image and a
// Button); where they disagree the higher rank wins:
//   size      the first widget with a default size gives it (reference pixels; 0 = parent's)
//   touches   the widget with the highest touchRank decides whether the object takes touches
//   gesture   the widget with the highest gestureRank handles a pointer on the object
//   drawing   every widget draws, lowest drawLayer first
#pragma once
#include <cstdint>
#include <typeindex>
#include <vector>

#include "engine/handle.h"
#include "platform/ui/ui_draw_state.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/ui_painter.h"

namespace eng {
class Component;
class GameObject;
}  // namespace eng

namespace platform {

// What a widget's draw function knows of the frame besides its own box.
struct WidgetDrawContext {
  float scale = 1.0f;  // window pixels per reference pixel
  float dp = 1.5f;     // window pixels per density-independent pixel
  const UiDrawState* state = nullptr;
  const UiLayout* layout = nullptr;
  // Whether the pointer is over the box, or holds it down (a button drawn pressed).
  bool hovered = false;
  bool held = false;
  // Whether another widget on the same object (an Image) paints the background.
  bool objectHasImage = false;
};

// Where a pointer is during a gesture: its window position and the widget's box.
struct GesturePoint {
  float x = 0, y = 0;
  ScreenRect box;
};

struct WidgetGesture {
  // Down on the widget; move while held; up (over: released over the same widget); cancel
  // (the window lost focus, or another pointer took the widget over).
  void (*down)(eng::Component&, const GesturePoint&) = nullptr;
  void (*move)(eng::Component&, const GesturePoint&) = nullptr;
  void (*up)(eng::Component&, const GesturePoint&, bool over) = nullptr;
  void (*cancel)(eng::Component&) = nullptr;
  bool onePointer = false;    // a new pointer takes the widget over from the one holding it
  bool showsPressed = false;  // drawn pressed while held (buttons)
};

struct WidgetType {
  const char* name = "";
  float defaultWidth = 0.0f, defaultHeight = 0.0f;  // reference pixels; 0 = the parent's
  int touchRank = -1;  // -1: no say in whether the object takes touches
  bool (*takesTouches)(const eng::Component&) = nullptr;  // null with a rank: always
  int gestureRank = -1;  // -1: no gesture
  WidgetGesture gesture;
  int drawLayer = 0;
  void (*draw)(UiPainter&, const UiBox&, const eng::Component&, const WidgetDrawContext&) = nullptr;
};

// --- Registering --------------------------------------------------------------------------------
// Adds (or replaces) the entry of a component type. Call from a static initialiser of the
// type's own source file; returns true so it can initialise a constant.
bool registerWidget(std::type_index type, const WidgetType& entry);
template <class T>
bool registerWidget(const WidgetType& entry) {
  return registerWidget(std::type_index(typeid(T)), entry);
}

// --- Reading ------------------------------------------------------------------------------------
struct WidgetOnObject {
  const WidgetType* type;
  eng::Component* component;
};
// The widgets of an object, in drawing order (lowest layer first, then component order).
std::vector<WidgetOnObject> widgetsOf(const eng::GameObject& object);
// The entry of one component, or nullptr when its type is no widget.
const WidgetType* widgetTypeOf(const eng::Component& component);
// The widget that handles gestures on the object, or a null component.
WidgetOnObject gestureWidgetOf(const eng::GameObject& object);
// The component of the object whose entry is `type`, or nullptr.
eng::Component* componentOfType(const eng::GameObject& object, const WidgetType* type);

}  // namespace platform
