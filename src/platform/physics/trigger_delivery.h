// trigger_delivery.h - handing a trigger entry to the entering body's components.
//
// An entry is delivered by calling onTriggerEnter(zone) on every component of the body's
// object, in component order. Before each call both objects are checked again: alive and
// active in hierarchy, since a handler may deactivate or destroy either. The entry is traced
// once ("trigger", with the body's and the zone's paths) when its first call is made.
#pragma once

#include "engine/handle.h"

namespace eng {
class GameObject;
}

namespace platform {

// The physics world's path, after each fixed step. Returns whether the entry was delivered
// (false when either object was already gone or inactive).
bool deliverTriggerEntry(eng::Handle bodyObject, eng::Handle zoneObject);

// The same delivery for the headless script's `enter` command: `body` (the active player
// vehicle's object) enters `zone` now, whether or not they overlap. Returns false, with a
// warning, when either is inactive.
bool injectTriggerEntry(eng::GameObject& body, eng::GameObject& zone);

}  // namespace platform
