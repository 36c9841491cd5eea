// control_scheme.h - which on-screen driving controls the player uses.
//
// A package-wide setting: it stays in force until set again, across scene loads, and starts
// as TouchScreen. Every set is traced ("controlScheme"). The keyboard drives in every scheme;
// the on-screen controls read current() to decide what to show (buttons or a wheel, see
// control_scheme_view.h) and write what the player does into VehicleInput::shared().
#pragma once
#include <cstdint>

namespace platform {

class ControlScheme {
 public:
  enum Scheme { TouchScreen = 0, SteeringWheel = 2 };

  // A value that is not one of the schemes is refused with a warning.
  static void set(Scheme scheme);
  static Scheme current();
  static const char* name(Scheme scheme);
  // Goes up by one with every accepted set, even one that keeps the scheme, so a view that
  // remembers the count it last applied knows when to look again.
  static uint64_t changeCount();
};

}  // namespace platform
