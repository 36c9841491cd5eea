// parking_trailer.cpp - the trailer of a parking challenge: hooking it on, the jack-knife and
// whether it stands in the bay.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/engine.h"
#include "engine/object.h"
#include "engine/trace.h"
#include "level/drive_package.h"
#include "level/game_play.h"
#include "level/parking_challenge.h"
#include "platform/physics/colliders.h"
#include "platform/physics/rigid_body.h"
#include "platform/vehicle/trailer_link.h"
#include "platform/vehicle/vehicle_camera.h"

namespace {

// Hooks the trailer on behind the vehicle, measures the angle between the two, penalises a
// jack-knife and steers the camera while towing. keepTrailer decides when hookTrailer may run, and
// that sets hooked_. The angle, speed, bay and camera methods then all go through hookedTrailer,
// so without an attached trailer they give zero or false, or do nothing. headingOf supplies the
// yaw in radians that hitchAngle compares.
float headingOf(const eng::GameObject& o) {
  const glm::vec3 f = o.rotation() * glm::vec3(0.0f, 0.0f, 1.0f);
  return std::atan2(f.x, f.z);  // 0 along +Z, growing towards +X
}

}  // namespace

// Can be called repeatedly, since hooked_ ends it early once the trailer is on. With a start point
// set, it waits until the vehicle is within kHookWithin of it on the ground; without one it hooks
// at once.
void ParkingChallenge::keepTrailer(eng::GameObject& vehicle) {
  // A respawn brings the hooked trailer along by itself (JeepCollisions::SetPos).
  if (hooked_ || !trailer.get()) return;
  const eng::GameObject* s = startPoint.get();
  if (s && glm::length(parking::ground(vehicle.position()) - parking::ground(s->position())) > kHookWithin) return;
  hookTrailer(vehicle);
}

void ParkingChallenge::hookTrailer(eng::GameObject& vehicle) {
  eng::GameObject* t = trailer.get();
  if (!t) return;
  // Off and on again: the link lets go of wherever it was and hooks on where it now stands.
  t->setActive(false);
  // trailerOffset_ is in the vehicle's own frame, so it is rotated into the world before it is
  // added.
  t->setPosition(vehicle.position() + vehicle.rotation() * trailerOffset_);
  t->setRotation(vehicle.rotation() * trailerTurn_);
  // Any speed left from before the move would otherwise pull at the fresh hitch.
  if (auto* rb = t->getComponent<platform::RigidBody>()) {
    rb->setVelocity(glm::vec3(0.0f));
    rb->setAngularVelocity(glm::vec3(0.0f));
  }
  t->setActive(true);
  hooked_ = true;
  jackknifed_ = false;
}

// hooked_ alone is not enough: the trailer must also be active and its link report attached.
// Callers must expect null.
eng::GameObject* ParkingChallenge::hookedTrailer() const {
  eng::GameObject* t = trailer.get();
  if (!t || !hooked_ || !t->activeInHierarchy()) return nullptr;
  auto* link = t->getComponent<platform::TrailerLink>();
  return link && link->attached() ? t : nullptr;
}

float ParkingChallenge::hitchAngle(const eng::GameObject& vehicle) const {
  const eng::GameObject* t = hookedTrailer();
  if (!t) return 0.0f;
  // Two headings can differ by almost a full turn across the ±180 seam: 170 minus -170 is 340,
  // which the loops bring back to -20.
  float deg = glm::degrees(headingOf(*t) - headingOf(vehicle));
  while (deg > 180.0f) deg -= 360.0f;
  while (deg < -180.0f) deg += 360.0f;
  return deg;
}

bool ParkingChallenge::trailerInside(const parking::Footprint& bayBox) const {
  eng::GameObject* t = hookedTrailer();
  auto* box = t ? t->getComponent<platform::BoxCollider>() : nullptr;
  if (!box) return false;
  const parking::Footprint f = parking::footprintOf(t->position(), t->rotation(), box->center, box->size);
  // The bay is a convex box, so if all four corners of the trailer's collider lie in it, the whole
  // outline does.
  for (float x : {-1.0f, 1.0f})
    for (float z : {-1.0f, 1.0f})
      if (!parking::contains(bayBox, f.centre + x * f.half.x * f.right + z * f.half.y * f.forward)) return false;
  return true;
}

float ParkingChallenge::trailerKmh() const {
  eng::GameObject* t = hookedTrailer();
  auto* rb = t ? t->getComponent<platform::RigidBody>() : nullptr;
  return rb ? 3.6f * glm::length(rb->velocity()) : 0.0f;
}

// jackknifed_ makes one fold count once, however many frames it lasts. A limit of zero or less
// turns the check off.
void ParkingChallenge::watchJackknife(const eng::GameObject& vehicle) {
  if (jackknifeDeg <= 0.0f) return;
  const float angle = std::fabs(hitchAngle(vehicle));
  if (jackknifed_) {
    // The margin stops an angle hovering at the limit from being charged again and again. With a
    // limit of 60 and a margin of 10, say, the hitch must come under 50 before another fold
    // counts.
    if (angle < jackknifeDeg - kJackknifeRearm) jackknifed_ = false;
    return;
  }
  if (angle <= jackknifeDeg) return;
  jackknifed_ = true;
  ++jackknifes_;
  eng::trace().event("parkingHit", {{"kind", "jackknife"}, {"path", object().path()}, {"degrees", angle},
                                    {"penalty", jackknifeFails ? 0.0f : jackknifePenalty}});
  if (jackknifeFails) {
    fail("The trailer jack-knifed");
    return;
  }
  penalties_ += jackknifePenalty;
  char buf[48];
  std::snprintf(buf, sizeof buf, "Jack-knife! +%.0f s", jackknifePenalty);
  notice(buf);
}

void ParkingChallenge::aimCamera(float speedKmh) {
  if (!hookedTrailer()) return;
  GamePlay* gp = GamePlay::Instance.get();
  platform::VehicleCamera* cam = gp ? gp->drvCam.get() : nullptr;
  if (!cam) return;
  const float wanted = speedKmh < -kBackingKmh ? reverseLookBehind : cameraLookBehind;
  const float step = kLookShiftRate * static_cast<float>(eng::deltaTime());
  // The look moves by at most kLookShiftRate per second, so a brief change of direction does not
  // swing the camera round.
  lookBehind_ += std::clamp(wanted - lookBehind_, -step, step);
  cam->setLookBehind(lookBehind_);
  // The share of the way from the towing look to the backing one, for the camera's stand.
  const float span = reverseLookBehind - cameraLookBehind;
  // Equal towing and backing looks would mean dividing by zero, so the share stays 0 and the
  // towing stand is kept. A negative span works too, as both signs cancel.
  const float share = std::abs(span) > 1e-3f ? std::clamp((lookBehind_ - cameraLookBehind) / span, 0.0f, 1.0f) : 0.0f;
  // A reverse setting of zero or less means the towing value is used for backing as well.
  const float backDistance = reverseCameraDistance > 0.0f ? reverseCameraDistance : cameraDistance;
  const float backHeight = reverseCameraHeight > 0.0f ? reverseCameraHeight : cameraHeight;
  level::setFollow(cam, cameraDistance + (backDistance - cameraDistance) * share,
                   cameraHeight + (backHeight - cameraHeight) * share);
}
