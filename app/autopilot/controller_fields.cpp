// controller_fields.cpp - registered fields through the component registry.
#include "autopilot/controller_fields.h"

#include "engine/registry.h"

namespace runner {
namespace {

const eng::FieldInfo* fieldInfo(const eng::Component& c, const char* field) {
  const eng::TypeInfo* type = c.type();
  return type ? type->field(field) : nullptr;
}

}  // namespace

eng::GameObject* fieldObject(const eng::Component& c, const char* field, int index) {
  const eng::FieldInfo* f = fieldInfo(c, field);
  return f && f->objectAt ? f->objectAt(c, index) : nullptr;
}

// Counts by dumping the whole array to JSON, so the cost grows with the array. Loops should read
// the length once, as rememberController does.
size_t fieldLength(const eng::Component& c, const char* field) {
  const eng::FieldInfo* f = fieldInfo(c, field);
  // The kind is tested before the dump, so a field of another kind is never serialized.
  if (!f || f->kind != eng::FieldKind::Array || !f->dump) return 0;
  const nlohmann::json j = f->dump(c);
  return j.is_array() ? j.size() : 0;
}

std::optional<int> fieldInt(const eng::Component& c, const char* field) {
  const eng::FieldInfo* f = fieldInfo(c, field);
  if (!f || f->kind != eng::FieldKind::Int || !f->dump) return std::nullopt;
  const nlohmann::json j = f->dump(c);
  // The JSON value is tested as well as the declared kind, because get<int>() throws on a value
  // that is not a number.
  if (!j.is_number_integer()) return std::nullopt;
  return j.get<int>();
}

}  // namespace runner
