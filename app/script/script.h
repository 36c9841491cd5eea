// script.h - headless scripts: the commands, and reading a script file whole.
//
// One command a line; `#` starts a comment. The whole file is checked before the first frame
// runs, so a typo far down a long script stops the run at once with "file:line: message".
//
//   wait S                 frames until S seconds of wall-clock time have passed
//   frames N               N frames
//   press TARGET           press a button (or the first pressable one bound to Type.Op)
//   slide TARGET VALUE     move a slider
//   key NAME               a key goes down in the next frame
//   click TARGET           pointer over TARGET and primary button down in the next frame
//   enter TARGET           the active player vehicle enters that trigger zone
//   enter-tag TAG          ... the first live zone with that tag, in hierarchy order
//   network on|off
//   ads rewarded ready|none|complete|close|fail
//   ads interstitial ready|none
//   pref KEY VALUE         VALUE: integer, decimal with a point (float), or "quoted" text
//   load SCENE
//   drive auto|off
//   expect active|inactive TARGET
//   await active|inactive TARGET S
//   await scene NAME S
//   expect pref KEY VALUE
//   expect scene NAME
//   expect text TARGET TEXT
//   dump TARGET
// Any word may be quoted to hold blanks ("control type").
//
// Meanings the command names leave open:
//   - active/inactive is the state in hierarchy: what the player would see.
//   - A TARGET that names nothing fails an expect or await (saying so); press, slide and click
//     at nothing, or at something that is not on screen, are ignored and traced, as a player's
//     touch would be.
//   - load only asks for the scene; the next frame applies it at its end, and the new scene's
//     start-up steps run in the frame after that. `expect scene` names the scene in play; `await
//     scene` holds only once no load is pending, so it also waits out a reload of the current
//     scene.
//   - expect pref compares kind and value; floats within a relative 1e-5.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/input/input.h"
#include "platform/store/pref_store.h"
#include "script/targets.h"

namespace runner {

enum class CommandKind {
  Wait, Frames, Press, Slide, Key, Click, Enter, EnterTag, Network, AdsRewarded, AdsInterstitial,
  Pref, Load, Drive, ExpectActive, AwaitActive, AwaitScene, ExpectPref, ExpectScene, ExpectText, Dump
};

enum class RewardedSetting { Ready, None, Complete, Close, Fail };

struct Command {
  CommandKind kind = CommandKind::Frames;
  int line = 0;
  std::string source;   // the line as written, without comment and outer blanks
  Target target;        // commands that take a TARGET
  std::string name;     // scene, tag, key name, store key, expected text
  double seconds = 0;   // wait, await
  int64_t frames = 0;   // frames
  float number = 0;     // slide
  bool flag = false;    // active (vs inactive), on, auto, ready (interstitial)
  platform::Key key = platform::Key::Count;
  RewardedSetting rewarded = RewardedSetting::Ready;
  StoredValue value;    // pref, expect pref
};

struct Script {
  std::string file;
  std::vector<Command> commands;
};

// --- Reading ------------------------------------------------------------------------------------
// Parses the whole text. Every malformed line adds "file:line: message" to `errors`; the result
// is usable only when `errors` stays empty.
Script parseScript(const std::string& text, const std::string& file, std::vector<std::string>& errors);

// Reads and parses a file; an unreadable file is one error naming it.
Script loadScript(const std::string& path, std::vector<std::string>& errors);

// --- Values ---------------------------------------------------------------------------------------
// A store value as a script writes it: -12 (integer), 0.5 or 3. (float, needs a point), "Day"
// (text, quoted). Returns false for anything else, such as a bare word or an integer beyond 32 bits.
bool parseStoredValue(const std::string& text, bool quoted, StoredValue& out);
// The value as a script would write it back (for messages and the trace).
std::string describeStoredValue(const StoredValue& v);

}  // namespace runner
