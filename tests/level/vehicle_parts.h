// vehicle_parts.h - the driving package's parts on the test vehicles, and readers for what the
// level asked of the package.
#pragma once
#include "engine/object.h"
#include "platform/vehicle/control_scheme.h"
#include "platform/vehicle/vehicle_camera.h"

namespace leveltest {

class LevelWorld;

// A drivable vehicle: RigidBody, VehicleController and four wheels (children FL, FR, RL, RR).
void addVehicleParts(eng::GameObject& jeep);
// The towed jeep: its own RigidBody and a TrailerLink.
void addTowedJeepParts(eng::GameObject& towed);

bool playerEngineRunning(LevelWorld& w);

using ControlSchemeForTest = platform::ControlScheme::Scheme;
inline void setControlSchemeForTest(ControlSchemeForTest s) { platform::ControlScheme::set(s); }
inline ControlSchemeForTest currentControlScheme() { return platform::ControlScheme::current(); }

// Torque, speed and the suspension distance shared by all four wheels (-1 if they differ).
struct DriveValues {
  float torque = 0, speed = 0, suspension = 0;
  friend bool operator==(const DriveValues&, const DriveValues&) = default;
};
DriveValues driveValuesOf(eng::GameObject& jeep);
// Gives the jeep these figures directly, as a scene would.
void setDriveValuesOf(eng::GameObject& jeep, const DriveValues& d);

float dragOf(eng::GameObject& body);
bool isKinematic(eng::GameObject& body);
// The link has let go of its vehicle (or was never joined).
bool trailerDetached(eng::GameObject& towed);

inline float followDistance(const platform::VehicleCamera& c) { return c.getDistance(); }
inline float followHeight(const platform::VehicleCamera& c) { return c.getHeight(); }

}  // namespace leveltest
