// zone_event_sequences.cpp - the steps of each zone tag. Every wait is scaled.
//
// Step words: clearTag = the zone's tag becomes "Untagged" (the zone is consumed); drag(d) = the
// vehicle body's linear drag; showControls = GamePlay.controls; capture() = CaptureScreenshot as
// its own sequence; cutScene(i) = GamePlay.CompleteCutscenes[i]. 0.01 is the drag the episodes
// restore for normal driving.
#include "engine/engine.h"
#include "engine/log.h"
#include "level/drive_package.h"
#include "level/game_play.h"
#include "level/zone_events.h"
#include "platform/anim/animation.h"
#include "platform/ui/ui_elements.h"

namespace {

constexpr float kDrivingDrag = 0.01f;
// How far along its piece a cut scene's camera looks (tools/scenes/game_play.py: EPISODE_LOOK and
// ENDING_LOOK), which is where the vehicle is put when a scene is stood at it.
constexpr float kEpisodeLookAhead = 4.0f;
constexpr float kEndingLookAhead = 5.0f;

void playClip(const eng::ObjRef& holder, const char* clip) {
  if (platform::Animation* a = holder ? holder->getComponent<platform::Animation>() : nullptr)
    a->Play(clip);
  else
    eng::warn(holder.describe() + " has no Animation to play \"" + clip + "\"");
}

void play(const eng::CompRef<platform::ParticleSystem>& effect) {
  if (platform::ParticleSystem* p = effect.get()) p->Play();
}

}  // namespace

// --- Level endings ("Finish") ----------------------------------------------------------------

eng::Task JeepCollisions::finishLevel1(eng::ObjRef zone) {
  clearTag(zone);
  showControls(false);
  drag(3.0f);
  zone.setActive(false);
  co_await eng::wait(3.0);
  levelObject(&GamePlay::fadeOut).setActive(true);
  co_await eng::wait(2.0);
  levelObject(&GamePlay::fadeOut).setActive(false);
  levelObject(&GamePlay::mainCam).setActive(false);
  cutScene(0).setActive(true);
  Passanger.setActive(false);
  co_await eng::wait(18.9);
  completeLevel();
  levelObject(&GamePlay::mainCam).setActive(true);
  cutScene(0).setActive(false);
}

eng::Task JeepCollisions::finishLevel2(eng::ObjRef zone) {
  clearTag(zone);
  showControls(false);
  drag(3.0f);
  zone.setActive(false);
  co_await eng::wait(2.0);
  levelObject(&GamePlay::mainCam).setActive(false);
  cutScene(1).setActive(true);
  Passanger.setActive(false);
  co_await eng::wait(16.0);
  aimCaptureAt(1);
  capture();
  co_await eng::wait(11.0);
  capture();
  co_await eng::wait(18.85);
  completeLevel();
  levelObject(&GamePlay::mainCam).setActive(true);
  cutScene(1).setActive(false);
}

eng::Task JeepCollisions::finishLevel3(eng::ObjRef zone) {
  // The passenger rides on through this ending.
  clearTag(zone);
  showControls(false);
  drag(7.0f);
  zone.setActive(false);
  co_await eng::wait(3.0);
  levelObject(&GamePlay::mainCam).setActive(false);
  cutScene(2).setActive(true);
  co_await eng::wait(20.0);
  aimCaptureAt(2);
  capture();
  co_await eng::wait(13.0);
  completeLevel();
  levelObject(&GamePlay::mainCam).setActive(true);
  cutScene(2).setActive(false);
  levelObject(&GamePlay::fadeOut).setActive(false);
}

// --- Instant zones -----------------------------------------------------------------------------

eng::Task JeepCollisions::checkPointZone(eng::ObjRef zone) {
  clearTag(zone);
  zone.child(1).setActive(false);
  zone.child(2).setActive(false);
  if (eng::GameObject* marker = zone.child(0).get()) {
    Pos = marker->position();
    Ros = marker->rotation();
  }
  playLevelSound(&GamePlay::checkPoint);
  const eng::ObjRef button = levelObject(&GamePlay::respwanBtn);
  if (platform::Button* b = button ? button->getComponent<platform::Button>() : nullptr)
    b->setInteractable(true);
  else
    eng::warn(button.describe() + " has no Button to make interactable");
  play(Magic);
  co_return;
}

eng::Task JeepCollisions::coinsZone(eng::ObjRef zone) {
  // The zone is the coin; the purse is paid only on completion, and the tag stays.
  zone.setActive(false);
  playLevelSound(&GamePlay::startSound);
  play(stars);
  co_return;
}

eng::Task JeepCollisions::gorilaZone(eng::ObjRef zone) {
  clearTag(zone);
  playClip(zone, "Death Back");
  playLevelSound(&GamePlay::monkeydie);
  co_return;
}

eng::Task JeepCollisions::captureZone(eng::ObjRef zone) {
  capture();
  clearTag(zone);
  co_return;
}

// --- The towing episode -----------------------------------------------------------------------

eng::Task JeepCollisions::dummyJeepZone(eng::ObjRef zone) {
  drag(8.0f);
  showControls(false);
  clearTag(zone);
  zone.child(2).setActive(true);
  co_await eng::wait(0.15);
  zone.child(0).setActive(false);
  co_await eng::wait(15.8);
  levelObject(&GamePlay::fadeOut).setActive(true);
  co_await eng::wait(1.2);
  zone.child(2).setActive(false);
  levelObject(&GamePlay::fadeOut).child(0).setActive(true);
  zone.setActive(false);
  tuChain.setActive(true);
  dummyJeep.setActive(true);
  co_await eng::wait(3.0);
  levelObject(&GamePlay::fadeOut).setActive(false);
  levelObject(&GamePlay::fadeOut).child(0).setActive(false);
  start(CameraBack());
  if (GamePlay* gp = controller("FourX")) gp->FourX();
  co_await eng::wait(3.0);
  showControls(true);
  drag(kDrivingDrag);
}

eng::Task JeepCollisions::deAttachZone(eng::ObjRef zone) {
  clearTag(zone);
  drag(5.0f);
  showControls(false);
  co_await eng::wait(2.0);
  levelObject(&GamePlay::thankuScene).setActive(true);
  tuChain.setActive(false);
  // Unhooked where it stands: detached, free of the vehicle, its body frozen.
  if (eng::GameObject* towed = dummyJeep.get())
    level::leaveBehind(*towed);
  else
    eng::warn("JeepCollisions.dummyJeep is not set; nothing to leave behind");
  co_await eng::wait(2.0);
  if (GamePlay* gp = controller("TwoX")) gp->TwoX();
  co_await eng::wait(3.0);
  showControls(true);
  drag(kDrivingDrag);
  // The camera closes in as the vehicle pulls away: brought in while it stood still, it sat in
  // the jeep left a few metres behind, which filled the screen for seconds.
  start(CameraBackReset());
  co_await eng::wait(15.0);
  levelObject(&GamePlay::thankuScene).setActive(false);
}

// --- Animal and army episodes -----------------------------------------------------------------

eng::Task JeepCollisions::banderZone(eng::ObjRef zone) {
  clearTag(zone);
  zone.child(0).setActive(true);
  co_await eng::wait(0.2);
  showControls(false);
  drag(8.0f);
  co_await eng::wait(10.0);
  capture();
  zone.child(1).setActive(true);
  co_await eng::wait(6.0);
  zone.child(1).setActive(false);
  co_await eng::wait(10.0);
  showControls(true);
  drag(kDrivingDrag);
}

eng::Task JeepCollisions::giraffeZone(eng::ObjRef zone) {
  clearTag(zone);
  zone.child(0).setActive(true);
  co_await eng::wait(1.0);
  showControls(false);
  drag(15.0f);
  zone.child(1).setActive(true);
  co_await eng::wait(4.0);
  zone.child(1).setActive(false);
  capture();
  co_await eng::wait(4.0);
  playClip(zone.child(0), "Eating");
  zone.child(2).setActive(true);
  co_await eng::wait(3.0);
  showControls(true);
  drag(kDrivingDrag);
  co_await eng::wait(3.0);
  zone.child(2).setActive(false);
}

eng::Task JeepCollisions::armyZone(eng::ObjRef zone) {
  clearTag(zone);
  showControls(false);
  drag(3.0f);
  co_await eng::wait(2.0);
  levelObject(&GamePlay::fadeOut).setActive(true);
  co_await eng::wait(2.0);
  levelObject(&GamePlay::fadeOut).setActive(false);
  // Held still while the convoy passes: at the slowing drag it rolled back down a slope and out
  // of the picture over the 49 s.
  drag(20.0f);
  zone.child(0).setActive(true);
  levelObject(&GamePlay::mainCam).setActive(false);
  co_await eng::wait(49.0);
  levelObject(&GamePlay::mainCam).setActive(true);
  showControls(true);
  drag(kDrivingDrag);
  zone.child(0).setActive(false);
}

eng::Task JeepCollisions::smallBanderZone(eng::ObjRef zone) {
  clearTag(zone);
  zone.child(0).setActive(true);
  co_await eng::wait(4.0);
  zone.child(0).setActive(false);
}

// --- Signs and episodes -------------------------------------------------------------------------

eng::Task JeepCollisions::warningZone(eng::ObjRef zone) {
  clearTag(zone);
  zone.child(0).setActive(true);
  co_await eng::wait(5.0);
  zone.child(0).setActive(false);
}

eng::Task JeepCollisions::memoriesZone(eng::ObjRef zone) {
  // The tag is cleared only at the end, so re-entering during the episode starts another one.
  drag(10.0f);
  showControls(false);
  co_await eng::wait(3.0);
  zone.child(0).setActive(true);
  co_await eng::wait(30.0);
  zone.child(0).setActive(false);
  drag(kDrivingDrag);
  showControls(true);
  clearTag(zone);
}

// --- Endings without "Finish" -----------------------------------------------------------------

eng::Task JeepCollisions::noFuelZone(eng::ObjRef zone) {
  clearTag(zone);
  level::killPlayerEngine();
  levelObject(&GamePlay::lowfuel).setActive(true);
  // The road ends 40 m on, at the cliffs round the level: the dead vehicle rolls to a stop in
  // about 25 m (at the finishes' coasting drag it ran on over the edge).
  drag(0.5f);
  co_await eng::wait(8.0);
  levelObject(&GamePlay::lowfuel).setActive(false);
  // With nobody steering it the rolling vehicle would leave the road at the next bend and
  // tumble: it is braked to a stop in a few metres as the screen fades.
  showControls(false);
  drag(3.0f);
  co_await eng::wait(3.0);
  levelObject(&GamePlay::fadeOut).setActive(true);
  co_await eng::wait(2.2);
  drag(20.0f);
  levelObject(&GamePlay::fadeOut).setActive(false);
  levelObject(&GamePlay::mainCam).setActive(false);
  Passanger.setActive(false);
  // Where it rolled to, not the sign that said the fuel was out.
  placeAtVehicle(cutScene(3), kEndingLookAhead);
  cutScene(3).setActive(true);
  co_await eng::wait(48.0);
  aimCaptureAt(3);
  capture();
  co_await eng::wait(10.8);
  cutScene(3).setActive(false);
  levelObject(&GamePlay::mainCam).setActive(true);
  completeLevel();
}

eng::Task JeepCollisions::finalZone(eng::ObjRef zone) {
  // Only the pedals go; the rest of the controls stay on screen.
  clearTag(zone);
  level::killPlayerEngine();
  drag(0.1f);
  zone.child(1).setActive(false);
  levelObject(&GamePlay::gasAndBrake).setActive(false);
  co_await eng::wait(5.0);
  // The vehicle has coasted on past the gate: the last scene is watched where it stops.
  drag(3.0f);
  placeAtVehicle(zone.child(0), kEpisodeLookAhead);
  zone.child(0).setActive(true);
  co_await eng::wait(12.0);
  drag(5.0f);
  completeLevel();
  zone.child(0).setActive(false);
}
