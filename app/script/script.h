// script.h - scripts (headless or in a window): the commands, and reading a script file whole.
//
// One command a line; `#` starts a comment. The whole file is checked before the first frame
// runs, so a typo far down a long script stops the run at once with "file:line: message".
// The commands, their arguments and a line of help each are the table in script_commands.h
// (offroad --help prints it, and README.md lists the same).
// Any word may be quoted to hold blanks ("control type").
//
// Meanings the command names leave open:
//   - active/inactive is the state in hierarchy: what the player would see.
//   - A TARGET that names nothing fails an expect or await (saying so); press, slide and click
//     at nothing, at something that is not on screen, or at anything while a rewarded video
//     plays, are ignored and traced, as a player's touch
//     would be.
//   - enter and enter-tag deliver an entry only as physics could: a live zone, time running,
//     not twice in one visit, and a vehicle that could have got there (see zone_entry.h).
//   - load only asks for the scene; the next frame applies it at its end, and the new scene's
//     start-up steps run in the frame after that. `expect scene` names the scene in play; `await
//     scene` holds only once no load is pending, so it also waits out a reload of the current
//     scene.
//   - expect pref compares kind and value; floats within a relative 1e-5. expect absent holds
//     only while the key is not stored at all.
//   - Numbers must be plain decimals within range (waits up to 1e6 s, frame counts up to 1e8,
//     integers within 32 bits, floats within float range); anything else is a malformed line.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/input/input.h"
#include "platform/store/pref_store.h"
#include "script/targets.h"

namespace runner {

enum class CommandKind {
  Wait, Frames, Press, Slide, Key, Hold, Release, Click, Enter, EnterTag, ForceEnter, Network, AdsRewarded,
  AdsInterstitial, Pref, Load, Drive, ExpectActive, AwaitActive, AwaitScene, ExpectPref, ExpectAbsent, ExpectScene,
  ExpectText, Dump, Shot
};

enum class RewardedSetting { Ready, None, Complete, Close, Fail };

struct Command {
  CommandKind kind = CommandKind::Frames;
  int line = 0;
  std::string source;   // the line as written, without comment and outer blanks
  Target target;        // commands that take a TARGET
  std::string name;     // scene, tag, key name, store key, expected text, shot file, drive mode
  double seconds = 0;   // wait, await
  int64_t frames = 0;   // frames
  float number = 0;     // slide
  bool flag = false;    // active (vs inactive), on, auto or buttons (drive), ready (interstitial)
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

// Reads and parses a file (a pipe or /dev/null too); an unreadable file is one error naming it.
Script loadScript(const std::string& path, std::vector<std::string>& errors);

// --- Checks that need the game ----------------------------------------------------------------------
// Adds "file:line: ..." for every `load` of a scene `exists` does not know.
void checkSceneNames(const Script& script, const std::function<bool(const std::string&)>& exists,
                     std::vector<std::string>& errors);

// --- Values ---------------------------------------------------------------------------------------
// A store value as a script writes it: -12 (integer), 0.5 or 3. (float, needs a point), "Day"
// (text, quoted). Returns false for anything else, such as a bare word or an integer beyond 32 bits.
bool parseStoredValue(const std::string& text, bool quoted, StoredValue& out);
// The value as a script would write it back (for messages and the trace).
std::string describeStoredValue(const StoredValue& v);

}  // namespace runner
