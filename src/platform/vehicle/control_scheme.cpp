// control_scheme.cpp - the package-wide control scheme.
#include "platform/vehicle/control_scheme.h"

#include <string>

#include "engine/log.h"
#include "engine/trace.h"

namespace platform {
namespace {
// Holds one scheme for the whole program and a count of accepted sets, both changed only by set().
// Readers poll them; nothing is called back.
ControlScheme::Scheme gScheme = ControlScheme::TouchScreen;
uint64_t gChanges = 0;
}  // namespace

void ControlScheme::set(Scheme scheme) {
  // The enum's values are 0 and 2, so a cast 1 lies between them; testing each scheme refuses it
  // where a range check would not.
  if (scheme != TouchScreen && scheme != SteeringWheel) {
    eng::warn("ControlScheme: " + std::to_string(static_cast<int>(scheme)) + " is not a control scheme; " +
              name(gScheme) + " stays");
    return;
  }
  gScheme = scheme;
  ++gChanges;
  eng::trace().event("controlScheme", {{"scheme", name(scheme)}, {"value", static_cast<int>(scheme)}});
}

ControlScheme::Scheme ControlScheme::current() { return gScheme; }

uint64_t ControlScheme::changeCount() { return gChanges; }

const char* ControlScheme::name(Scheme scheme) {
  switch (scheme) {
    case TouchScreen: return "TouchScreen";
    case SteeringWheel: return "SteeringWheel";
  }
  return "?";
}

}  // namespace platform
