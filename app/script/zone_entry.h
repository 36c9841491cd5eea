// zone_entry.h - the script's `enter` and `enter-tag`: the active player vehicle enters a
// trigger zone as if it had driven into it.
#pragma once
#include <string>

namespace eng {
class Engine;
class GameObject;
}  // namespace eng

namespace runner {

// Delivers a trigger entry of the active player vehicle into `zone` at once, between frames,
// through the physics service's injection (the same delivery a real entry gets). Returns
// false with `why` when `zone` is no trigger zone, there is no active vehicle, or either is
// inactive.
bool enterZone(eng::Engine& engine, eng::GameObject& zone, std::string& why);

// The first trigger zone with that tag that is active in hierarchy, in hierarchy order;
// nullptr when there is none.
eng::GameObject* findZoneByTag(eng::Engine& engine, const std::string& tag);

}  // namespace runner
