// bullet_tow_links.cpp - tow joints for the scene's TrailerLinks.
#include "platform/vehicle/bullet/bullet_tow_links.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "engine/engine.h"
#include "platform/physics/bullet/bullet_convert.h"
#include "platform/physics/rigid_body.h"
#include "platform/vehicle/bullet/wheel_raycaster.h"
#include "platform/vehicle/trailer_link.h"
#include "platform/vehicle/vehicle_controller.h"

namespace platform::bullet {
namespace {

// Ties each attached, enabled TrailerLink to a Bullet ball joint and, if it has wheels, a raycast
// axle on the towed body. reconciled() matches links_ to the scene's links, beforeStep() switches
// axles on or off with the body's state, and bodyRemoving() drops links that use a departing body.
// Every removal goes through remove(), because the Bullet world keeps plain pointers to objects
// that links_ owns.
btRigidBody* bodyOn(const BulletWorld& world, const eng::GameObject& o) {
  auto* rb = o.getComponent<RigidBody>();
  return rb ? world.bodyOf(rb->handle()) : nullptr;
}

// A trailer's tyres: firm springs for its light load, a grip like the vehicles' own.
constexpr float kTrailerStiffness = 40.0f;
// Bullet's critical damping is 2 * sqrt(stiffness), about 12.6 for a stiffness of 40, so 4.5 is
// roughly 0.36 of critical and the springs settle after a little bounce.
constexpr float kTrailerDamper = 4.5f;
constexpr float kTrailerGrip = 1.8f;

}  // namespace

BulletTowLinks::BulletTowLinks(BulletWorld& world) : BulletWorldListener(world) {}

BulletTowLinks::~BulletTowLinks() {
  removeWhere(links_, [](const Link&) { return true; }, [this](size_t i) { remove(i); });
}

// The joint refers to both bodies, so losing either one ends the link.
void BulletTowLinks::bodyRemoving(btRigidBody& body) {
  removeWhere(links_, [&](const Link& l) { return l.vehicle == &body || l.towed == &body; },
              [this](size_t i) { remove(i); });
}

// Collects the handles that can be simulated now, makes or remakes their joints, then removes
// every link whose handle was not collected. A link that lacks a body on either side is skipped
// and so loses its joint.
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
      // The same pair of bodies keeps its joint, pivots and axle as first made; only a changed
      // body leads to a rebuild.
      if (it->vehicle == a && it->towed == b) continue;
      remove(static_cast<size_t>(it - links_.begin()));
    }
    // The hitch is given in the vehicle's space. Taking one world point into both body frames
    // starts the joint with no gap to pull shut: with unrotated bodies, a hitch at z = -3 and a
    // trailer at z = -5 give pivotB z = 2.
    const glm::vec3 hitch = glm::vec3(vehicle->object().worldMatrix() * glm::vec4(link->hitch, 1.0f));
    const btVector3 pivotA = a->getWorldTransform().inverse() * toBt(hitch);
    const btVector3 pivotB = b->getWorldTransform().inverse() * toBt(hitch);
    Link l{h, a, b, std::make_unique<btPoint2PointConstraint>(*a, *b, pivotA, pivotB), nullptr, nullptr};
    world_.dynamics().addConstraint(l.joint.get(), true);  // joined bodies do not collide
    if (link->wheelRadius > 0.0f) addAxle(l, *link);
    links_.push_back(std::move(l));
  }
  removeWhere(links_, [&](const Link& l) { return std::find(keep.begin(), keep.end(), l.link) == keep.end(); },
              [this](size_t i) { remove(i); });
}

void BulletTowLinks::addAxle(Link& l, const TrailerLink& link) {
  l.raycaster = std::make_unique<WheelRaycaster>(world_.dynamics(), *l.towed);
  btRaycastVehicle::btVehicleTuning tuning;
  tuning.m_maxSuspensionForce = 1e7f;
  l.axle = std::make_unique<btRaycastVehicle>(tuning, l.towed, l.raycaster.get());
  l.axle->setCoordinateSystem(0, 1, 2);
  const float rest = std::max(link.suspensionDistance, 0.01f);
  for (float side : {-0.5f, 0.5f}) {
    // Half the track to each side: a track of 1.6 puts the wheels at x = -0.8 and 0.8 from the
    // axle point.
    const btVector3 top = toBt(link.axle) + btVector3(side * link.track, 0, 0);
    btWheelInfo& info = l.axle->addWheel(top, btVector3(0, -1, 0), btVector3(-1, 0, 0), rest, link.wheelRadius, tuning, false);
    // Bullet takes this in centimetres, so a rest length of 0.3 m allows 30 cm of travel.
    info.m_maxSuspensionTravelCm = rest * 100.0f;
    info.m_suspensionStiffness = kTrailerStiffness;
    info.m_wheelsDampingCompression = kTrailerDamper;
    info.m_wheelsDampingRelaxation = kTrailerDamper;
    info.m_frictionSlip = kTrailerGrip;
    info.m_rollInfluence = 0.1f;
  }
  l.axle->resetSuspension();
  l.towed->setActivationState(DISABLE_DEACTIVATION);  // the axle acts on it every step
}

void BulletTowLinks::beforeStep(float) {
  for (Link& l : links_) {
    if (!l.axle) continue;
    // A kinematic trailer has no mass for its springs to carry: it rests until dynamic again.
    const bool rolling = !l.towed->isStaticOrKinematicObject();
    // Acts only on a change, so the axle is added once and removed once per switch.
    if (rolling != l.acting) {
      if (rolling)
        world_.dynamics().addAction(l.axle.get());
      else
        world_.dynamics().removeAction(l.axle.get());
      l.acting = rolling;
    }
    l.raycaster->beginStep();
  }
}

// The world must let go of the action and the joint before the erase frees them. Later links move
// down one index.
void BulletTowLinks::remove(size_t index) {
  if (links_[index].acting) world_.dynamics().removeAction(links_[index].axle.get());
  world_.dynamics().removeConstraint(links_[index].joint.get());
  links_.erase(links_.begin() + static_cast<std::ptrdiff_t>(index));
}

}  // namespace platform::bullet
