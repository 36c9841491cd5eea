// bullet_tow_links.h - a ball joint per attached TrailerLink, between the towing vehicle's
// body and the towed body, made where the two stand when the link is first simulated. A link
// with wheels (trailer_link.h) also gives the towed body a two-wheeled raycast axle that
// rolls freely and grips sideways.
#pragma once
#include <memory>
#include <vector>

#include "engine/handle.h"
#include "platform/physics/bullet/bullet_world.h"

class btPoint2PointConstraint;
class btRaycastVehicle;
class btRigidBody;

namespace platform {
class TrailerLink;
}

namespace platform::bullet {

class WheelRaycaster;

class BulletTowLinks : public BulletWorldListener {
 public:
  explicit BulletTowLinks(BulletWorld& world);
  ~BulletTowLinks() override;

  void bodyRemoving(btRigidBody& body) override;
  void reconciled() override;
  void beforeStep(float dt) override;

 private:
  struct Link {
    eng::Handle link;
    btRigidBody* vehicle = nullptr;
    btRigidBody* towed = nullptr;
    std::unique_ptr<btPoint2PointConstraint> joint;
    std::unique_ptr<WheelRaycaster> raycaster;  // the trailer's axle, where it has one
    std::unique_ptr<btRaycastVehicle> axle;
    bool acting = false;  // the axle is added to the world as an action
  };
  void addAxle(Link& l, const TrailerLink& link);
  void remove(size_t index);

  std::vector<Link> links_;  // creation order
};

}  // namespace platform::bullet
