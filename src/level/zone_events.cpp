// zone_events.cpp - JeepCollisions start-up, zone dispatch, shared step words and
// registration.
#include "level/zone_events.h"

#include <cmath>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/registry.h"
#include "level/drive_package.h"
#include "level/game_play.h"
#include "level/list_entry.h"
#include "platform/ui/ui_elements.h"

// Runs the scripted events a vehicle sets off by driving into trigger zones. onTriggerEnter()
// hands the zone to sequenceFor(), which picks a coroutine by tag, and start() runs it on this
// component. The remaining functions are short steps those coroutines share. Steps that need the
// level controller look it up on each call and allow for its absence, so a sequence resuming after
// a wait holds no pointer from before it.
eng::Slot<JeepCollisions> JeepCollisions::Instance;

void JeepCollisions::awake() {
  Instance.set(this);
  Passanger.setActive(false);
}

// The zone travels as an ObjRef, not a reference, because a sequence can outlive this call and
// must be able to find the zone gone when it resumes.
void JeepCollisions::onTriggerEnter(eng::GameObject& zone) { start(sequenceFor(eng::ObjRef(&zone))); }

eng::Task JeepCollisions::sequenceFor(eng::ObjRef zone) {
  // The tag is read afresh for each comparison, as the zone script has always done.
  auto tagIs = [&zone](const char* tag) {
    const eng::GameObject* z = zone.get();
    return z && z->tag() == tag;
  };
  if (tagIs("Finish")) {
    // Without a controller the level counts as 0, which matches none of the three endings, so the
    // entry starts nothing beyond the warning.
    const GamePlay* gp = controller("Finish");
    const int levelNo = gp ? gp->LevelNo : 0;
    if (levelNo == 1) return finishLevel1(zone);
    if (levelNo == 2) return finishLevel2(zone);
    if (levelNo == 3) return finishLevel3(zone);
    return {};  // other levels have no ending here; the zone keeps its tag
  }
  if (tagIs("checkPoint")) return checkPointZone(zone);
  if (tagIs("Coins")) return coinsZone(zone);
  if (tagIs("DummyJeep")) return dummyJeepZone(zone);
  if (tagIs("DeAttach")) return deAttachZone(zone);
  if (tagIs("Bander")) return banderZone(zone);
  if (tagIs("Gorila")) return gorilaZone(zone);
  if (tagIs("GiraffeCutScene")) return giraffeZone(zone);
  if (tagIs("Army")) return armyZone(zone);
  if (tagIs("Warning")) return warningZone(zone);
  if (tagIs("SmallBander")) return smallBanderZone(zone);
  if (tagIs("NoFuel")) return noFuelZone(zone);
  if (tagIs("Capture")) return captureZone(zone);
  if (tagIs("Memories")) return memoriesZone(zone);
  if (tagIs("Final")) return finalZone(zone);
  return {};
}

// --- Step words ---------------------------------------------------------------------------------

GamePlay* JeepCollisions::controller(const char* step) {
  GamePlay* gp = GamePlay::Instance.get();
  if (!gp) eng::warn(std::string("JeepCollisions: ") + step + " needs a live GamePlay; step skipped");
  return gp;
}

eng::ObjRef JeepCollisions::levelObject(eng::ObjRef GamePlay::*field) {
  GamePlay* gp = controller("a level object");
  return gp ? gp->*field : eng::ObjRef();
}

eng::ObjRef JeepCollisions::cutScene(int index) {
  GamePlay* gp = controller("a completion cut scene");
  return gp ? level::entry(gp->CompleteCutscenes, index, "GamePlay.CompleteCutscenes") : eng::ObjRef();
}

void JeepCollisions::showControls(bool shown) { levelObject(&GamePlay::controls).setActive(shown); }

void JeepCollisions::drag(float value) { level::setLinearDrag(object(), value); }

// Started as its own sequence, so the caller goes on at once instead of waiting while the picture
// is shown.
void JeepCollisions::capture() { start(CaptureScreenshot()); }

void JeepCollisions::aimCaptureAt(int cutSceneIndex) {
  GamePlay* gp = controller("aiming the capture");
  if (!gp) return;
  const eng::ObjRef holder = cutScene(cutSceneIndex).child(0);
  if (holder && !holder->getComponent<platform::Camera>())
    eng::warn(holder.describe() + " carries no Camera; the capture keeps no camera");
  // Assigned even when the holder is missing or has no Camera, so a later capture cannot use the
  // camera of an earlier cut scene.
  gp->targetCamera = eng::CompRef<platform::Camera>(holder);
}

void JeepCollisions::placeAtVehicle(eng::ObjRef cutPiece, float lookAhead) {
  eng::GameObject* piece = cutPiece.get();
  if (!piece) return;
  const eng::GameObject& body = object();
  glm::vec3 ahead = body.rotation() * glm::vec3(0.0f, 0.0f, 1.0f);
  ahead.y = 0.0f;
  // A vehicle standing on its nose or tail has almost no forward direction left once y is dropped.
  // Normalizing that would divide by nearly zero, so world +Z stands in.
  ahead = glm::length(ahead) > 1e-3f ? glm::normalize(ahead) : glm::vec3(0.0f, 0.0f, 1.0f);
  // With x first, atan2 measures the angle from +Z towards +X: ahead (1, 0, 0) gives 90 degrees,
  // and that turn about Y carries +Z onto +X.
  const glm::quat heading = glm::angleAxis(std::atan2(ahead.x, ahead.z), glm::vec3(0.0f, 1.0f, 0.0f));
  // For a vehicle at (10, 5, 20) heading along +Z with lookAhead 4, the piece lands at (10, 4,
  // 16); 1 m up and 4 m along from there is the vehicle again.
  piece->setPosition(body.position() - glm::vec3(0.0f, 1.0f, 0.0f) - ahead * lookAhead);
  piece->setRotation(heading);
}

void JeepCollisions::completeLevel() {
  if (GamePlay* gp = controller("Oncomplete")) gp->Oncomplete();
}

void JeepCollisions::playLevelSound(eng::CompRef<platform::AudioSource> GamePlay::*field) {
  GamePlay* gp = controller("a level sound");
  if (!gp) return;
  // An unset sound is passed over silently; only a missing controller is logged.
  if (platform::AudioSource* s = (gp->*field).get()) s->Play();
}

void JeepCollisions::clearTag(const eng::ObjRef& zone) {
  if (eng::GameObject* z = zone.get()) z->setTag("Untagged");
}

void JeepCollisions::setFollowCamera(float distance, float height) {
  // Reads the slot directly instead of through controller(), so calls repeated every frame do not
  // fill the log with warnings.
  GamePlay* gp = GamePlay::Instance.get();
  level::setFollow(gp ? gp->drvCam.get() : nullptr, distance, height);
}

OFFROAD_COMPONENT(JeepCollisions) {
  t.field("Smoke", &JeepCollisions::Smoke);
  t.field("Passanger", &JeepCollisions::Passanger);
  t.field("dummyJeep", &JeepCollisions::dummyJeep);
  t.field("tuChain", &JeepCollisions::tuChain);
  t.field("Pos", &JeepCollisions::Pos);
  t.field("Ros", &JeepCollisions::Ros);
  t.field("Magic", &JeepCollisions::Magic);
  t.field("stars", &JeepCollisions::stars);
  t.op("SetPos", &JeepCollisions::SetPos);
}
