// zone_entry.h - the script's `enter` and `enter-tag`: the active player vehicle enters a
// trigger zone as if it had driven into it, and only where it could have.
//
// Physics delivers an entry only while the zone is live and time runs, and once per visit:
// not again until the vehicle has left the zone. A scripted entry keeps the same rules, and
// it is refused when the vehicle could not have got there at all (its engine off and
// standing still: the intro, or before the engine start). A refusal is the script's fault,
// not the game's, so the run stops with status 2.
#pragma once
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/handle.h"

namespace eng {
class Engine;
class GameObject;
}  // namespace eng

namespace runner {

enum class EntryResult { Delivered, Failed, Refused };

class ZoneEntries {
 public:
  // Delivers a trigger entry of the active player vehicle into `zone` at once, between frames,
  // through the physics service's injection (the same delivery a real entry gets). Failed,
  // with `why`, when `zone` is no trigger zone, there is no active vehicle, or either is
  // inactive; Refused, with `why`, when physics could not have delivered it now.
  // `force` (the script's force-enter) skips the refusals, for tests of states no drive reaches.
  EntryResult enter(eng::Engine& engine, eng::GameObject& zone, bool force, std::string& why);

 private:
  // A scripted entry the vehicle has not yet driven out of: it counts as inside the zone until
  // it is a zone's size away from where it entered.
  struct Visit {
    eng::Handle vehicle, zone;
    glm::vec3 at{0.0f};
    float size = 0.0f;
  };
  std::vector<Visit> visits_;
};

// The first trigger zone with that tag that is active in hierarchy, in hierarchy order;
// nullptr when there is none.
eng::GameObject* findZoneByTag(eng::Engine& engine, const std::string& tag);

}  // namespace runner
