// targets.h - what a script command's TARGET names, and finding it in the running scene.
//
// A TARGET is written as one of:
//   Canvas/PausePanel/ResumeBtn   a hierarchy path from the scene root
//   GamePlay.enginestartBtn       an object or component reference field of the first
//   GamePlay.cutScenes[0]         component of that type in the scene (array element)
//   GamePlay.Pause                for `press` only: an operation, i.e. the first pressable
//   MainMenu.SelectLevel(2)       button whose onClick calls it with that argument
// "Type.member" is a controller reference when Type is a registered component type; anything
// else is a hierarchy path. Because the component registry is complete before the script is
// read, a misspelt field or operation of a known type is caught up front as a malformed line.
#pragma once
#include <functional>
#include <string>

#include "engine/registry.h"

namespace eng {
class Engine;
class GameObject;
}  // namespace eng

namespace platform {
class Button;
}

namespace runner {

struct Target {
  enum class Kind { Path, Field, Operation };
  Kind kind = Kind::Path;
  std::string text;      // as written in the script
  std::string path;      // Path
  std::string typeName;  // Field, Operation
  std::string member;    // field or operation name
  int index = -1;        // Field: array element, -1 for a single reference
  eng::OpArg arg;        // Operation: the argument the binding must carry
};

// --- Reading a TARGET word ---------------------------------------------------------------------
// Returns false with `error` when the word cannot name anything: an empty path segment, an
// unknown member of a known type, a non-reference field, a missing or surplus array index, an
// operation outside `press` (allowOperation false), or an argument of the wrong kind.
bool parseTarget(const std::string& word, bool allowOperation, Target& out, std::string& error);

// --- Finding it in the scene ----------------------------------------------------------------
// The object a Path or Field target names now, or nullptr; `why` says what was missing
// ("no object at Canvas/X", "no GamePlay component in the scene", "GamePlay.cutScenes[4] is
// empty"). Operation targets resolve to nothing here; use findBoundButton.
eng::GameObject* resolveObject(eng::Engine& engine, const Target& target, std::string& why);

// The first pressable button, in scene order, whose onClick calls target's operation with its
// argument and that `reachable` (when given) accepts; `reachable` says why not in its second
// argument. `why` says why none was found.
platform::Button* findBoundButton(eng::Engine& engine, const Target& target, std::string& why,
                                  const std::function<bool(platform::Button&, std::string&)>& reachable = {});

}  // namespace runner
