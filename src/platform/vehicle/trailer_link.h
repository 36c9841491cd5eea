// trailer_link.h - tows its object behind the active player vehicle.
//
// Put it on the towed object, which has its own RigidBody. Each time the object becomes
// active it hooks on to the vehicle that is active at that moment: a ball joint at `hitch`
// (in the towing vehicle's frame; its rear by default) holds the two where they are. The two
// do not collide while joined. detach() lets go before the next physics step; the towed body
// then rolls on by itself (make it kinematic to leave it standing). Hooking on and letting go
// are traced ("trailer").
//
// A trailer rolls on its own axle: with wheelRadius above zero the towed body gets two free
// wheels (no drive, no brake, no steering) on suspension, `track` apart across its X, their
// suspension tops at `axle` in its frame. They grip sideways as tyres do, so the trailer
// follows the hitch along its own heading and swings about it when reversed. Without wheels
// the body slides on its colliders (the career's towed jeep).
#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "engine/handle.h"
#include "platform/physics/physics_component.h"

namespace platform {

class VehicleController;

class TrailerLink : public PhysicsComponent {
 public:
  glm::vec3 hitch{0.0f, 0.5f, -2.5f};
  float wheelRadius = 0.0f;  // metres; 0: no wheels of its own
  glm::vec3 axle{0.0f};      // the middle of the axle's suspension tops, in the towed body's frame
  float track = 1.6f;        // metres between the two wheels
  float suspensionDistance = 0.25f;

  void detach();
  // Joined (or to be joined at the next step) to a vehicle that still exists.
  bool attached() const;
  VehicleController* towingVehicle() const;

  // Enabled links, in the order they became active.
  static const std::vector<eng::Handle>& enabledLinks();

  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  eng::Handle vehicle_;  // the VehicleController towing this object
  bool linked_ = false;
};

}  // namespace platform
