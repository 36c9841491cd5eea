// drive_package.h - the level's whole use of the vehicle-driving package, in one place.
//
// The level scripts start and kill the player vehicle's engine, pick the on-screen control
// scheme, change every vehicle's drive values, set the vehicle body's drag, move the follow
// camera and leave the towed jeep behind. Each call here does nothing (with a warning naming the
// object) when the scene lacks the part it needs, so a sparse scene never crashes a sequence.
#pragma once
#include <array>
#include <optional>

#include "engine/object.h"
#include "engine/refs.h"
#include "platform/physics/rigid_body.h"

namespace platform {
class VehicleCamera;
}

namespace level {

// --- The active player vehicle (the one activated from GamePlay.jeeps) -----------------------
void startPlayerEngine();
void killPlayerEngine();  // it stops driving and rolls out

// --- Control scheme: stays in force until set again ------------------------------------------
void useTouchScreen();
void useSteeringWheel();
bool steeringWheelInForce();

// --- Drive values of one vehicle: torque, then speed, then the suspension distance of the
// front-left, front-right, rear-left and rear-right wheel colliders. The VehicleController is
// looked up on the jeep's object, else in its subtree, whether the jeep is active or not.
// Returns false (with a warning) when the jeep has none.
bool setDriveValues(eng::GameObject& jeep, float maxTorque, float maxSpeed, float suspensionDistance);

// A vehicle's own drive values as the scene gave them, so a drive setting can be undone.
struct DriveFigures {
  float maxTorque = 0.0f;
  float maxSpeed = 0.0f;
  std::array<float, 4> suspension{};  // front left, front right, rear left, rear right
  std::array<bool, 4> hasWheel{};
};
// The jeep's current figures; nullopt (no warning) when it has no VehicleController.
std::optional<DriveFigures> driveFigures(eng::GameObject& jeep);
// Puts back figures read by driveFigures (wheels it did not find are left alone).
void restoreDriveFigures(eng::GameObject& jeep, const DriveFigures& figures);

// --- Bodies -------------------------------------------------------------------------------------
// Linear drag of the rigid body on `body` (the body traces it as "drag").
void setLinearDrag(eng::GameObject& body, float drag);

// --- Holding the player vehicle still (the pause) ----------------------------------------------
// hold: zeroes the active player vehicle's velocity and makes its body kinematic, so it stands
// where it is whatever the pedals or the level's time do; a hold already in place is kept.
// release: gives the body back its own kinematic flag and leaves it at rest. Either does
// nothing (the hold stays empty) when there is no player vehicle with a RigidBody.
struct VehicleHold {
  eng::CompRef<platform::RigidBody> body;
  bool wasKinematic = false;
};
void holdPlayerVehicle(VehicleHold& hold);
void releaseVehicle(VehicleHold& hold);

// --- Follow camera ------------------------------------------------------------------------------
void setFollow(platform::VehicleCamera* camera, float distance, float height);

// --- Towing: release the joint, unparent keeping the world pose, freeze the body --------------
void leaveBehind(eng::GameObject& towedJeep);

}  // namespace level
