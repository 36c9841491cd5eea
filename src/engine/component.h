// component.h - the behaviour base class every scene component derives from.
//
// Lifecycle, in the order the engine calls it (see engine.h for the frame order):
//   awake()        once, the first time the object is active in hierarchy: at scene load for
//                  objects that load active, else at their first activation. Objects that are
//                  never activated never wake.
//   onEnable()     each time the object becomes active in hierarchy (right after awake the
//                  first time).
//   start()        once, in the start-up phase of the first frame the component is awake and
//                  active; always before its first update().
//   update()       every frame while active in hierarchy.
//   onTriggerEnter(zone)  the object's trigger sensor entered a trigger zone (after physics).
//   onMouseOver()  every frame the pointer rests over the object.
//   onDisable()    each time the object stops being active in hierarchy; the component's running
//                  sequences have already been ended when it is called.
//   onDestroy()    once, when the object is destroyed (scene unload or destroy()).
// Within one step, components run in the order they woke: scene-file order (depth first, then
// component order) for what a scene loads active, then later activations in the order they came.
#pragma once
#include <string>

#include "engine/handle.h"
#include "engine/task.h"

namespace eng {

class GameObject;
class Engine;
struct TypeInfo;

class Component {
 public:
  virtual ~Component() = default;

  virtual void awake() {}
  virtual void onEnable() {}
  virtual void start() {}
  virtual void update() {}
  virtual void onTriggerEnter(GameObject& zone) { (void)zone; }
  virtual void onMouseOver() {}
  virtual void onDisable() {}
  virtual void onDestroy() {}

  GameObject& object() const { return *object_; }
  Handle handle() const { return handle_; }
  const TypeInfo* type() const { return type_; }
  const std::string& typeName() const;

  // Starts a timed sequence owned by this component (see task.h). A sequence started while
  // the object is inactive in hierarchy does not run; that is reported with a warning.
  void start(Task task);
  // Ends every sequence this component owns.
  void stopAllSequences();
  // Runs one of this component's registered operations by name after `seconds` of game time.
  void invoke(const std::string& operation, double seconds);

 private:
  friend class Engine;
  friend class GameObject;
  GameObject* object_ = nullptr;
  const TypeInfo* type_ = nullptr;
  Handle handle_;
  bool awoken_ = false;
  bool started_ = false;
  bool enabled_ = false;  // onEnable has run and onDisable has not
};

}  // namespace eng
