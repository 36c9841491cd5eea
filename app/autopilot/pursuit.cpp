// pursuit.cpp - route progress, look-ahead, pure-pursuit steering and bend speeds.
#include "autopilot/pursuit.h"

#include <algorithm>
#include <cmath>

namespace autopilot {
namespace {

glm::vec2 flat(const glm::vec3& v) { return {v.x, v.z}; }
float flatDistance(const glm::vec3& a, const glm::vec3& b) { return glm::length(flat(b) - flat(a)); }

// Where `position` falls on the segment a -> b, as a share of it (0 at a, 1 at b, unclamped).
float shareAlong(const glm::vec3& a, const glm::vec3& b, const glm::vec3& position) {
  const glm::vec2 ab = flat(b) - flat(a);
  const float len2 = glm::dot(ab, ab);
  // Two waypoints on the same ground spot would divide by zero. A share of 1 treats such a segment
  // as already finished, which lets pointAhead skip it.
  if (len2 <= 0.0f) return 1.0f;
  return glm::dot(flat(position) - flat(a), ab) / len2;
}

// Measured from +Z towards +X: a segment along +Z gives 0, one along +X gives 90.
float headingDeg(const glm::vec3& from, const glm::vec3& to) {
  return glm::degrees(std::atan2(to.x - from.x, to.z - from.z));
}

// Keeps a heading difference on the short way round: from 170 to -170 degrees the raw difference
// is -340, which becomes 20.
float wrapDeg(float a) {
  while (a > 180.0f) a -= 360.0f;
  while (a < -180.0f) a += 360.0f;
  return a;
}

// The segment that leads to `progress`, by its end index (1 .. n-1).
size_t leadingEnd(const Route& route, size_t progress) { return std::clamp<size_t>(progress, 1, route.size() - 1); }

// The vehicle's foot on the segment leading to `progress`; past the route's last waypoint the
// foot runs on beyond it, elsewhere it stays within the segment.
glm::vec3 footOn(const Route& route, size_t end, const glm::vec3& position) {
  // Needs end >= 1 and a route of at least two waypoints, which leadingEnd and its callers' size
  // checks provide.
  const glm::vec3& a = route[end - 1];
  const glm::vec3& b = route[end];
  float t = std::max(0.0f, shareAlong(a, b, position));
  if (end + 1 < route.size()) t = std::min(t, 1.0f);
  return a + (b - a) * t;
}

// True once the position lies beyond the plane through waypoint i, square to the segment leading
// into it. Waypoint 0 has no such segment and borrows the first one's direction.
bool passed(const Route& route, size_t i, const glm::vec3& position) {
  const glm::vec3 into = i > 0 ? route[i] - route[i - 1] : route[1] - route[0];
  return glm::dot(flat(position) - flat(route[i]), flat(into)) > 0.0f;
}

}  // namespace

size_t locateOnRoute(const Route& route, const glm::vec3& position) {
  if (route.size() < 2) return 0;
  size_t best = 1;
  float bestDistance = INFINITY;
  for (size_t end = 1; end < route.size(); ++end) {
    const float t = std::clamp(shareAlong(route[end - 1], route[end], position), 0.0f, 1.0f);
    const glm::vec3 foot = route[end - 1] + (route[end] - route[end - 1]) * t;
    const float d = flatDistance(foot, position);
    // The strict comparison keeps the earlier segment on a tie, for example where the route
    // crosses itself.
    if (d < bestDistance) {
      bestDistance = d;
      best = end;
    }
  }
  // Standing past the segment's end already means heading for the next one.
  while (best + 1 < route.size() && passed(route, best, position)) ++best;
  return best;
}

size_t advanceProgress(const Route& route, size_t progress, const glm::vec3& position, size_t searchAhead) {
  if (route.size() < 2) return 0;
  const size_t last = route.size() - 1;
  progress = std::min(progress, last);
  size_t best = progress;
  float bestDistance = flatDistance(route[progress], position);
  // The bounded window keeps a route that loops back near itself from pulling progress far
  // forward: with progress 5 and the default 4, only waypoints 6 to 9 are candidates.
  for (size_t j = progress + 1; j <= std::min(last, progress + searchAhead); ++j) {
    const float d = flatDistance(route[j], position);
    if (d < bestDistance) {
      bestDistance = d;
      best = j;
    }
  }
  while (best < last && passed(route, best, position)) ++best;
  return best;
}

// Walks leg by leg from the vehicle's foot, using up the distance as it goes, and extends the last
// segment when the route runs out first.
glm::vec3 pointAhead(const Route& route, size_t progress, const glm::vec3& position, float distance) {
  if (route.empty()) return position;
  if (route.size() == 1) return route[0];
  const size_t end = leadingEnd(route, progress);
  glm::vec3 at = footOn(route, end, position);
  float remaining = std::max(0.0f, distance);
  for (size_t i = end; i < route.size(); ++i) {
    if (shareAlong(route[i - 1], route[i], at) >= 1.0f) continue;  // the foot is already past i
    const float leg = flatDistance(at, route[i]);
    // With the foot 6 m into a 10 m leg and 3 m to go, leg is 4, so the point lies 3/4 of the way
    // from the foot to the waypoint.
    if (remaining <= leg) return at + (route[i] - at) * (leg > 0.0f ? remaining / leg : 0.0f);
    remaining -= leg;
    at = route[i];
  }
  // Here `at` is the last waypoint, or the foot itself when the vehicle is already beyond it.
  // Dropping y keeps the extension level.
  glm::vec3 on = route.back() - route[route.size() - 2];
  on.y = 0.0f;
  const float len = glm::length(on);
  return len > 0.0f ? at + on * (remaining / len) : at;
}

float pursuitSteer(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& target, float wheelBase,
                   float maxSteerDeg) {
  const glm::vec3 local = glm::inverse(rotation) * (target - position);
  // The arc formula would give almost no steer for a target straight behind, so full lock is used
  // instead. A target with x exactly 0 goes right.
  if (local.z <= 0.0f) return local.x >= 0.0f ? 1.0f : -1.0f;
  const float d2 = local.x * local.x + local.z * local.z;
  // The arc through the origin, tangent to +Z, and through the target has curvature 2x/d^2. For x
  // = 2, z = 8 and a 2.7 m wheel base: 4/68 = 0.059, a wheel angle of about 9 degrees, or 0.3 of a
  // 30 degree lock.
  const float curvature = 2.0f * local.x / d2;
  const float angleDeg = glm::degrees(std::atan(wheelBase * curvature));
  return std::clamp(angleDeg / std::max(1.0f, maxSteerDeg), -1.0f, 1.0f);
}

float bendAhead(const Route& route, size_t progress, const glm::vec3& position, float window) {
  if (route.size() < 3) return 0.0f;
  const size_t end = leadingEnd(route, progress);
  float covered = flatDistance(footOn(route, end, position), route[end]);
  float turn = 0.0f;
  for (size_t i = end; i + 1 < route.size() && covered < window; ++i) {
    // Absolute changes are added, so an S-bend of 30 degrees right and then 30 left counts as 60,
    // not 0.
    turn += std::fabs(wrapDeg(headingDeg(route[i], route[i + 1]) - headingDeg(route[i - 1], route[i])));
    covered += flatDistance(route[i], route[i + 1]);
  }
  return turn;
}

float speedTarget(const SpeedPlan& plan, float bendDegrees) {
  // A plan with bendDegrees of 0 or less has no ramp: any turn at all asks for the full bend
  // speed.
  const float share = plan.bendDegrees > 0.0f ? std::clamp(bendDegrees / plan.bendDegrees, 0.0f, 1.0f)
                                              : (bendDegrees > 0.0f ? 1.0f : 0.0f);
  // With the default plan a 30 degree bend gives a share of 0.5 and a target of 60 - 42 * 0.5 = 39
  // km/h.
  return plan.cruiseKmh + (plan.bendKmh - plan.cruiseKmh) * share;
}

float metresToEnd(const Route& route, size_t progress, const glm::vec3& position) {
  if (route.size() < 2) return 0.0f;
  const size_t last = route.size() - 1;
  const size_t next = std::min(std::max<size_t>(progress, 1), last);
  const glm::vec2 p = flat(position);
  if (next == last) {
    // On the last segment: the distance along it to its end, negative past the end.
    const glm::vec2 a = flat(route[last - 1]), b = flat(route[last]);
    const glm::vec2 d = b - a;
    const float length = glm::length(d);
    // The projection ignores sideways offset: 2 m past the end reads -2, however far to the side.
    // A segment too short to have a direction falls back to the plain distance, which is never
    // negative.
    return length > 1e-4f ? glm::dot(b - p, d / length) : glm::length(b - p);
  }
  float metres = glm::length(flat(route[next]) - p);
  for (size_t i = next; i < last; ++i) metres += glm::length(flat(route[i + 1]) - flat(route[i]));
  return metres;
}

}  // namespace autopilot
