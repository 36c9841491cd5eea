// values.cpp - running button bindings.
#include "engine/values.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/registry.h"
#include "engine/trace.h"

namespace eng {

// Walks the bindings once, in order: SetActive acts on its object directly, while Call resolves
// its target handle afresh on each run and looks the operation up by name, so a missing component
// or operation costs only that step.
void runBindings(const Bindings& bindings) {
  for (const Action& a : bindings) {
    if (a.kind == Action::Kind::SetActive) {
      a.object.setActive(a.active);
      continue;
    }
    Component* c = resolveComponent(a.target);
    if (!c || !c->type()) {
      warn("binding " + a.typeName + "." + a.operation + ": its component is gone");
      continue;
    }
    const OperationInfo* op = c->type()->operation(a.operation);
    if (!op) {
      warn("binding " + a.typeName + "." + a.operation + ": no such operation");
      continue;
    }
    op->call(*c, a.arg);
  }
}

}  // namespace eng
