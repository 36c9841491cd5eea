// reach_notice.cpp - the "too far away" notice of the walk-through props.
#include "props/reach_notice.h"

#include "engine/engine.h"
#include "engine/registry.h"

namespace {
// Lets the static tooFar() find the scene's component without a reference; it is set in awake()
// and cleared in onDestroy().
ReachNotice* live = nullptr;
}

void ReachNotice::tooFar() {
  if (live) live->show();
}

void ReachNotice::awake() {
  live = this;
  notice.setActive(false);
}

void ReachNotice::onDestroy() {
  // If another ReachNotice woke later, `live` already points to that one and must stay.
  if (live == this) live = nullptr;
}

void ReachNotice::show() {
  notice.setActive(true);
  left_ = seconds;
}

void ReachNotice::update() {
  // Zero or less means no countdown is running, so the notice is not switched off again in every
  // frame.
  if (left_ <= 0.0f) return;
  left_ -= eng::deltaTime();
  if (left_ <= 0.0f) notice.setActive(false);
}

OFFROAD_COMPONENT(ReachNotice) {
  t.field("notice", &ReachNotice::notice);
  t.field("seconds", &ReachNotice::seconds);
}
