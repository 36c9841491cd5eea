// component.cpp - behaviour helpers that forward to the owning engine.
#include "engine/component.h"

#include "engine/engine.h"
#include "engine/registry.h"

namespace eng {

// Gives components short calls for sequences and delayed operations, each passed on to the engine
// of the owning object, so object_ must be set first; only typeName() works without it.
const std::string& Component::typeName() const {
  static const std::string unknown = "Component";
  return type_ ? type_->name : unknown;
}

void Component::start(Task task) { object_->engine().startSequence(*this, std::move(task)); }

void Component::stopAllSequences() { object_->engine().stopSequences(*this); }

void Component::invoke(const std::string& operation, double seconds) {
  object_->engine().scheduleInvoke(*this, operation, seconds);
}

}  // namespace eng
