// pursuit.h - the geometry the autopilot steers by: progress along a route, a look-ahead
// point on it, pure-pursuit steering towards that point and a speed that eases off in bends.
//
// A route is an open polyline of waypoints in travel order (the road from start to finish;
// it is not closed back to the first waypoint). Everything is measured on the ground plane
// (x, z): heights come from the road itself. Vehicle frame: +Z forward, +X right; a positive
// steer turns right, as in the vehicle package.
#pragma once
#include <cstddef>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace autopilot {

using Route = std::vector<glm::vec3>;

// --- Progress ----------------------------------------------------------------------------------
// Progress is the index of the next waypoint ahead: the one the vehicle drives towards.
//
// locateOnRoute: where a vehicle that has just been placed (start, respawn) stands: the
// waypoint after the route segment nearest to it. 0 for a route of fewer than two waypoints.
size_t locateOnRoute(const Route& route, const glm::vec3& position);
// advanceProgress: never goes back. It moves on to the nearest waypoint among the next
// `searchAhead` ones (a vehicle that cut a corner), then past every waypoint the vehicle has
// already passed (it lies beyond the waypoint along the segment that leads into it). Stops at
// the last waypoint.
size_t advanceProgress(const Route& route, size_t progress, const glm::vec3& position, size_t searchAhead = 4);

// Metres along the route from `position` (whose next waypoint is `progress`) to its last
// waypoint; on the last segment the distance along it, negative once past its end.
float metresToEnd(const Route& route, size_t progress, const glm::vec3& position);

// --- Look-ahead --------------------------------------------------------------------------------
// The point `distance` metres further along the route than the vehicle's foot on the segment
// that leads to `progress`. Past the last waypoint the route goes on straight along its last
// segment, so a vehicle that overshoots still has somewhere to aim.
glm::vec3 pointAhead(const Route& route, size_t progress, const glm::vec3& position, float distance);

// --- Steering ------------------------------------------------------------------------------------
// Pure pursuit: the steer (-1 full left .. 1 full right) that puts a vehicle of `wheelBase`
// metres on the arc through `target`. A target behind the vehicle gets full lock towards its
// side. maxSteerDeg is the vehicle's full lock.
float pursuitSteer(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& target, float wheelBase,
                   float maxSteerDeg);

// --- Speed -------------------------------------------------------------------------------------
// How much the road turns in the next `window` metres from the vehicle's foot: the sum of the
// heading changes between the segments found there, in degrees.
float bendAhead(const Route& route, size_t progress, const glm::vec3& position, float window);

struct SpeedPlan {
  float cruiseKmh = 60.0f;     // on a straight road (the vehicle's own top speed caps it)
  float bendKmh = 18.0f;       // in a bend of bendDegrees or more
  float bendDegrees = 60.0f;
};
// cruise on a straight, falling linearly to bendKmh as the bend ahead reaches bendDegrees.
float speedTarget(const SpeedPlan& plan, float bendDegrees);

}  // namespace autopilot
