// pedal_button.cpp - held on-screen driving controls.
#include "platform/vehicle/pedal_button.h"

#include "engine/log.h"
#include "engine/object.h"
#include "engine/registry.h"
#include "engine/trace.h"
#include "platform/ui/ui_elements.h"
#include "platform/vehicle/vehicle_input.h"

namespace platform {

// Turns holding an on-screen control into a value on one axis of the shared vehicle input. Holds
// begin and end in setHeld(), which drops repeats, writes the axis through apply() and then runs
// the bindings; onDisable() ends a hold the same way. An unknown axis is only warned about, and
// apply() then writes nothing.
void PedalButton::awake() {
  if (axis != "gas" && axis != "brake" && axis != "left" && axis != "right")
    eng::warn(object().path() + ": PedalButton.axis: \"" + axis + "\" is not gas, brake, left or right");
}

bool PedalButton::holdable() const {
  if (!object().activeInHierarchy()) return false;
  const Image* img = object().getComponent<Image>();
  return !img || img->raycastTarget;
}

void PedalButton::apply(float value) const {
  VehicleInput& in = VehicleInput::shared();
  if (axis == "gas") in.gas = value;
  if (axis == "brake") in.brake = value;
  // Both steering buttons share steerKey, so the last one to write wins.
  if (axis == "left") in.steerKey = -value;
  if (axis == "right") in.steerKey = value;
}

bool PedalButton::setHeld(bool held) {
  // Only starting a hold is conditional; a release must pass on an inactive object, or the axis
  // would keep its value.
  if (held && !holdable()) return held_;
  if (held == held_) return held_;
  held_ = held;
  eng::trace().event("pedal", {{"path", object().path()}, {"axis", axis}, {"held", held}});
  apply(held ? amount : 0.0f);
  eng::runBindings(held ? onDown : onUp);
  return held_;
}

void PedalButton::onDisable() { setHeld(false); }

}  // namespace platform

using platform::PedalButton;

OFFROAD_COMPONENT(PedalButton) {
  t.field("axis", &PedalButton::axis);
  t.field("amount", &PedalButton::amount);
  t.field("onDown", &PedalButton::onDown);
  t.field("onUp", &PedalButton::onUp);
}
