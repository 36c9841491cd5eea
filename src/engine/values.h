// values.h - small value types that scene fields use besides numbers, texts and vectors.
#pragma once
#include <string>
#include <variant>
#include <vector>

#include "engine/handle.h"
#include "engine/refs.h"

namespace eng {

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  friend bool operator==(const Color&, const Color&) = default;
};

// An audio clip, named. Clips are declared in the scene file's "clips" table and synthesised
// by the audio backend; two refs are the same clip when their names are equal.
struct ClipRef {
  std::string name;
  bool empty() const { return name.empty(); }
  friend bool operator==(const ClipRef&, const ClipRef&) = default;
};

using OpArgValue = std::variant<std::monostate, int, float, std::string>;

// One step of a button's (or slider's) binding: call an operation of a component, or set an
// object active or inactive.
struct Action {
  enum class Kind { Call, SetActive };
  Kind kind = Kind::Call;
  Handle target;          // Call: the component
  std::string typeName;   // Call: its type, for messages and the runner's `press Type.Op`
  std::string operation;  // Call: the operation name
  OpArgValue arg;         // Call: its argument
  ObjRef object;          // SetActive: the object
  bool active = true;     // SetActive: the value
};
using Bindings = std::vector<Action>;

// Runs the actions in order. A call whose component is gone is skipped with a warning.
void runBindings(const Bindings& bindings);

}  // namespace eng
