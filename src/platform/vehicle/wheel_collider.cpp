// wheel_collider.cpp - wheel field checks and registration.
#include "platform/vehicle/wheel_collider.h"

#include <cmath>
#include <string>

#include "engine/log.h"
#include "engine/object.h"
#include "engine/registry.h"

namespace platform {
namespace {

// Keeps wheel settings usable: awake swaps bad field values for defaults with a warning, while
// setSuspensionDistance rejects a bad value and keeps the current one. The registration at the end
// ties each field to its name.
void checkPositive(float& value, float fallback, const char* field, const eng::GameObject& o) {
  // The finite test is needed for infinity, which would pass the comparison with zero.
  if (std::isfinite(value) && value > 0.0f) return;
  eng::warn("WheelCollider on " + o.path() + ": " + field + " must be a positive number; " + std::to_string(fallback) +
            " is used");
  value = fallback;
}

}  // namespace

void WheelCollider::setSuspensionDistance(float distance) {
  // NaN compares false with everything, so the range test alone would let it through.
  if (!std::isfinite(distance) || distance < 0.01f) {
    eng::warn("WheelCollider on " + object().path() + ": suspension distance " + std::to_string(distance) +
              " refused; it stays " + std::to_string(suspensionDistance));
    return;
  }
  suspensionDistance = distance;
}

void WheelCollider::awake() {
  // These fallbacks repeat the member initialisers in the class, so change both together. Values
  // assigned directly to the fields later do not pass through here.
  checkPositive(radius, 0.4f, "radius", object());
  checkPositive(suspensionDistance, 0.3f, "suspensionDistance", object());
  checkPositive(suspensionStiffness, 30.0f, "suspensionStiffness", object());
  checkPositive(suspensionDamper, 4.4f, "suspensionDamper", object());
  checkPositive(frictionSlip, 2.0f, "frictionSlip", object());
}

}  // namespace platform

using platform::WheelCollider;

OFFROAD_COMPONENT(WheelCollider) {
  t.field("radius", &WheelCollider::radius);
  t.field("suspensionDistance", &WheelCollider::suspensionDistance);
  t.field("suspensionStiffness", &WheelCollider::suspensionStiffness);
  t.field("suspensionDamper", &WheelCollider::suspensionDamper);
  t.field("frictionSlip", &WheelCollider::frictionSlip);
}
