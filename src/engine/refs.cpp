// refs.cpp - resolving handles through the current engine, and the safe ObjRef forms.
#include "engine/refs.h"

#include "engine/engine.h"
#include "engine/log.h"

namespace eng {

// An empty handle or a missing engine gives null before Engine::current() is asked for. An object
// marked for destruction also resolves to null, even while the engine can still look it up.
GameObject* resolveObject(Handle h) {
  if (!h || !Engine::hasCurrent()) return nullptr;
  GameObject* o = Engine::current().get(h);
  return o && !o->destroyed() ? o : nullptr;
}

// A component counts as gone once its object is marked for destruction, so a Slot reads as empty
// from that moment.
Component* resolveComponent(Handle h) {
  if (!h || !Engine::hasCurrent()) return nullptr;
  Component* c = Engine::current().getComponent(h);
  return c && !c->object().destroyed() ? c : nullptr;
}

void ObjRef::setActive(bool active) const {
  if (GameObject* o = get()) {
    o->setActive(active);
  } else {
    warn(std::string("setActive(") + (active ? "true" : "false") + ") on a reference that is not set");
  }
}

bool ObjRef::activeInHierarchy() const {
  GameObject* o = get();
  return o && o->activeInHierarchy();
}

ObjRef ObjRef::child(size_t index) const {
  GameObject* o = get();
  if (!o) {
    warn("child " + std::to_string(index) + " of a reference that is not set");
    return {};
  }
  GameObject* c = o->child(index);
  if (!c) warn(o->path() + " has no child " + std::to_string(index));
  // An index out of range makes this an empty reference, on which further safe calls just warn.
  return ObjRef(c);
}

std::string ObjRef::describe() const {
  GameObject* o = get();
  return o ? o->path() : std::string("<none>");
}

}  // namespace eng
