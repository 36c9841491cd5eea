// bullet_tow_links.cpp - tow joints for the scene's TrailerLinks.
#include "platform/vehicle/bullet/bullet_tow_links.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "engine/engine.h"
#include "platform/physics/bullet/bullet_convert.h"
#include "platform/physics/rigid_body.h"
#include "platform/vehicle/trailer_link.h"
#include "platform/vehicle/vehicle_controller.h"

namespace platform::bullet {
namespace {

btRigidBody* bodyOn(const BulletWorld& world, const eng::GameObject& o) {
  auto* rb = o.getComponent<RigidBody>();
  return rb ? world.bodyOf(rb->handle()) : nullptr;
}

}  // namespace

BulletTowLinks::BulletTowLinks(BulletWorld& world) : BulletWorldListener(world) {}

BulletTowLinks::~BulletTowLinks() {
  removeWhere(links_, [](const Link&) { return true; }, [this](size_t i) { remove(i); });
}

void BulletTowLinks::bodyRemoving(btRigidBody& body) {
  removeWhere(links_, [&](const Link& l) { return l.vehicle == &body || l.towed == &body; },
              [this](size_t i) { remove(i); });
}

void BulletTowLinks::reconciled() {
  eng::Engine& engine = world_.engine();
  std::vector<eng::Handle> keep;
  for (eng::Handle h : TrailerLink::enabledLinks()) {
    auto* link = dynamic_cast<TrailerLink*>(engine.getComponent(h));
    if (!link || !link->attached()) continue;
    VehicleController* vehicle = link->towingVehicle();
    btRigidBody* a = bodyOn(world_, vehicle->object());
    btRigidBody* b = bodyOn(world_, link->object());
    if (!a || !b || a == b) continue;
    keep.push_back(h);
    auto it = std::find_if(links_.begin(), links_.end(), [&](const Link& l) { return l.link == h; });
    if (it != links_.end()) {
      if (it->vehicle == a && it->towed == b) continue;
      remove(static_cast<size_t>(it - links_.begin()));
    }
    const glm::vec3 hitch = glm::vec3(vehicle->object().worldMatrix() * glm::vec4(link->hitch, 1.0f));
    const btVector3 pivotA = a->getWorldTransform().inverse() * toBt(hitch);
    const btVector3 pivotB = b->getWorldTransform().inverse() * toBt(hitch);
    Link l{h, a, b, std::make_unique<btPoint2PointConstraint>(*a, *b, pivotA, pivotB)};
    world_.dynamics().addConstraint(l.joint.get(), true);  // joined bodies do not collide
    links_.push_back(std::move(l));
  }
  removeWhere(links_, [&](const Link& l) { return std::find(keep.begin(), keep.end(), l.link) == keep.end(); },
              [this](size_t i) { remove(i); });
}

void BulletTowLinks::remove(size_t index) {
  world_.dynamics().removeConstraint(links_[index].joint.get());
  links_.erase(links_.begin() + static_cast<std::ptrdiff_t>(index));
}

}  // namespace platform::bullet
