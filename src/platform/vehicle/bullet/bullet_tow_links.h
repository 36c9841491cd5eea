// bullet_tow_links.h - a ball joint per attached TrailerLink, between the towing vehicle's
// body and the towed body, made where the two stand when the link is first simulated.
#pragma once
#include <memory>
#include <vector>

#include "engine/handle.h"
#include "platform/physics/bullet/bullet_world.h"

class btPoint2PointConstraint;
class btRigidBody;

namespace platform::bullet {

class BulletTowLinks : public BulletWorldListener {
 public:
  explicit BulletTowLinks(BulletWorld& world);
  ~BulletTowLinks() override;

  void bodyRemoving(btRigidBody& body) override;
  void reconciled() override;

 private:
  struct Link {
    eng::Handle link;
    btRigidBody* vehicle = nullptr;
    btRigidBody* towed = nullptr;
    std::unique_ptr<btPoint2PointConstraint> joint;
  };
  void remove(size_t index);

  std::vector<Link> links_;  // creation order
};

}  // namespace platform::bullet
