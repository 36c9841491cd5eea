// script_player.cpp - carrying out script commands between frames.
#include "script/script_player.h"

#include <cmath>
#include <cstdio>
#include <optional>
#include <sstream>

#include "autopilot/autopilot.h"
#include "engine/engine.h"
#include "engine/trace.h"
#include "script/object_dump.h"
#include "script/pointer_reach.h"
#include "script/script_commands.h"
#include "platform/ads/test_ad_network.h"
#include "platform/device/headless_device.h"
#include "platform/input/input.h"
#include "platform/services.h"
#include "platform/store/pref_store.h"
#include "platform/ui/ui_elements.h"
#include "script/zone_entry.h"

namespace runner {
namespace {

// The object's own flag is tested before its parents are blamed, so an object that is off under an
// inactive parent is reported as off itself.
std::string activeState(const eng::GameObject& o) {
  if (o.activeInHierarchy()) return "active";
  if (!o.activeSelf()) return "inactive (its own flag is off)";
  return "inactive (its own flag is on, a parent is inactive)";
}

// A stream drops trailing zeros, giving "2.5 s" where std::to_string would give "2.500000".
std::string seconds(double s) {
  std::ostringstream out;
  out << s << " s";
  return out.str();
}

bool sameStoredValue(const StoredValue& stored, const StoredValue& expected) {
  // The kinds must agree, so a stored integer 1 does not match an expected 1.0. This test also
  // keeps std::get<float>(stored) below from throwing.
  if (stored.index() != expected.index()) return false;
  if (const auto* f = std::get_if<float>(&expected)) {
    // Both sides went through the same decimal-to-float conversion when written by a script;
    // a game's own arithmetic may leave rounding noise in the last digits.
    float a = std::get<float>(stored), b = *f;
    // The tolerance grows with the expected value above 1 and is fixed below it: 2000 allows a
    // difference of 0.02, 0.5 allows 0.00001.
    return std::fabs(a - b) <= 1e-5f * std::fmax(1.0f, std::fabs(b));
  }
  return stored == expected;
}

}  // namespace

// The engine is held by reference and must outlive the player. `autopilot` may be null; drive()
// checks for it.
ScriptPlayer::ScriptPlayer(eng::Engine& engine, double dt, std::function<bool()> step, Autopilot* autopilot)
    : engine_(engine), dt_(dt), step_(std::move(step)), autopilot_(autopilot) {}

int64_t ScriptPlayer::framesFor(double seconds, double dt) {
  // Nothing to wait for, or no frame length to divide by, means no frames.
  if (seconds <= 0 || dt <= 0) return 0;
  // Part of a frame counts as a whole one: 0.05 s at 0.02 s a frame is 2.5, so 3 frames run.
  return static_cast<int64_t>(std::ceil(seconds / dt - 1e-9));
}

RunStatus ScriptPlayer::play(const Script& script) {
  // Messages take the file name from script_, so report(), commandFailed() and deliverEntry() may
  // run only while play() does. It is cleared at the end because the script belongs to the caller.
  script_ = &script;
  // A player may play several scripts; each starts with clean marks, while entries_ carries over.
  failed_ = broken_ = false;
  for (const Command& cmd : script.commands) {
    // Written before the command runs, so whatever the command traces follows its own "cmd" line.
    eng::trace().event("cmd", {{"line", cmd.line}, {"cmd", cmd.source}});
    run(cmd);
    if (broken_) break;
  }
  script_ = nullptr;
  // Broken outranks Failed: a run that stopped early reports that even when checks had failed
  // before.
  if (broken_) return RunStatus::Broken;
  return failed_ ? RunStatus::Failed : RunStatus::Ok;
}

// False means either that the game asked to quit or that a step failed; only the second sets
// broken_, which is how callers tell them apart. Zero frames give true without a step.
bool ScriptPlayer::advance(int64_t frames) {
  for (int64_t i = 0; i < frames; ++i) {
    // Asked before each step, so if the game quits during the third of ten frames, the other seven
    // don't run.
    if (engine_.quitRequested()) return false;
    if (!step_()) {
      broken_ = true;
      return false;
    }
  }
  return true;
}

// Checks before the first frame and after each one; true as soon as `holds` does.
template <class Holds>
bool ScriptPlayer::advanceUntil(int64_t maxFrames, Holds holds) {
  // With maxFrames of 0 this is the only check, so an await of 0 seconds judges the present state.
  // Otherwise 100 frames mean up to 101 checks.
  if (holds()) return true;
  for (int64_t i = 0; i < maxFrames; ++i) {
    // After a quit or a failed step there is no further check: `holds` was false just before, and
    // no frame has completed since.
    if (!advance(1)) return false;
    if (holds()) return true;
  }
  return false;
}

// Commands return nothing; their outcome is left in failed_ and broken_, which play() reads. That
// is why `wait` and `frames` can ignore the result of advance(): a quit just ends them early.
void ScriptPlayer::run(const Command& cmd) {
  switch (cmd.kind) {
    case CommandKind::Wait: advance(framesFor(cmd.seconds, dt_)); break;
    case CommandKind::Frames: advance(cmd.frames); break;
    case CommandKind::Press: press(cmd); break;
    case CommandKind::Slide: slide(cmd); break;
    case CommandKind::Key: platform::input().pressKey(cmd.key); break;
    // Two calls are needed: pressKey makes the key go down, as `key` does, and holdKey keeps it
    // down until `release`.
    case CommandKind::Hold:
      platform::input().pressKey(cmd.key);  // as the window does for a key going down
      platform::input().holdKey(cmd.key, true);
      break;
    case CommandKind::Release: platform::input().holdKey(cmd.key, false); break;
    case CommandKind::Pad: {
      platform::Input& in = platform::input();
      // setPad takes all three axes at once, so the two not named are read back and passed on.
      // After `pad steer 0.5`, a `pad gas 1` keeps the steering at 0.5.
      in.setPad(cmd.name == "steer" ? cmd.number : in.padSteer(), cmd.name == "gas" ? cmd.number : in.padGas(),
                cmd.name == "brake" ? cmd.number : in.padBrake());
      break;
    }
    case CommandKind::Click: click(cmd); break;
    case CommandKind::Enter: enter(cmd); break;
    case CommandKind::EnterTag: enterTag(cmd); break;
    // Shares enter() with the plain command; deliverEntry() looks at cmd.kind again to tell a
    // forced entry.
    case CommandKind::ForceEnter: enter(cmd); break;
    case CommandKind::Network: network(cmd); break;
    case CommandKind::AdsRewarded: adsRewarded(cmd); break;
    case CommandKind::AdsInterstitial: adsInterstitial(cmd); break;
    case CommandKind::Pref: pref(cmd); break;
    // This only asks for the scene and runs no frame; a script uses `await scene` to wait until it
    // is in play.
    case CommandKind::Load: engine_.loadScene(cmd.name); break;
    case CommandKind::Drive: drive(cmd); break;
    case CommandKind::ExpectActive: expectActive(cmd); break;
    case CommandKind::AwaitActive: awaitActive(cmd); break;
    case CommandKind::AwaitScene: awaitScene(cmd); break;
    case CommandKind::ExpectPref: expectPref(cmd); break;
    case CommandKind::ExpectAbsent: expectAbsent(cmd); break;
    // Compares the name alone and does not look at a pending load, unlike `await scene`.
    case CommandKind::ExpectScene: report(cmd, engine_.sceneName() == cmd.name, engine_.sceneName()); break;
    case CommandKind::ExpectText: expectText(cmd); break;
    case CommandKind::Dump: dump(cmd); break;
    case CommandKind::Shot: shot(cmd); break;
  }
}

// --- Acting -------------------------------------------------------------------------------------

void ScriptPlayer::press(const Command& cmd) {
  // `why` steers the whole method: while it is empty the press may go on, and each step that rules
  // the press out writes its reason there for the trace.
  std::string why = pointerBlockedReason();
  platform::Button* button = nullptr;
  if (!why.empty()) {
    // Nothing to look up: no tap reaches the game.
  } else if (cmd.target.kind == Target::Kind::Operation) {
    // The player taps whichever bound button is in reach.
    button = findBoundButton(engine_, cmd.target, why, [this](platform::Button& b, std::string& notReached) {
      if (isUiElement(b.object())) notReached = uiCoverReason(engine_, b.object());
      return notReached.empty();
    });
  } else if (eng::GameObject* o = resolveObject(engine_, cmd.target, why)) {
    button = o->getComponent<platform::Button>();
    if (!button) why = o->path() + " has no button";
    // A button that cannot take a tap at all is left to trace itself as not taken; one on the
    // UI that could must also be in the pointer's reach (buttons on world objects are fixture
    // switches no pointer reaches in the window).
    else if (button->pressable() && isUiElement(*o)) why = uiCoverReason(engine_, *o);
    // Drops a button that was found but is covered, so that the one test below handles each way a
    // press can be ruled out.
    if (!why.empty()) button = nullptr;
  }
  if (!button) {
    // An ignored press does not mark the run failed. A script that depends on the tap needs a
    // check after it.
    eng::trace().event("pressIgnored", {{"target", cmd.target.text}, {"reason", why}});
    return;
  }
  button->press();  // traced by the button, taken or not
}

void ScriptPlayer::slide(const Command& cmd) {
  std::string why = pointerBlockedReason();
  // When the pointer is blocked nothing is looked up, and `why` keeps that first reason.
  eng::GameObject* o = why.empty() ? resolveObject(engine_, cmd.target, why) : nullptr;
  platform::Slider* slider = o ? o->getComponent<platform::Slider>() : nullptr;
  if (o && !slider) why = o->path() + " has no slider";
  // A player can only drag a slider that is on screen.
  if (slider && !o->activeInHierarchy()) {
    // Being inactive is tested before cover, so the trace names the flag or the parent that hides
    // the slider.
    why = o->path() + " is " + activeState(*o);
    slider = nullptr;
  } else if (slider && isUiElement(*o)) {
    why = uiCoverReason(engine_, *o);
  }
  // uiCoverReason leaves its answer in `why` alone, so the slider has to be dropped here or a
  // covered one would still move.
  if (!why.empty()) slider = nullptr;
  if (!slider) {
    eng::trace().event("slideIgnored", {{"target", cmd.target.text}, {"reason", why}});
    return;
  }
  // The value is set in one call between frames; no drag over several frames is played.
  slider->setValue(cmd.number);
}

void ScriptPlayer::click(const Command& cmd) {
  std::string why = pointerBlockedReason();
  eng::GameObject* o = why.empty() ? resolveObject(engine_, cmd.target, why) : nullptr;
  // A click on the UI lands where the window's pointer would send it.
  if (o && isUiElement(*o)) why = uiCoverReason(engine_, *o);
  if (!why.empty()) o = nullptr;
  if (!o) {
    eng::trace().event("clickIgnored", {{"target", cmd.target.text}, {"reason", why}});
    return;
  }
  // The aim is passed as a handle and not as a pointer, since the click is only taken up in the
  // next frame. Aim and button go together: the press alone would land wherever the pointer was.
  platform::input().aimNextFrame(o->handle());
  platform::input().pressMouse(0);
}

void ScriptPlayer::enter(const Command& cmd) {
  std::string why;
  eng::GameObject* zone = resolveObject(engine_, cmd.target, why);
  // A zone that can't be found marks the run failed and the script goes on; only a refused entry
  // stops it.
  if (!zone) return commandFailed(cmd, "no such zone: " + why);
  deliverEntry(cmd, *zone);
}

void ScriptPlayer::enterTag(const Command& cmd) {
  eng::GameObject* zone = findZoneByTag(engine_, cmd.name);
  if (!zone) return commandFailed(cmd, "no live trigger zone is tagged " + quotedPrefix(cmd.name));
  deliverEntry(cmd, *zone);
}

// Both ways of naming a zone end here. Delivered needs no report, Failed marks the run and lets it
// go on, and Refused sets broken_, which ends the loop in play().
void ScriptPlayer::deliverEntry(const Command& cmd, eng::GameObject& zone) {
  std::string why;
  switch (entries_.enter(engine_, zone, cmd.kind == CommandKind::ForceEnter, why)) {
    case EntryResult::Delivered: return;
    case EntryResult::Failed: return commandFailed(cmd, why);
    case EntryResult::Refused:
      // The script asked for what no player could do: the run proves nothing, so it stops.
      eng::trace().event("commandRefused", {{"line", cmd.line}, {"cmd", cmd.source}, {"reason", why}});
      std::fprintf(stderr, "%s:%d: %s: %s\n", script_->file.c_str(), cmd.line, bounded(cmd.source).c_str(),
                   why.c_str());
      broken_ = true;
      return;
  }
}

void ScriptPlayer::network(const Command& cmd) {
  // The cast gives null both when there is no device service and when it is of another type, so
  // one message covers the two.
  auto* device = dynamic_cast<platform::HeadlessDevice*>(platform::services().device);
  if (!device) return commandFailed(cmd, "this run's device service does not take a network setting");
  device->setNetworkOverride(cmd.flag);
}

void ScriptPlayer::adsRewarded(const Command& cmd) {
  auto* ads = dynamic_cast<platform::TestAdNetwork*>(platform::services().ads);
  if (!ads) return commandFailed(cmd, "this run's advert service is not the test network");
  using Outcome = platform::TestAdNetwork::Outcome;
  // The first two settings change whether a video is available; the other three only fix how the
  // next one ends and leave availability alone.
  switch (cmd.rewarded) {
    case RewardedSetting::Ready: ads->setRewardedReady(true); break;
    case RewardedSetting::None: ads->setRewardedReady(false); break;
    case RewardedSetting::Complete: ads->setNextRewardedOutcome(Outcome::Complete); break;
    case RewardedSetting::Close: ads->setNextRewardedOutcome(Outcome::Close); break;
    case RewardedSetting::Fail: ads->setNextRewardedOutcome(Outcome::Fail); break;
  }
}

void ScriptPlayer::adsInterstitial(const Command& cmd) {
  auto* ads = dynamic_cast<platform::TestAdNetwork*>(platform::services().ads);
  if (!ads) return commandFailed(cmd, "this run's advert service is not the test network");
  ads->setInterstitialReady(cmd.flag);
}

void ScriptPlayer::pref(const Command& cmd) {
  PrefStore* store = platform::services().store;
  if (!store) return commandFailed(cmd, "this run has no progress store");
  // The kind of the value picks the setter, so `expect pref`, which compares kinds, finds what was
  // written. The last branch takes whatever is left to be a string; a further kind in StoredValue
  // needs its own branch, or std::get would throw.
  if (const auto* i = std::get_if<int32_t>(&cmd.value))
    store->SetInt(cmd.name, *i);
  else if (const auto* f = std::get_if<float>(&cmd.value))
    store->SetFloat(cmd.name, *f);
  else
    store->SetString(cmd.name, std::get<std::string>(cmd.value));
}

void ScriptPlayer::drive(const Command& cmd) {
  if (!cmd.flag) {
    // Letting go without an autopilot is no failure, since nothing was driving.
    if (autopilot_) autopilot_->disengage();
    return;
  }
  if (!autopilot_) return commandFailed(cmd, "no autopilot in this build");
  // The way of steering is set before engaging. `auto` takes the analogue one, as only "buttons"
  // is compared.
  autopilot_->steerWith(cmd.name == "buttons" ? Autopilot::Steering::Buttons : Autopilot::Steering::Analogue);
  std::string why;
  if (!autopilot_->engage(engine_, why)) commandFailed(cmd, "the autopilot cannot drive: " + why);
}

void ScriptPlayer::dump(const Command& cmd) {
  std::string why;
  eng::GameObject* o = resolveObject(engine_, cmd.target, why);
  if (!o) return commandFailed(cmd, "nothing to dump: " + why);
  eng::trace().event("dump", {{"line", cmd.line}, {"object", dumpObjectState(*o)}});
}

void ScriptPlayer::shot(const Command& cmd) {
  // Calling an empty std::function would throw, so a player given no screenshot source fails the
  // command here.
  if (!screenshot_) return commandFailed(cmd, "this run cannot take pictures");
  std::string why;
  if (!screenshot_(cmd.name, why)) commandFailed(cmd, why);
}

// --- Checking -------------------------------------------------------------------------------------

void ScriptPlayer::expectActive(const Command& cmd) {
  std::string why;
  eng::GameObject* o = resolveObject(engine_, cmd.target, why);
  // A missing object fails the check for either state: `expect inactive X` does not pass because X
  // doesn't exist.
  if (!o) return report(cmd, false, why);
  report(cmd, o->activeInHierarchy() == cmd.flag, activeState(*o));
}

void ScriptPlayer::awaitActive(const Command& cmd) {
  std::string why;
  // Re-resolved every frame: the object may appear with a scene load during the wait.
  bool ok = advanceUntil(framesFor(cmd.seconds, dt_), [&] {
    eng::GameObject* o = resolveObject(engine_, cmd.target, why);
    // A missing object is no match here either, so `await inactive` waits for an object that
    // exists and is inactive.
    return o && o->activeInHierarchy() == cmd.flag;
  });
  // The run is being stopped for a failed step, so no verdict on the awaited state is written.
  if (broken_) return;
  // Looked up again because the pointer found inside the wait was not kept; this also refreshes
  // `why` when the object is missing.
  eng::GameObject* o = resolveObject(engine_, cmd.target, why);
  std::string seen = o ? activeState(*o) : why;
  // A timeout reads, for example, "still inactive (its own flag is off) after 5 s".
  if (!ok) seen = "still " + seen + " after " + seconds(cmd.seconds);
  report(cmd, ok, seen);
}

void ScriptPlayer::awaitScene(const Command& cmd) {
  // The name alone is not enough: it already matches while the scene in play is being loaded anew,
  // so the wait also needs the load to be finished.
  bool ok = advanceUntil(framesFor(cmd.seconds, dt_), [&] { return engine_.sceneName() == cmd.name && !engine_.loadPending(); });
  if (broken_) return;
  std::string seen = engine_.sceneName();
  if (!ok) seen = "still " + seen + " after " + seconds(cmd.seconds);
  report(cmd, ok, seen);
}

void ScriptPlayer::expectPref(const Command& cmd) {
  PrefStore* store = platform::services().store;
  if (!store) return report(cmd, false, "this run has no progress store");
  std::optional<StoredValue> stored = store->lookup(cmd.name);
  // The optional keeps a missing key apart from a stored 0 or empty text, which go on to the
  // comparison.
  if (!stored) return report(cmd, false, "absent");
  report(cmd, sameStoredValue(*stored, cmd.value), describeStoredValue(*stored));
}

void ScriptPlayer::expectAbsent(const Command& cmd) {
  PrefStore* store = platform::services().store;
  if (!store) return report(cmd, false, "this run has no progress store");
  std::optional<StoredValue> stored = store->lookup(cmd.name);
  // A stored value of whatever kind fails the check, and its description goes into the message.
  report(cmd, !stored, stored ? describeStoredValue(*stored) : "absent");
}

void ScriptPlayer::expectText(const Command& cmd) {
  std::string why;
  eng::GameObject* o = resolveObject(engine_, cmd.target, why);
  if (!o) return report(cmd, false, why);
  const auto* text = o->getComponent<platform::Text>();
  if (!text) return report(cmd, false, o->path() + " has no text");
  // The match is exact, including case and blanks. The expected text is in cmd.name, where the
  // reader's text() put it; the quotes around the seen text make stray blanks visible.
  report(cmd, text->text == cmd.name, "\"" + text->text + "\"");
}

// --- Reporting --------------------------------------------------------------------------------------

void ScriptPlayer::report(const Command& cmd, bool ok, const std::string& seen) {
  eng::trace().event("expect", {{"line", cmd.line}, {"check", cmd.source}, {"ok", ok}, {"seen", seen}});
  if (ok) return;
  // Set here and cleared only by the next play(), so later checks that pass can't hide this one.
  failed_ = true;
  std::fprintf(stderr, "%s:%d: %s failed: seen %s\n", script_->file.c_str(), cmd.line, bounded(cmd.source).c_str(),
               bounded(seen).c_str());
}

// The trace gets the command and the reason in full; only the line on standard error is shortened
// by bounded().
void ScriptPlayer::commandFailed(const Command& cmd, const std::string& why) {
  eng::trace().event("commandFailed", {{"line", cmd.line}, {"cmd", cmd.source}, {"reason", why}});
  failed_ = true;
  std::fprintf(stderr, "%s:%d: %s: %s\n", script_->file.c_str(), cmd.line, bounded(cmd.source).c_str(),
               bounded(why).c_str());
}

}  // namespace runner
