// orbit_camera.cpp - the orbiting menu camera.
#include "menu/orbit_camera.h"

#include "engine/engine.h"
#include "engine/registry.h"

// Turns one object around another once per update, looking both references up again each time, so
// either may go missing and the step is skipped.
eng::Slot<CameraRotateAround> CameraRotateAround::instance;

void CameraRotateAround::awake() { instance.set(this); }

void CameraRotateAround::update() {
  if (!CheckForRotate) return;
  eng::GameObject* orbiter = RotateCamera.get();
  eng::GameObject* centre = Player.get();
  if (!orbiter || !centre) return;  // nothing to orbit, or nothing to orbit around
  // The angle scales with frame time: at the default 40, a 0.1 s frame turns it 4 degrees.
  orbiter->rotateAround(centre->position(), glm::vec3(0.0f, 1.0f, 0.0f), speed * eng::deltaTime());
}

OFFROAD_COMPONENT(CameraRotateAround) {
  t.field("RotateCamera", &CameraRotateAround::RotateCamera);
  t.field("Player", &CameraRotateAround::Player);
  t.field("CheckForRotate", &CameraRotateAround::CheckForRotate);
  t.field("speed", &CameraRotateAround::speed);
}
