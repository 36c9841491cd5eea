// input.cpp - per-frame input state and the pointer-over report.
#include "platform/input/input.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/engine.h"
#include "platform/services.h"

namespace platform {
namespace {
// Gathers input between frames and turns it into the state of one frame. Presses wait in queues
// until beginFrame moves them over, while held keys and buttons change at once; rumble requests
// travel the other way and wait for takeRumble. The names must follow the order of Key, since
// keyFromName casts an index to a Key, and each Key needs one, or a null entry is left to compare
// with.
constexpr std::array<const char*, static_cast<size_t>(Key::Count)> kNames = {
    "1", "2", "3", "escape", "space", "enter", "up", "down", "left", "right", "w", "a", "s", "d", "r", "p",
    "tab", "backspace", "f12", "pad-confirm", "pad-back", "pad-start", "pad-up", "pad-down", "pad-left",
    "pad-right", "pad-share"};
}

Key keyFromName(const std::string& name) {
  for (size_t i = 0; i < kNames.size(); ++i)
    if (name == kNames[i]) return static_cast<Key>(i);
  return Key::Count;
}

const char* keyName(Key k) { return k < Key::Count ? kNames[static_cast<size_t>(k)] : "?"; }

void Input::pressKey(Key k) { queuedDown_.insert(k); }
void Input::holdKey(Key k, bool held) {
  if (held)
    held_.insert(k);
  else
    held_.erase(k);
}
void Input::pressMouse(int button) { queuedMouse_.insert(button); }
void Input::holdMouse(int button, bool held) {
  if (held)
    mouseHeld_.insert(button);
  else
    mouseHeld_.erase(button);
}

void Input::requestRumble(float strength, int milliseconds) {
  // Clamping would let NaN through, so non-finite strengths are dropped first.
  if (!std::isfinite(strength)) return;
  const Rumble r{std::clamp(strength, 0.0f, 1.0f), std::clamp(milliseconds, 0, 2000)};
  if (r.strength <= 0.0f || r.milliseconds == 0) return;
  // Strength alone decides and the pair stays together: 0.4 for 500 ms followed by 0.8 for 100 ms
  // leaves 0.8 for 100 ms.
  if (!rumble_ || r.strength > rumble_->strength) rumble_ = r;
}

std::optional<Input::Rumble> Input::takeRumble() {
  std::optional<Rumble> r = rumble_;
  rumble_.reset();
  return r;
}

void Input::beginFrame(eng::Engine& engine) {
  // The swap brings in the queued presses, and the clear then discards last frame's set. A press
  // made from onMouseOver below therefore counts for the next frame.
  down_.swap(queuedDown_);
  queuedDown_.clear();
  mouseDown_.swap(queuedMouse_);
  queuedMouse_.clear();
  // An aimed object wins for this one frame; a sticky hover underneath survives it and returns on
  // the next.
  hovered_ = aimed_ ? *aimed_ : hoveredNext_;
  aimed_.reset();
  if (!hoverSticky_) hoveredNext_ = {};
  if (eng::GameObject* o = engine.get(hovered_); o && o->activeInHierarchy()) {
    // Size and active state are read again on each pass, because a handler may add components or
    // deactivate the object.
    for (size_t i = 0; i < o->components().size(); ++i) {
      eng::Component* c = o->components()[i].get();
      if (o->activeInHierarchy()) c->onMouseOver();
    }
  }
}

void Input::install(eng::Engine& engine) {
  // The system keeps this and engine by reference, so the Input must outlive the engine's frames.
  engine.addSystem(eng::Phase::Input, [this, &engine] { beginFrame(engine); });
}

// The service table's input: the installed one, else an idle one.
Input& input() {
  static Input fallback;
  return services().input ? *services().input : fallback;
}

}  // namespace platform
