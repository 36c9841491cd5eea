// zone_entry.cpp - trigger entries for the script, through the physics service.
#include "zone_entry.h"

namespace runner {

// The physics service (trigger zones and the player vehicle) is not part of this build yet, so
// a script that enters a zone fails clearly instead of passing without the entry.
bool enterZone(eng::Engine&, eng::GameObject&, std::string& why) {
  why = "this build has no physics service, so no vehicle can enter a trigger zone";
  return false;
}

eng::GameObject* findZoneByTag(eng::Engine&, const std::string&) { return nullptr; }

}  // namespace runner
