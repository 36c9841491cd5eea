// autopilot.cpp - the build's autopilot. This build has none yet, so `drive auto` is refused
// with a clear message (see script_player.cpp).
#include "autopilot.h"

namespace runner {

std::unique_ptr<Autopilot> makeAutopilot() { return nullptr; }

}  // namespace runner
