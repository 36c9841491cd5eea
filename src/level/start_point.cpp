// start_point.cpp - the start point's one delayed move.
#include "level/start_point.h"

#include <string>

#include "engine/log.h"
#include "engine/object.h"
#include "engine/registry.h"
#include "level/game_play.h"
#include "level/list_entry.h"

// Puts the selected vehicle on this object's pose shortly after waking. awake() only schedules
// SpwanTruck, by the same name the table at the end registers, so the two strings must stay alike.
// SpwanTruck moves nothing unless every lookup succeeds.
void Spwan::awake() { invoke("SpwanTruck", kDelay); }

void Spwan::SpwanTruck() {
  GamePlay* gp = GamePlay::Instance.get();
  if (!gp) {
    eng::warn(object().path() + ": Spwan found no live GamePlay; the vehicle stays where it is");
    return;
  }
  if (!level::hasEntry(gp->jeeps.size(), gp->selectedJeep)) {
    eng::warn(object().path() + ": selected vehicle " + std::to_string(gp->selectedJeep) +
              " is outside GamePlay.jeeps; the vehicle stays where it is");
    return;
  }
  // The cast must follow the range check, because a negative index would become a huge one.
  eng::GameObject* jeep = gp->jeeps[static_cast<size_t>(gp->selectedJeep)].get();
  if (!jeep) {
    eng::warn(object().path() + ": GamePlay.jeeps[" + std::to_string(gp->selectedJeep) + "] is not set");
    return;
  }
  jeep->setPosition(object().position());
  jeep->setRotation(object().rotation());
}

OFFROAD_COMPONENT(Spwan) { t.op("SpwanTruck", &Spwan::SpwanTruck); }
