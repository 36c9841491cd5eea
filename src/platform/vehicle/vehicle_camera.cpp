// vehicle_camera.cpp - follow camera behaviour and registration.
#include "platform/vehicle/vehicle_camera.h"

#include <cmath>
#include <string>
#include <glm/gtc/quaternion.hpp>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/registry.h"
#include "platform/vehicle/vehicle_controller.h"

namespace platform {

// Turns the active vehicle's pose into a camera pose once per update: a flat heading gives a focus
// point and a wanted position, the object moves towards that position, and it is then aimed from
// where it actually ended up. followed_ decides between gliding and jumping, since gliding needs
// the same vehicle as in the last update that found one. The setters guard fields that update()
// reads directly, keeping the old value when the new one is not finite.
void VehicleCamera::setDistance(float d) {
  if (std::isfinite(d))
    distance = d;
  else
    eng::warn("VehicleCamera on " + object().path() + ": distance must be finite; it stays " + std::to_string(distance));
}

void VehicleCamera::setHeight(float h) {
  if (std::isfinite(h))
    height = h;
  else
    eng::warn("VehicleCamera on " + object().path() + ": height must be finite; it stays " + std::to_string(height));
}

void VehicleCamera::setLookBehind(float metres) {
  if (std::isfinite(metres))
    lookBehind = metres;
  else
    eng::warn("VehicleCamera on " + object().path() + ": lookBehind must be finite; it stays " +
              std::to_string(lookBehind));
}

void VehicleCamera::onEnable() { followed_ = {}; }

void VehicleCamera::update() {
  VehicleController* vehicle = VehicleController::active();
  if (!vehicle) return;
  const eng::GameObject& target = vehicle->object();
  const glm::vec3 up(0.0f, 1.0f, 0.0f);
  glm::vec3 heading = target.forward();
  heading.y = 0.0f;
  // Pointing straight up or down: keep behind where the camera already is.
  if (glm::length(heading) < 1e-3f) heading = target.position() - object().position();
  heading.y = 0.0f;
  // With the camera exactly above or below the vehicle the fallback is zero too, and normalizing
  // it would give NaN; +Z stands in.
  heading = glm::length(heading) < 1e-3f ? glm::vec3(0, 0, 1) : glm::normalize(heading);
  const glm::vec3 focus = target.position() - heading * lookBehind;
  const glm::vec3 wanted = focus - heading * distance + up * height;

  glm::vec3 position = wanted;
  if (followed_ == vehicle->handle()) {
    float rate = std::isfinite(smoothing) && smoothing > 0.0f ? smoothing : 0.0f;
    // The exponential makes the glide independent of frame rate: at rate 6 a 1/60 s frame covers
    // about 9.5% of the gap, and two such frames cover as much as one of 1/30 s.
    float blend = 1.0f - std::exp(-rate * eng::deltaTime());
    position = glm::mix(object().position(), wanted, rate > 0.0f ? blend : 1.0f);
  }
  followed_ = vehicle->handle();
  object().setPosition(position);
  glm::vec3 look = focus - position;
  if (glm::length(look) > 1e-4f) object().setRotation(glm::quatLookAtLH(glm::normalize(look), up));
}

}  // namespace platform

using platform::VehicleCamera;

OFFROAD_COMPONENT(VehicleCamera) {
  t.field("distance", &VehicleCamera::distance);
  t.field("height", &VehicleCamera::height);
  t.field("smoothing", &VehicleCamera::smoothing);
  t.field("lookBehind", &VehicleCamera::lookBehind);
}
