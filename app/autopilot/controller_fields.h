// controller_fields.h - reading a scene controller's registered fields by name, so that the
// runner's drivers need no controller's header (the level's controller is found by type name).
#pragma once
#include <cstddef>
#include <optional>

namespace eng {
class Component;
class GameObject;
}  // namespace eng

namespace runner {

// The object behind a reference field (`index` picks an array element; -1 for a single
// reference); nullptr when the field is unknown, not a reference, empty or out of range.
eng::GameObject* fieldObject(const eng::Component& c, const char* field, int index = -1);
// The length of an array field; 0 when the field is unknown or not an array.
size_t fieldLength(const eng::Component& c, const char* field);
// The value of an integer field; nullopt when the field is unknown or not an integer.
std::optional<int> fieldInt(const eng::Component& c, const char* field);

}  // namespace runner
