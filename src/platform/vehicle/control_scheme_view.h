// control_scheme_view.h - shows the on-screen controls of the control scheme in force.
//
// Of its two objects it keeps exactly one active: `touchControls` (the steering buttons) under
// ControlScheme::TouchScreen, `wheelControls` (the steering wheel) under SteeringWheel. It
// applies the scheme when it starts, each time its object is shown again, and in the frame's
// update after any ControlScheme::set (it watches ControlScheme::changeCount()). Whatever a
// hidden control was holding is let go by the control itself (PedalButton, SteeringWheel).
// A missing object is warned about at wake; the other one is still kept in step.
#pragma once
#include <cstdint>

#include "engine/component.h"
#include "engine/refs.h"

namespace platform {

class ControlSchemeView : public eng::Component {
 public:
  eng::ObjRef touchControls;
  eng::ObjRef wheelControls;

  // Shows the controls of ControlScheme::current() and hides the other ones.
  void apply();

  void awake() override;
  void onEnable() override;
  void start() override;
  void update() override;

 private:
  uint64_t appliedChange_ = 0;
};

}  // namespace platform
