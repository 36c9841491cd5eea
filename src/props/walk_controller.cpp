// walk_controller.cpp - keyboard walking for the walk-through scene.
#include "props/walk_controller.h"

#include "engine/engine.h"
#include "engine/registry.h"
#include "platform/input/input.h"
#include "platform/services.h"

void WalkController::update() {
  using platform::Key;
  const platform::Input& in = platform::input();
  float dt = eng::deltaTime();
  // Opposite keys cancel out: Right with Left gives 1 - 1 = 0. An arrow and its letter count once,
  // so Right with D still gives 1.
  float turn = (in.keyHeld(Key::Right) || in.keyHeld(Key::D) ? 1.0f : 0.0f) -
               (in.keyHeld(Key::Left) || in.keyHeld(Key::A) ? 1.0f : 0.0f);
  float walk = (in.keyHeld(Key::Up) || in.keyHeld(Key::W) ? 1.0f : 0.0f) -
               (in.keyHeld(Key::Down) || in.keyHeld(Key::S) ? 1.0f : 0.0f);
  eng::GameObject& o = object();
  // The turn comes before the step, so the step follows the new heading. Multiplying on the left
  // turns about the world's vertical axis; at 90 degrees per second a frame of 0.02 s turns 1.8
  // degrees.
  if (turn != 0.0f)
    o.setRotation(glm::angleAxis(glm::radians(turn * turnSpeed * dt), glm::vec3(0, 1, 0)) * o.rotation());
  if (walk != 0.0f) o.setPosition(o.position() + o.forward() * (walk * speed * dt));
  // Done after both moves, so that the camera gets this frame's pose and does not trail by a
  // frame.
  if (eng::GameObject* cam = view.get()) {
    cam->setPosition(o.position() + glm::vec3(0, eyeHeight, 0));
    cam->setRotation(o.rotation());
  }
}

OFFROAD_COMPONENT(WalkController) {
  t.field("speed", &WalkController::speed);
  t.field("turnSpeed", &WalkController::turnSpeed);
  t.field("eyeHeight", &WalkController::eyeHeight);
  t.field("view", &WalkController::view);
}
