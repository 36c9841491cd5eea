// open_close_prop.cpp - the click test and the opening/closing sequences of the props.
#include "props/open_close_prop.h"

#include <glm/glm.hpp>

#include "engine/engine.h"
#include "engine/log.h"
#include "platform/anim/animation.h"
#include "platform/input/input.h"
#include "platform/services.h"
#include "props/reach_notice.h"

void OpenCloseProp::start() { open = false; }

void OpenCloseProp::onMouseOver() {
  eng::GameObject* player = Player.get();
  if (!player) return;
  if (!platform::input().mouseButtonDown(0)) return;
  if (!(glm::distance(player->position(), object().position()) < kPropReach)) {
    ReachNotice::tooFar();  // the prop stays as it is; the player is told why
    return;
  }
  start(open ? closing() : opening());
}

eng::Task OpenCloseProp::opening() { return act(kind_.firstState, kind_.firstLog, true); }
eng::Task OpenCloseProp::closing() { return act(kind_.secondState, kind_.secondLog, false); }

eng::Task OpenCloseProp::act(const char* state, const char* logLine, bool nowOpen) {
  eng::debugLog(logLine);
  // The animator and its states are scene content; a prop without one only flips its flag.
  if (platform::Animator* a = animator()) a->Play(state);
  open = nowOpen;
  co_await eng::wait(kPropActionWait);
}
