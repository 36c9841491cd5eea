// object_dump.cpp - object state for `dump`.
#include "script/object_dump.h"

#include "engine/object.h"
#include "engine/registry.h"

namespace runner {

// Gathers one object's state into a JSON value, reading component fields through their registered
// type info. Children are given by name only, so the dump does not descend into them.
nlohmann::json dumpObjectState(const eng::GameObject& obj) {
  const glm::vec3 p = obj.position();
  const glm::quat q = obj.rotation();
  const glm::vec3 s = obj.localScale();
  nlohmann::json j;
  j["path"] = obj.path();
  j["activeSelf"] = obj.activeSelf();
  j["activeInHierarchy"] = obj.activeInHierarchy();
  j["tag"] = obj.tag();
  j["position"] = {p.x, p.y, p.z};
  j["rotation"] = {q.x, q.y, q.z, q.w};
  j["scale"] = {s.x, s.y, s.z};
  // Made an array from the start, so that an object without children shows [] and not null.
  auto children = nlohmann::json::array();
  for (const eng::GameObject* c : obj.children()) children.push_back(c->name());
  j["children"] = children;
  auto components = nlohmann::json::array();
  for (const auto& c : obj.components()) {
    nlohmann::json entry;
    entry["type"] = c->typeName();
    auto fields = nlohmann::json::object();
    // A component without type info is still listed, with an empty "fields" object.
    if (const eng::TypeInfo* type = c->type())
      for (const eng::FieldInfo& f : type->fields) fields[f.name] = f.dump(*c);
    entry["fields"] = fields;
    components.push_back(entry);
  }
  j["components"] = components;
  return j;
}

}  // namespace runner
