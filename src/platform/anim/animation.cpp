// animation.cpp - animator, animation and particle behaviour and registration.
#include "platform/anim/animation.h"

#include <algorithm>

#include "content/euler_angles.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/registry.h"
#include "engine/trace.h"

namespace platform {

// Playing an animator state captures the object's present pose and the state's target, then
// rewinds the progress t_; update blends between the two each frame until t_ reaches 1. Clips and
// particles only record and trace the request. The registrations at the end bind the fields to
// names.
void Animator::Play(const std::string& stateName) {
  auto it = std::find(states.begin(), states.end(), stateName);
  if (it == states.end()) {
    eng::warn(object().path() + ": animator has no state \"" + stateName + "\"");
    return;
  }
  state = stateName;
  eng::trace().event("animator", {{"path", object().path()}, {"state", stateName}});
  size_t i = static_cast<size_t>(it - states.begin());
  // Each list is checked alone: with three states and one position, only state 0 moves the object.
  moves_ = i < statePositions.size();
  turns_ = i < stateRotations.size();
  scales_ = i < stateScales.size();
  if (moves_) {
    // Starting from the pose as it is now means a state played mid-motion carries on without a
    // jump.
    from_ = object().localPosition();
    to_ = statePositions[i];
  }
  if (turns_) {
    fromRotation_ = object().localRotation();
    toRotation_ = content::eulerDegreesToQuat(stateRotations[i]);
  }
  if (scales_) {
    fromScale_ = object().localScale();
    toScale_ = stateScales[i];
  }
  if (moves_ || turns_ || scales_) t_ = 0.0f;
}

void Animator::update() {
  // t_ starts at 1, so the entry state moves nothing until Play is called.
  if (t_ >= 1.0f) return;
  // With duration 0.5, a 0.1 s frame adds 0.2. The cap stops the blend overshooting its target,
  // and a duration of zero or less arrives in one update.
  t_ = duration > 0.0f ? std::min(1.0f, t_ + eng::deltaTime() / duration) : 1.0f;
  if (moves_) object().setLocalPosition(glm::mix(from_, to_, t_));
  if (turns_) object().setLocalRotation(glm::slerp(fromRotation_, toRotation_, t_));
  if (scales_) object().setLocalScale(glm::mix(fromScale_, toScale_, t_));
}

void Animation::Play(const std::string& clipName) {
  if (std::find(clips.begin(), clips.end(), clipName) == clips.end()) {
    eng::warn(object().path() + ": animation has no clip \"" + clipName + "\"");
    return;
  }
  playing = clipName;
  eng::trace().event("animation", {{"path", object().path()}, {"clip", clipName}});
}

void ParticleSystem::Play() {
  ++plays;
  eng::trace().event("particles", {{"path", object().path()}});
}

}  // namespace platform

using platform::Animation;
using platform::Animator;
using platform::ParticleSystem;

OFFROAD_COMPONENT(Animator) {
  t.field("states", &Animator::states);
  t.field("state", &Animator::state);
  t.field("statePositions", &Animator::statePositions);
  t.field("stateRotations", &Animator::stateRotations);
  t.field("stateScales", &Animator::stateScales);
  t.field("duration", &Animator::duration);
}

OFFROAD_COMPONENT(Animation) { t.field("clips", &Animation::clips); }

OFFROAD_COMPONENT(ParticleSystem) {}
