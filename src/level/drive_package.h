// drive_package.h - the level's whole use of the vehicle-driving package, in one place.
//
// The level scripts start and kill the player vehicle's engine, pick the on-screen control
// scheme, change every vehicle's drive values, set the vehicle body's drag, move the follow
// camera and leave the towed jeep behind. Each call here does nothing (with a warning naming the
// object) when the scene lacks the part it needs, so a sparse scene never crashes a sequence.
#pragma once
#include "engine/object.h"
#include "engine/refs.h"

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

// --- Drive values of one vehicle: torque, then speed, then the suspension distance of the
// front-left, front-right, rear-left and rear-right wheel colliders. The VehicleController is
// looked up on the jeep's object, else in its subtree, whether the jeep is active or not.
// Returns false (with a warning) when the jeep has none.
bool setDriveValues(eng::GameObject& jeep, float maxTorque, float maxSpeed, float suspensionDistance);

// --- Bodies -------------------------------------------------------------------------------------
// Linear drag of the rigid body on `body` (the body traces it as "drag").
void setLinearDrag(eng::GameObject& body, float drag);

// --- Follow camera ------------------------------------------------------------------------------
void setFollow(platform::VehicleCamera* camera, float distance, float height);

// --- Towing: release the joint, unparent keeping the world pose, freeze the body --------------
void leaveBehind(eng::GameObject& towedJeep);

}  // namespace level
