// ui_elements.h - the on-screen UI as scene components: texts, buttons, images, sliders.
//
// These hold the UI's state; the window backend draws them and turns touches into press()
// and setValue(); headless, the script does the same. A button takes a press only while its
// object is active in hierarchy, it is interactable, and its image (on the same object, if
// any) takes touches.
#pragma once
#include <memory>
#include <string>

#include "engine/component.h"
#include "engine/values.h"

namespace platform {

struct Sprite;

class Text : public eng::Component {
 public:
  std::string text;
  int fontSize = 24;
  eng::Color color;
  // The text this one grows into (a typewriter's whole statement). While `text` is a start of it,
  // the lines are laid out as the whole would be and `text` is drawn in place within them, so
  // no line moves as letters are added. Empty, or not continued by it, `text` is laid out alone.
  std::string finalText;
  void setText(const std::string& t);  // traced when it changes
};

class Image : public eng::Component {
 public:
  eng::Color color;
  bool raycastTarget = true;  // takes touches
  std::shared_ptr<Sprite> sprite;
  void setRaycastTarget(bool takesTouches);
  void setSprite(std::shared_ptr<Sprite> s);
};

class Button : public eng::Component {
 public:
  bool interactable = true;
  eng::Bindings onClick;
  void setInteractable(bool v);
  bool pressable() const;
  // Runs the bindings if pressable; returns whether it did. Traced either way.
  bool press();
};

class Slider : public eng::Component {
 public:
  float minValue = 0.0f;
  float maxValue = 1.0f;
  float value = 0.0f;
  bool wholeNumbers = false;
  eng::Bindings onValueChanged;
  // Clamps to the range (rounds with wholeNumbers), then runs the bindings when it changed.
  void setValue(float v);
};

}  // namespace platform
