// zone_run.h - a level world past its intro, driving with the engine on, about to enter one
// trigger zone; and readers for what the zone's sequence did.
#pragma once
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "level_world.h"
#include "platform/anim/animation.h"

namespace leveltest {

// Objects that the completion and the photo frame change after a zone's own last step.
inline const std::set<std::string> kAfterEffects = {"Canvas/AdLoading", "Canvas/CompletePanel", "Canvas/Frame",
                                                    "Audio/completesound"};

struct ZoneRun {
  LevelWorld w;
  eng::GameObject* zone = nullptr;
  double enteredAt = 0.0;

  ZoneRun(const char* tag, int levelNo, const char* children, bool enterNow = true)
      : w({.selectedLevel = levelNo - 1, .coins = 1000}) {
    w.step();
    w.stepFor(60.0);  // every intro is over
    w.gp->EngineStart();
    w.stepFor(1.0);
    zone = w.zone("Z", tag, children);
    if (std::string(tag) == "Gorila") zone->addComponent<platform::Animation>()->clips = {"Death Back"};
    if (std::string(tag) == "GiraffeCutScene")
      zone->child(0)->addComponent<platform::Animation>()->clips = {"Eating"};
    if (enterNow) enter();
  }
  void enter() {
    w.trace.clear();
    enteredAt = w.e.time();
    w.enter(zone);
  }

  std::vector<float> drags() const {
    std::vector<float> out;
    for (const auto& e : w.trace.of("drag")) out.push_back(e.line.value("drag", -1.0f));
    return out;
  }
  // Time of the last change the zone's own steps made.
  double lastStep() const {
    double last = enteredAt;
    for (const auto& e : w.trace.events) {
      const std::string ev = e.line.value("ev", "");
      const std::string path = e.line.value("path", "");
      const bool step = ev == "active" || ev == "drag" || ev == "capture" || ev == "animation" || ev == "particles" ||
                        ev == "interactable" || (ev == "audio" && e.line.value("action", "") == "play");
      if (step && !kAfterEffects.count(path)) last = std::max(last, e.t);
    }
    return last - enteredAt;
  }
};

// The zone sequence's visible steps as "time what", time from the entry in seconds with two
// decimals, up to `until` seconds: object activations ("on P", "off P"), drags ("drag 8"),
// captures ("capture P" of the camera), animation clips ("clip P Name"), sounds ("play P"),
// effects ("fx P") and buttons made interactable ("interactable P").
inline std::vector<std::string> timeline(const ZoneRun& r, double until) {
  std::vector<std::string> out;
  for (const auto& e : r.w.trace.events) {
    const double t = e.t - r.enteredAt;
    if (t > until + 1e-6) break;
    const std::string ev = e.line.value("ev", "");
    const std::string path = e.line.value("path", "");
    std::string what;
    if (ev == "active") what = (e.line.value("active", false) ? "on " : "off ") + path;
    else if (ev == "drag") {
      char buf[32];
      std::snprintf(buf, sizeof buf, "drag %g", e.line.value("drag", 0.0));
      what = buf;
    } else if (ev == "capture") what = "capture " + e.line.value("camera", "");
    else if (ev == "animation") what = "clip " + path + " " + e.line.value("clip", "");
    else if (ev == "audio" && e.line.value("action", "") == "play") what = "play " + path;
    else if (ev == "particles") what = "fx " + path;
    else if (ev == "interactable") what = "interactable " + path;
    if (what.empty()) continue;
    char when[32];
    std::snprintf(when, sizeof when, "%.2f ", t);
    out.push_back(when + what);
  }
  return out;
}

}  // namespace leveltest
