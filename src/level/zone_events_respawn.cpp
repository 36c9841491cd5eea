// zone_events_respawn.cpp - JeepCollisions' respawn and the bounds that call it by themselves.
#include <glm/gtc/quaternion.hpp>

#include "engine/engine.h"
#include "engine/object.h"
#include "engine/trace.h"
#include "level/game_play.h"
#include "level/zone_events.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/vehicle/trailer_link.h"
#include "platform/vehicle/vehicle_camera.h"
#include "platform/vehicle/vehicle_controller.h"

namespace {

// Every body in the vehicle's hierarchy (the vehicle and a jeep it tows) comes to rest.
void stopBodies(eng::GameObject& o) {
  if (auto* rb = o.getComponent<platform::RigidBody>()) {
    rb->setVelocity(glm::vec3(0.0f));
    rb->setAngularVelocity(glm::vec3(0.0f));
  }
  for (size_t i = 0; i < o.childCount(); ++i) stopBodies(*o.child(i));
}

bool isBelow(const eng::GameObject& o, const eng::GameObject& root) {
  for (const eng::GameObject* p = o.parent(); p; p = p->parent())
    if (p == &root) return true;
  return false;
}

// A trailer the vehicle tows comes along, straight behind it with its coupler on the hitch
// (one among the vehicle's own children moves with it anyway). Placed before the next physics
// step, the joint never sees the two far apart.
void bringTrailers(eng::GameObject& vehicle, const glm::mat4& before) {
  const auto* car = vehicle.getComponent<platform::VehicleController>();
  if (!car) return;
  for (const eng::Handle& h : platform::TrailerLink::enabledLinks()) {
    auto* link = dynamic_cast<platform::TrailerLink*>(eng::resolveComponent(h));
    if (!link || !link->attached() || link->towingVehicle() != car) continue;
    eng::GameObject& towed = link->object();
    if (isBelow(towed, vehicle)) continue;
    const glm::vec3 coupler = glm::vec3(glm::inverse(towed.worldMatrix()) * before * glm::vec4(link->hitch, 1.0f));
    const glm::vec3 hitch = glm::vec3(vehicle.worldMatrix() * glm::vec4(link->hitch, 1.0f));
    towed.setRotation(vehicle.rotation());
    towed.setPosition(hitch - vehicle.rotation() * coupler);
    stopBodies(towed);
  }
}

}  // namespace

void JeepCollisions::SetPos() {
  // The physics notices the transform change and moves the body there, now at rest.
  const glm::mat4 before = object().worldMatrix();
  object().setPosition(Pos);
  object().setRotation(Ros);
  stopBodies(object());
  bringTrailers(object(), before);
  tippedFor_ = 0.0f;
  // The follow camera cuts to the vehicle: closing in from where it was, it flew across the
  // level for a second, showing the vehicle small and far away.
  if (GamePlay* gp = GamePlay::Instance.get())
    if (platform::VehicleCamera* cam = gp->drvCam.get()) cam->snap();
}

void JeepCollisions::respawn(const char* reason) {
  eng::trace().event("respawn", {{"path", object().path()}, {"reason", reason}});
  SetPos();
}

void JeepCollisions::update() {
  const auto* body = object().getComponent<platform::RigidBody>();
  if (!body || body->kinematic()) {
    tippedFor_ = 0.0f;
    return;
  }
  const glm::vec3 p = object().position();
  glm::vec3 lo, hi;
  const platform::PhysicsWorld* world = platform::PhysicsWorld::current();
  if (world && world->staticBounds(lo, hi)) {
    if (p.y < lo.y - kFallDepth) return respawn("fell below the ground");
    if (p.x < lo.x - kOutsideMargin || p.x > hi.x + kOutsideMargin || p.z < lo.z - kOutsideMargin ||
        p.z > hi.z + kOutsideMargin)
      return respawn("left the playable area");
    float ground = 0.0f;
    if (world->groundHeight(p.x, p.z, ground) && p.y < ground - kSunkDepth) return respawn("sank into the ground");
  }
  const float up = (object().rotation() * glm::vec3(0.0f, 1.0f, 0.0f)).y;
  tippedFor_ = up < kTippedUp ? tippedFor_ + object().engine().deltaTime() : 0.0f;
  if (tippedFor_ >= kTippedSeconds) respawn("lay on its side or roof");
}
