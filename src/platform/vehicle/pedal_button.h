// pedal_button.h - an on-screen driving control that works while it is held: a pedal or a
// steering button.
//
// While held it writes its axis into VehicleInput::shared() ("gas", "brake": 0..1 pedal;
// "left", "right": a steering request the vehicle follows at a rate); letting go returns the axis to rest. `onDown` and `onUp` run when
// the hold begins and ends (the level binds its smoke to the gas pedal this way). A control
// can only be held while its object is active in hierarchy and its image takes touches; when
// it is hidden mid-hold it lets go, as a finger does when the control vanishes.
#pragma once
#include <string>

#include "engine/component.h"
#include "engine/values.h"

namespace platform {

class PedalButton : public eng::Component {
 public:
  std::string axis = "gas";
  float amount = 1.0f;
  eng::Bindings onDown;
  eng::Bindings onUp;

  // Begins or ends a hold; returns whether the control is held afterwards. Traced.
  bool setHeld(bool held);
  bool held() const { return held_; }
  bool holdable() const;

  void awake() override;
  void onDisable() override;

 private:
  void apply(float value) const;
  bool held_ = false;
};

}  // namespace platform
