// control_scheme_view.cpp - one set of steering controls shown at a time.
#include "platform/vehicle/control_scheme_view.h"

#include "engine/log.h"
#include "engine/object.h"
#include "engine/registry.h"
#include "platform/vehicle/control_scheme.h"

namespace platform {

// Keeps two objects switched to match the current control scheme. awake() only warns about bad
// references; onEnable() and start() apply the scheme unconditionally, while update() does so only
// when the change count differs from the one last applied.
void ControlSchemeView::awake() {
  if (!touchControls) eng::warn(object().path() + ": ControlSchemeView.touchControls names no object");
  if (!wheelControls) eng::warn(object().path() + ": ControlSchemeView.wheelControls names no object");
  if (touchControls && touchControls == wheelControls)
    eng::warn(object().path() + ": ControlSchemeView.touchControls and wheelControls are the same object");
}

void ControlSchemeView::apply() {
  // Stored before the objects are switched: if a set() happens during the switch, the count moves
  // past this value and the next update applies again.
  appliedChange_ = ControlScheme::changeCount();
  const bool wheel = ControlScheme::current() == ControlScheme::SteeringWheel;
  // Hide first, so the two are never shown together, even for one step.
  eng::GameObject* hide = (wheel ? touchControls : wheelControls).get();
  eng::GameObject* show = (wheel ? wheelControls : touchControls).get();
  // An object already in the wanted state gets no setActive call, so applying twice is harmless.
  if (hide && hide->activeSelf()) hide->setActive(false);
  if (show && !show->activeSelf()) show->setActive(true);
}

void ControlSchemeView::onEnable() { apply(); }
void ControlSchemeView::start() { apply(); }

void ControlSchemeView::update() {
  if (ControlScheme::changeCount() != appliedChange_) apply();
}

}  // namespace platform

using platform::ControlSchemeView;

OFFROAD_COMPONENT(ControlSchemeView) {
  t.field("touchControls", &ControlSchemeView::touchControls);
  t.field("wheelControls", &ControlSchemeView::wheelControls);
  t.op("apply", &ControlSchemeView::apply);
}
