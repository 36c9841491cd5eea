// autopilot.cpp - the build's autopilot: the route follower (route_autopilot.h).
#include "autopilot/autopilot.h"

#include "autopilot/route_autopilot.h"

namespace runner {

std::unique_ptr<Autopilot> makeAutopilot() { return std::make_unique<RouteAutopilot>(); }

}  // namespace runner
