// parking_challenge.cpp - the clock, the cones, the walls and the bay of one parking challenge.
#include "level/parking_challenge.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/registry.h"
#include "engine/trace.h"
#include "level/drive_package.h"
#include "level/game_play.h"
#include "level/zone_events.h"
#include "platform/physics/colliders.h"
#include "platform/vehicle/vehicle_camera.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/wheel_collider.h"

namespace {

// The vehicle's (or the trailer's) body as its first box collider has it; a body without one counts as the
// common 1.9 x 4 m jeep.
parking::Footprint bodyOf(eng::GameObject& vehicle, float grow) {
  glm::vec3 centre(0.0f), size(1.9f, 1.0f, 4.0f);
  if (auto* box = vehicle.getComponent<platform::BoxCollider>()) {
    centre = box->center;
    size = box->size;
  }
  return parking::footprintOf(vehicle.position(), vehicle.rotation(), centre, size, grow);
}

bool holds(const std::vector<eng::ObjRef>& list, const eng::GameObject* o) {
  return std::any_of(list.begin(), list.end(), [o](const eng::ObjRef& r) { return r.get() == o; });
}

void setText(const eng::CompRef<platform::Text>& ref, const std::string& text) {
  if (platform::Text* t = ref.get()) t->setText(text);
}

}  // namespace

std::string rulesLine(const std::string& title, const std::string& rules) {
  return title.empty() ? rules : title + ": " + rules;
}

void ParkingChallenge::start() {
  hud.setActive(true);
  failPanel.setActive(false);
  bayInside.setActive(false);
  setText(rulesText, rulesLine(title, rules));
  setText(hintText, "Start the engine");
  showClock();
  // A respawn brings the vehicle back to the challenge's start, at rest.
  if (eng::GameObject* s = startPoint.get()) {
    if (JeepCollisions* jc = JeepCollisions::Instance.get()) {
      jc->Pos = s->position();
      jc->Ros = s->rotation();
    } else {
      eng::warn(object().path() + ": no live JeepCollisions; a respawn keeps the career's pose");
    }
  } else {
    eng::warn(object().path() + ".startPoint is not set; a respawn keeps the career's pose");
  }
  if (eng::GameObject* t = trailer.get()) {
    // Where the scene stands it relative to the start point is where it hooks on behind the vehicle.
    const eng::GameObject* s = startPoint.get();
    const glm::vec3 origin = s ? s->position() : glm::vec3(0.0f);
    const glm::quat turn = s ? s->rotation() : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    // The inverse turn brings the world offset into the start point's frame. With the start at
    // (10, 0, 5) facing +X and the trailer at (4, 0, 5), the offset (-6, 0, 0) becomes (0, 0, -6):
    // six metres behind, whichever way the start faces.
    trailerOffset_ = glm::inverse(turn) * (t->position() - origin);
    trailerTurn_ = glm::inverse(turn) * t->rotation();
    t->setActive(false);
  }
  if (GamePlay* gp = GamePlay::Instance.get()) {
    if (eng::GameObject* b = gp->respwanBtn.get())
      if (auto* button = b->getComponent<platform::Button>()) button->setInteractable(true);
    level::setFollow(gp->drvCam.get(), cameraDistance, cameraHeight);
    lookBehind_ = cameraLookBehind;
    if (platform::VehicleCamera* cam = gp->drvCam.get()) cam->setLookBehind(lookBehind_);
  }
}

void ParkingChallenge::onDisable() { hud.setActive(false); }

void ParkingChallenge::update() {
  // Won and Failed are end states: besides the judging, the clock, the trailer upkeep and the
  // camera aiming stop here too.
  if (state_ == State::Won || state_ == State::Failed) return;
  platform::VehicleController* car = platform::VehicleController::active();
  if (!car) return;
  // Runs before the state is looked at, so the trailer can be hooked on while the challenge still
  // waits for the engine.
  keepTrailer(car->object());
  if (state_ == State::Waiting) {
    // The start point has just moved the vehicle from the career's start: the camera stands
    // behind it at once rather than flying across the world.
    if (GamePlay* gp = GamePlay::Instance.get())
      if (platform::VehicleCamera* cam = gp->drvCam.get()) cam->snap();
    // The engine is tested only while Waiting. Once Running, stalling or switching it off does not
    // hold the clock.
    if (!car->engineRunning()) return;
    state_ = State::Running;
    eng::trace().event("parkingStart", {{"path", object().path()}});
  }
  elapsed_ += eng::deltaTime();
  aimCamera(car->speedKmh());
  judge(car->object(), car->speedKmh());
}

// The order decides close calls: hits come first, so their penalties count in this frame's time
// check, and the time check comes before the bay, so a hold completed past the limit still loses.
void ParkingChallenge::judge(eng::GameObject& vehicle, float speedKmh) {
  eng::GameObject* towed = hookedTrailer();
  knockCones(bodyOf(vehicle, 0.0f));
  if (towed) knockCones(bodyOf(*towed, 0.0f));
  // Walls are tested with boxes grown by kWallTouch, cones with the bare bodies above. Without a
  // trailer touchWalls gets null, and the empty footprint is never tested.
  const parking::Footprint towedBox = towed ? bodyOf(*towed, kWallTouch) : parking::Footprint{};
  touchWalls(bodyOf(vehicle, kWallTouch), towed ? &towedBox : nullptr);
  // fail() does not look at the state itself, so judging has to stop after each step that may
  // fail; otherwise a second failure could replace the reason or the bay could still be won.
  if (state_ == State::Failed) return;
  if (towed) watchJackknife(vehicle);
  if (state_ == State::Failed) return;
  // Penalties use up the limit like driven time: 52 s driven and two cones at 5 s make 62, which
  // fails a limit of 60. Exactly 60 is still in time.
  if (clock() > timeLimit) {
    fail("Time is up");
    return;
  }

  eng::GameObject* bayObject = bay.get();
  // Without a bay the challenge cannot be won, but hits and the time limit still apply.
  if (!bayObject) {
    showClock();
    return;
  }
  const parking::Footprint bayBox =
      parking::footprintOf(bayObject->position(), bayObject->rotation(), glm::vec3(0.0f),
                           glm::vec3(bayWidth, 0.0f, bayLength));
  // With a trailer hooked on, the vehicle's own wheels are not tested and may stand outside the
  // bay.
  const bool inside = towed ? trailerInside(bayBox) : wheelsInside(vehicle, bayBox);
  // The speed is signed, so its size is compared; otherwise any reversing would count as standing
  // still.
  const bool still = std::fabs(speedKmh) < stopKmh && (!towed || trailerKmh() < stopKmh);
  bayInside.setActive(inside);
  // The hold must be unbroken. With holdSeconds at 1, one frame at 1.2 km/h after 0.9 s starts it
  // again from zero.
  stillFor_ = inside && still ? stillFor_ + eng::deltaTime() : 0.0;
  if (stillFor_ >= holdSeconds) {
    // Set before showClock, which picks the text's form by the state.
    state_ = State::Won;
    // The result includes the penalties and also the time spent holding still in the bay.
    const double seconds = clock();
    setText(hintText, "Parked!");
    showClock();
    eng::trace().event("parkingWon", {{"path", object().path()}, {"seconds", seconds},
                                      {"cones", coneHits_}, {"walls", wallHits_}});
    if (GamePlay* gp = GamePlay::Instance.get())
      gp->ParkingComplete(static_cast<float>(seconds));
    else
      eng::warn(object().path() + ": parked with no live GamePlay to complete");
    return;
  }
  showClock();
  // While a notice is up the hint is left alone, or it would overwrite the penalty text within the
  // same frame.
  if (eng::gameTime() >= noticeUntil_) {
    // With a trailer the hint is about the trailer: it is what goes into the bay.
    eng::GameObject& subject = towed ? *towed : vehicle;
    const glm::vec3 fwd = subject.rotation() * glm::vec3(0.0f, 0.0f, 1.0f);
    // The sign only tells the side of the fold, so it is dropped. With the limit at 60 degrees the
    // warning begins above 0.7 * 60 = 42.
    const float knife = towed ? std::fabs(hitchAngle(vehicle)) : 0.0f;
    setText(hintText, parking::bayHint(parking::viewOfBay(bayBox, parking::ground(subject.position()), {fwd.x, fwd.z}),
                                       {.allWheelsInside = inside, .still = still, .trailer = towed != nullptr,
                                        .nearJackknife = knife > kJackknifeWarn * jackknifeDeg}));
  }
}

void ParkingChallenge::knockCones(const parking::Footprint& body) {
  eng::GameObject* group = cones.get();
  if (!group) return;
  for (eng::GameObject* cone : group->children()) {
    // A knocked cone stays active and in place, so the list is what keeps it from costing a
    // penalty again on every frame of contact.
    if (!cone->activeInHierarchy() || holds(knocked_, cone)) continue;
    if (!parking::touchesCircle(body, parking::ground(cone->position()), kConeRadius)) continue;
    knocked_.emplace_back(cone);
    ++coneHits_;
    penalties_ += conePenalty;
    // Knocked over: it lies on its side where it stood.
    cone->setRotation(cone->rotation() * glm::angleAxis(glm::radians(90.0f), glm::vec3(0.0f, 0.0f, 1.0f)));
    cone->setPosition(cone->position() - glm::vec3(0.0f, 0.15f, 0.0f));
    eng::trace().event("parkingHit", {{"kind", "cone"}, {"path", cone->path()}, {"penalty", conePenalty}});
    char buf[48];
    // The text rounds to whole seconds while the clock takes the exact value: a penalty of 7.4
    // reads "+7 s" and adds 7.4.
    std::snprintf(buf, sizeof buf, "Cone! +%.0f s", conePenalty);
    notice(buf);
  }
}

void ParkingChallenge::touchWalls(const parking::Footprint& body, const parking::Footprint* towed) {
  eng::GameObject* group = walls.get();
  if (!group) return;
  for (eng::GameObject* wall : group->children()) {
    auto* box = wall->getComponent<platform::BoxCollider>();
    // Children without a box collider, and hidden ones, are passed over. A wall hidden during a
    // touch therefore stays in touching_ until it is seen again without contact.
    if (!box || !wall->activeInHierarchy()) continue;
    const parking::Footprint wallBox = parking::footprintOf(wall->position(), wall->rotation(), box->center, box->size);
    // Vehicle and trailer share one touch per wall: both against the same wall cost a single
    // penalty, and the touch ends only when both are clear of it.
    const bool touching = parking::overlaps(body, wallBox) || (towed && parking::overlaps(*towed, wallBox));
    const bool was = holds(touching_, wall);
    if (!touching) {
      // Forgetting the wall here is what lets the next contact count as a new hit.
      if (was) std::erase_if(touching_, [wall](const eng::ObjRef& r) { return r.get() == wall; });
      continue;
    }
    // Leaning on a wall over many frames costs only its first frame.
    if (was) continue;
    touching_.emplace_back(wall);
    ++wallHits_;
    eng::trace().event("parkingHit", {{"kind", "wall"}, {"path", wall->path()},
                                      {"penalty", wallFails ? 0.0f : wallPenalty}});
    if (wallFails) {
      fail("You hit a wall");
      // The remaining walls are not looked at; judge sees the Failed state and stops as well.
      return;
    }
    penalties_ += wallPenalty;
    char buf[48];
    std::snprintf(buf, sizeof buf, "Wall! +%.0f s", wallPenalty);
    notice(buf);
  }
}

// Tests each wheel's position on the ground, not the body, so bumpers may reach over the bay's
// edge. A wheel that did not resolve counts as outside.
bool ParkingChallenge::wheelsInside(eng::GameObject& vehicle, const parking::Footprint& bayBox) const {
  auto* car = vehicle.getComponent<platform::VehicleController>();
  if (!car) return false;
  for (platform::WheelCollider* wheel : car->resolveWheels())
    if (!wheel || !parking::contains(bayBox, parking::ground(wheel->object().position()))) return false;
  return true;
}

void ParkingChallenge::notice(const std::string& text) {
  setText(hintText, text);
  // A newer notice replaces the running one and starts the full 1.5 s again. It is measured in
  // game time, like the hint's check in judge.
  noticeUntil_ = eng::gameTime() + kNoticeSeconds;
}

void ParkingChallenge::fail(const std::string& reason) {
  state_ = State::Failed;
  // The last refresh of the clock, since update returns early from now on.
  showClock();
  eng::trace().event("parkingFailed", {{"path", object().path()}, {"reason", reason}, {"seconds", clock()}});
  level::killPlayerEngine();
  if (GamePlay* gp = GamePlay::Instance.get()) gp->controls.setActive(false);
  setText(failText, reason);
  setText(hintText, reason);
  failPanel.setActive(true);
}

void ParkingChallenge::showClock() {
  // Only the display is capped. With 57 s driven, a 5 s penalty and a limit of 60, the clock is at
  // 62 and the HUD gets 60, while the failure trace reports 62.
  const double shown = std::min<double>(clock(), timeLimit);
  setText(timerText, state_ == State::Won ? parking::timeText(shown) : parking::clockText(shown, timeLimit));
}

// Holds the header's scene fields, each under its own member name. Run state such as elapsed_ and
// touching_ is left out, so a new scene field needs its own line here.
OFFROAD_COMPONENT(ParkingChallenge) {
  t.field("title", &ParkingChallenge::title);
  t.field("rules", &ParkingChallenge::rules);
  t.field("timeLimit", &ParkingChallenge::timeLimit);
  t.field("conePenalty", &ParkingChallenge::conePenalty);
  t.field("wallPenalty", &ParkingChallenge::wallPenalty);
  t.field("wallFails", &ParkingChallenge::wallFails);
  t.field("stopKmh", &ParkingChallenge::stopKmh);
  t.field("holdSeconds", &ParkingChallenge::holdSeconds);
  t.field("bayWidth", &ParkingChallenge::bayWidth);
  t.field("bayLength", &ParkingChallenge::bayLength);
  t.field("cameraDistance", &ParkingChallenge::cameraDistance);
  t.field("cameraHeight", &ParkingChallenge::cameraHeight);
  t.field("cameraLookBehind", &ParkingChallenge::cameraLookBehind);
  t.field("reverseLookBehind", &ParkingChallenge::reverseLookBehind);
  t.field("reverseCameraDistance", &ParkingChallenge::reverseCameraDistance);
  t.field("reverseCameraHeight", &ParkingChallenge::reverseCameraHeight);
  t.field("bay", &ParkingChallenge::bay);
  t.field("bayInside", &ParkingChallenge::bayInside);
  t.field("cones", &ParkingChallenge::cones);
  t.field("walls", &ParkingChallenge::walls);
  t.field("startPoint", &ParkingChallenge::startPoint);
  t.field("trailer", &ParkingChallenge::trailer);
  t.field("jackknifeDeg", &ParkingChallenge::jackknifeDeg);
  t.field("jackknifePenalty", &ParkingChallenge::jackknifePenalty);
  t.field("jackknifeFails", &ParkingChallenge::jackknifeFails);
  t.field("hud", &ParkingChallenge::hud);
  t.field("failPanel", &ParkingChallenge::failPanel);
  t.field("timerText", &ParkingChallenge::timerText);
  t.field("hintText", &ParkingChallenge::hintText);
  t.field("rulesText", &ParkingChallenge::rulesText);
  t.field("failText", &ParkingChallenge::failText);
}
