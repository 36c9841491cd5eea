// object_dump.h - an object's state as JSON, for the script's `dump` command.
#pragma once
#include <nlohmann/json.hpp>

namespace eng {
class GameObject;
}

namespace runner {

// {"path", "activeSelf", "activeInHierarchy", "tag", "position", "rotation" [x,y,z,w] (world),
//  "scale" (local), "children": [names], "components": [{"type", "fields": {name: value}}]}.
// Fields are every registered field of each component, as its binder dumps it.
nlohmann::json dumpObjectState(const eng::GameObject& obj);

}  // namespace runner
