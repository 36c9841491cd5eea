// vehicle_controller.h - a drivable vehicle: engine, pedals and steering on a RigidBody with
// four WheelColliders.
//
// Put it on the vehicle's root object, beside its RigidBody (mass, centre of mass) and over the
// chassis colliders. The wheels are WheelCollider components on child objects, named by the
// fields wheelFL, wheelFR, wheelRL, wheelRR. A slot left empty is filled, when the vehicle is
// first simulated, from the WheelColliders below the vehicle (not below another RigidBody) by
// where they sit: front is +Z of the vehicle, left is -X.
//
// Scene fields and their units are those of drive_model.h: maxEngineTorque, maxSpeed,
// maxSteerAngle, brakeTorque, rollingResistance. The engine starts stopped.
//
// The active player vehicle is the enabled VehicleController whose object became active most
// recently; only it reads the shared input and the keyboard.
#pragma once
#include <array>
#include <vector>

#include "engine/refs.h"
#include "platform/physics/physics_component.h"
#include "platform/vehicle/drive_model.h"
#include "platform/vehicle/impact_watch.h"
#include "platform/vehicle/vehicle_input.h"
#include "platform/vehicle/wheel_collider.h"

namespace platform {

class VehicleController : public PhysicsComponent {
 public:
  float maxEngineTorque = 400.0f;
  float maxSpeed = 45.0f;
  float maxSteerAngle = 30.0f;
  float brakeTorque = 1500.0f;
  float rollingResistance = 0.02f;
  eng::CompRef<WheelCollider> wheelFL, wheelFR, wheelRL, wheelRR;

  // The active player vehicle, or nullptr when no vehicle is enabled.
  static VehicleController* active();
  // Enabled vehicles, in the order they became active (the backend simulates them in it).
  static const std::vector<eng::Handle>& enabledVehicles();

  // --- Engine (traced) --------------------------------------------------------------------------
  void startEngine();
  // No more drive force; the vehicle rolls out.
  void killEngine();
  bool engineRunning() const { return engineRunning_; }

  // --- Settings; a negative or non-finite value is refused with a warning ------------------------
  void setMaxEngineTorque(float torque);
  void setMaxSpeed(float kmh);

  // --- Driving --------------------------------------------------------------------------------
  // This vehicle's own input, kept until set again (values are clamped to their ranges).
  void setInput(float steer, float gas, float brake);
  const VehicleInput& input() const { return input_; }
  // What drives it in the next step: its own input, and for the active vehicle also the
  // shared input and the keyboard (vehicle_input.h).
  VehicleInput effectiveInput() const;
  // The input the backend drives one step of `dt` seconds with: effectiveInput(), its key and
  // button steering followed at its rate (followSteerKey) and added to the analogue steering.
  VehicleInput stepInput(float dt);
  // The drive settings for a vehicle simulated with `wheels` wheels.
  DriveSetup driveSetup(int wheels) const;
  // Speed along the vehicle's heading, km/h (negative when reversing).
  float speedKmh() const;

  // The backend, after each simulated step of `dt`: the chassis' velocity just before and just
  // after it. An impact on the active vehicle asks the driving controller to rumble
  // (impact_watch.h, Input::requestRumble).
  void stepped(const glm::vec3& velocityBefore, const glm::vec3& velocityAfter, float dt);

  // The wheels by slot (kFrontLeft..kRearRight), filling empty slots from the children first;
  // nullptr where there is none.
  std::array<WheelCollider*, kWheelSlots> resolveWheels();

  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  bool engineRunning_ = false;
  bool warnedWheels_ = false;
  VehicleInput input_;
  float keySteer_ = 0.0f;  // where the keys and buttons have turned the wheel so far
  ImpactWatch impacts_;
};

}  // namespace platform
