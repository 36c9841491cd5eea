// open_close_prop.h - the shared behaviour of the walk-through scene's open/close props.
//
// Every prop kind is its own component type (open_close_props.h) with its own animator field;
// they differ only in the names kept in an OpenClosePropKind. A prop toggles when primary mouse
// button 0 goes down in a frame while the pointer is over it and the player stands strictly
// less than 15 world units away (Euclidean, all three axes). The first qualifying click plays
// the kind's first state and writes its first log line; `open` then flips, in the same frame.
// A click from too far leaves the prop as it is and shows the scene's ReachNotice.
#pragma once
#include "engine/component.h"
#include "engine/refs.h"
#include "engine/task.h"

namespace platform {
class Animator;
}

// The names that tell one prop kind from another.
struct OpenClosePropKind {
  const char* className;
  const char* animatorField;
  const char* firstState;   // played on a click while `open` is false
  const char* firstLog;
  const char* secondState;  // played on a click while `open` is true
  const char* secondLog;
};

inline constexpr float kPropReach = 15.0f;     // world units; the player must be nearer
inline constexpr double kPropActionWait = 0.5;  // scaled; holds nothing back

class OpenCloseProp : public eng::Component {
 public:
  bool open = false;
  eng::ObjRef Player;

  // start: `open` is false whatever the scene holds. onMouseOver: the click test above.
  using eng::Component::start;  // start(Task) next to the start-up step
  void start() override;
  void onMouseOver() override;

  // The two one-step sequences: log line, animator state at once, flip `open`, 0.5 s wait.
  eng::Task opening();
  eng::Task closing();

  const OpenClosePropKind& kind() const { return kind_; }

 protected:
  explicit OpenCloseProp(const OpenClosePropKind& kind) : kind_(kind) {}
  // The member's own animator field.
  virtual platform::Animator* animator() const = 0;

 private:
  eng::Task act(const char* state, const char* logLine, bool nowOpen);
  const OpenClosePropKind& kind_;
};
