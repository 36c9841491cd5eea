// refs.h - handles that game code keeps to scene objects and components.
//
//   ObjRef      a scene object reference. Empty or stale refs resolve to nullptr; the
//               convenience calls (setActive, child) do nothing on them and warn once per
//               call site kind, so a scene that lacks an object never crashes a sequence.
//   CompRef<T>  a reference to the T component on an object (an audio source, a text...).
//   Slot<T>     a class-wide controller slot (GamePlay::Instance and the like): live only while
//               the component it was set to exists.
#pragma once
#include <string>

#include "engine/handle.h"
#include "engine/object.h"

namespace eng {

GameObject* resolveObject(Handle h);
Component* resolveComponent(Handle h);

class ObjRef {
 public:
  ObjRef() = default;
  ObjRef(GameObject* obj) : handle_(obj ? obj->handle() : Handle{}) {}  // NOLINT: implicit on purpose
  explicit ObjRef(Handle h) : handle_(h) {}

  GameObject* get() const { return resolveObject(handle_); }
  GameObject* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  Handle handle() const { return handle_; }
  bool empty() const { return !handle_; }
  friend bool operator==(const ObjRef& a, const ObjRef& b) { return a.handle_ == b.handle_; }

  // Safe forms: do nothing (with a warning) when the reference resolves to nothing.
  void setActive(bool active) const;
  bool activeInHierarchy() const;
  ObjRef child(size_t index) const;
  std::string describe() const;  // the object's path, or "<none>"

 private:
  Handle handle_;
};

template <class T>
class CompRef {
 public:
  CompRef() = default;
  CompRef(T* comp) : object_(comp ? &comp->object() : nullptr) {}  // NOLINT
  explicit CompRef(ObjRef obj) : object_(obj) {}

  T* get() const {
    GameObject* o = object_.get();
    return o ? o->getComponent<T>() : nullptr;
  }
  T* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  ObjRef object() const { return object_; }
  friend bool operator==(const CompRef& a, const CompRef& b) { return a.object_ == b.object_; }

 private:
  ObjRef object_;
};

template <class T>
class Slot {
 public:
  void set(T* comp) { handle_ = comp ? comp->handle() : Handle{}; }
  void clear() { handle_ = {}; }
  // The controller, or nullptr when the slot is empty or its scene is gone.
  T* get() const { return static_cast<T*>(resolveComponent(handle_)); }
  bool live() const { return get() != nullptr; }
  T* operator->() const { return get(); }
  explicit operator bool() const { return live(); }
  Handle handle() const { return handle_; }

 private:
  Handle handle_;
};

}  // namespace eng
