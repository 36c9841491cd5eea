// ui_elements.cpp - UI element behaviour and registration.
#include "platform/ui/ui_elements.h"

#include <algorithm>
#include <cmath>

#include "engine/object.h"
#include "engine/registry.h"
#include "engine/trace.h"

namespace platform {

// Setting the same text again leaves no trace event, so callers may set it every frame.
void Text::setText(const std::string& t) {
  if (t == text) return;
  text = t;
  eng::trace().event("text", {{"path", object().path()}, {"text", t}});
}

void Image::setRaycastTarget(bool takesTouches) {
  if (raycastTarget == takesTouches) return;
  raycastTarget = takesTouches;
  eng::trace().event("raycastTarget", {{"path", object().path()}, {"value", takesTouches}});
}

// Null is allowed: drawImage() then paints the plain colour.
void Image::setSprite(std::shared_ptr<Sprite> s) { sprite = std::move(s); }

void Button::setInteractable(bool v) {
  if (interactable == v) return;
  interactable = v;
  eng::trace().event("interactable", {{"path", object().path()}, {"value", v}});
}

// An Image beside the button can block it through raycastTarget; a button with no Image needs only
// to be active and interactable.
bool Button::pressable() const {
  if (!object().activeInHierarchy() || !interactable) return false;
  const Image* img = object().getComponent<Image>();
  return !img || img->raycastTarget;
}

// A refused press is traced too, with taken false. The answer is fixed before the bindings run, so
// it stays true even if onClick disables this button.
bool Button::press() {
  bool ok = pressable();
  eng::trace().event("press", {{"path", object().path()}, {"taken", ok}});
  if (ok) eng::runBindings(onClick);
  return ok;
}

// The ends are sorted first because std::clamp needs low before high, and a range may run
// backwards. NaN becomes the low end.
void Slider::setValue(float v) {
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  if (std::isnan(v)) v = lo;
  v = std::clamp(v, lo, hi);
  if (wholeNumbers) v = std::round(v);
  // Compared after rounding, so dragging a whole-number slider from 3 to 3.4 announces nothing.
  if (v == value) return;
  value = v;
  eng::trace().event("slider", {{"path", object().path()}, {"value", v}});
  // Runs after the value is stored, so a binding that reads the slider sees the new one.
  eng::runBindings(onValueChanged);
}

}  // namespace platform

using platform::Button;
using platform::Image;
using platform::Slider;
using platform::Text;

OFFROAD_COMPONENT(Text) {
  t.field("text", &Text::text);
  t.field("fontSize", &Text::fontSize);
  t.field("color", &Text::color);
}

// The sprite is not among the fields; it arrives through setSprite().
OFFROAD_COMPONENT(Image) {
  t.field("color", &Image::color);
  t.field("raycastTarget", &Image::raycastTarget);
}

OFFROAD_COMPONENT(Button) {
  t.field("interactable", &Button::interactable);
  t.field("onClick", &Button::onClick);
}

// These name the members themselves, not setValue(), so nothing here holds value within its range;
// drawSlider() clamps its own fraction.
OFFROAD_COMPONENT(Slider) {
  t.field("minValue", &Slider::minValue);
  t.field("maxValue", &Slider::maxValue);
  t.field("value", &Slider::value);
  t.field("wholeNumbers", &Slider::wholeNumbers);
  t.field("onValueChanged", &Slider::onValueChanged);
}
