// parking_geometry.cpp - boxes, the bay seen from the vehicle and the HUD's words.
#include "level/parking_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace parking {
namespace {

// Flattens posed boxes onto the ground, tests them against points, circles and each other, and
// words what the driver reads. footprintOf builds a Footprint with unit axes, and the tests rely
// on that unit length because they measure by projecting onto those axes. viewOfBay reduces a bay
// and a vehicle's pose to two distances and an angle, which bayHint turns into a single
// instruction. No state is kept between calls.
constexpr float kFarMetres = 10.0f;   // beyond this the hint only says how far the bay is
constexpr float kLineUpDeg = 8.0f;    // a worse angle than this is fixed first
constexpr float kSidewaysMetres = 0.3f;
constexpr float kAlongMetres = 0.5f;

// Tilt shortens the flattened axis, so it is scaled back to unit length. An axis pointing straight
// up or down has no direction on the ground and falls back to its unrotated one, which avoids a
// division by zero.
glm::vec2 axisOf(const glm::quat& rotation, const glm::vec3& axis) {
  const glm::vec3 a = rotation * axis;
  const glm::vec2 flat(a.x, a.z);
  const float length = glm::length(flat);
  return length > 1e-6f ? flat / length : glm::vec2(axis.x, axis.z);
}

// Half the box's extent along a unit axis.
float reach(const Footprint& box, glm::vec2 axis) {
  // With half extents 1 and 2 and an axis at 45 degrees to both sides, this gives 0.71 + 1.41 =
  // 2.12.
  return box.half.x * std::fabs(glm::dot(box.right, axis)) + box.half.y * std::fabs(glm::dot(box.forward, axis));
}

std::string metres(float m) {
  char buf[32];
  // From 9.95 up, one decimal would round to "10.0 m", so the format changes there: 9.94 reads
  // "9.9 m" and 9.96 reads "10 m".
  if (m >= 9.95f)
    std::snprintf(buf, sizeof buf, "%.0f m", m);
  else
    std::snprintf(buf, sizeof buf, "%.1f m", m);
  return buf;
}

}  // namespace

Footprint footprintOf(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& centre,
                      const glm::vec3& size, float grow) {
  Footprint f;
  f.centre = ground(position + rotation * centre);
  f.right = axisOf(rotation, {1.0f, 0.0f, 0.0f});
  f.forward = axisOf(rotation, {0.0f, 0.0f, 1.0f});
  // Growth is added after halving, so each side moves out by the full amount: a 2 m edge grown by
  // 0.5 has a half extent of 1.5. A negative growth counts as zero.
  f.half = glm::vec2(std::fabs(size.x), std::fabs(size.z)) * 0.5f + glm::vec2(std::max(grow, 0.0f));
  return f;
}

bool overlaps(const Footprint& a, const Footprint& b) {
  const glm::vec2 d = b.centre - a.centre;
  // Two rectangles are apart exactly when a gap shows along one of their four side directions, so
  // one gap settles it. Edges that just touch count as overlapping.
  for (const glm::vec2 axis : {a.right, a.forward, b.right, b.forward})
    if (std::fabs(glm::dot(d, axis)) > reach(a, axis) + reach(b, axis)) return false;
  return true;
}

glm::vec2 toLocal(const Footprint& box, glm::vec2 point) {
  const glm::vec2 d = point - box.centre;
  return {glm::dot(d, box.right), glm::dot(d, box.forward)};
}

bool touchesCircle(const Footprint& box, glm::vec2 point, float radius) {
  const glm::vec2 local = toLocal(box, point);
  // Clamping gives the point of the box nearest the circle's centre. A centre inside the box is
  // its own nearest point, at distance zero.
  const glm::vec2 nearest = glm::clamp(local, -box.half, box.half);
  return glm::length(local - nearest) <= radius;
}

bool contains(const Footprint& box, glm::vec2 point) {
  const glm::vec2 local = toLocal(box, point);
  return std::fabs(local.x) <= box.half.x && std::fabs(local.y) <= box.half.y;
}

BayView viewOfBay(const Footprint& bay, glm::vec2 vehicle, glm::vec2 vehicleForward) {
  BayView v;
  const float length = glm::length(vehicleForward);
  const glm::vec2 fwd = length > 1e-6f ? vehicleForward / length : glm::vec2(0.0f, 1.0f);
  const glm::vec2 right(fwd.y, -fwd.x);  // +X when looking along +Z from above
  const glm::vec2 d = bay.centre - vehicle;
  v.right = glm::dot(d, right);
  v.ahead = glm::dot(d, fwd);
  // Signed angle from the vehicle's heading to the bay's axis, folded so that nose-in and
  // tail-in both count as lined up.
  const float cross = fwd.x * bay.forward.y - fwd.y * bay.forward.x;  // >0: the axis lies to the left
  // The minus sign makes right positive: heading +Z with the bay's axis along +X gives cross = -1
  // and an angle of +90.
  float deg = glm::degrees(std::atan2(-cross, glm::dot(fwd, bay.forward)));
  // An axis 170 degrees to the right becomes -10, a slight left turn that lines up tail-in.
  if (deg > 90.0f) deg -= 180.0f;
  if (deg < -90.0f) deg += 180.0f;
  v.turnDeg = deg;
  return v;
}

std::string bayHint(const BayView& view, const HintState& state) {
  const bool t = state.trailer;
  // Being inside outranks the rest, so a sharp hitch angle no longer matters once the trailer is
  // in the bay.
  if (state.allWheelsInside)
    return state.still ? "Parked: hold still" : (t ? "Trailer in: stop" : "All wheels in: stop");
  if (t && state.nearJackknife) return "Too sharp: straighten the trailer";
  const float distance = std::hypot(view.right, view.ahead);
  if (distance > kFarMetres) {
    const char* where = view.ahead >= 0.0f ? (t ? " ahead of the trailer" : " ahead") : (t ? " behind the trailer" : " behind");
    return "Bay " + metres(distance) + where;
  }
  if (std::fabs(view.turnDeg) > kLineUpDeg) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "Line up%s: turn %s%.0f\xC2\xB0 %s", t ? " the trailer" : "", t ? "it " : "",
                  std::fabs(view.turnDeg), view.turnDeg > 0.0f ? "right" : "left");
    return buf;
  }
  if (std::fabs(view.right) > kSidewaysMetres)
    return "Bay centre " + metres(std::fabs(view.right)) + (view.right > 0.0f ? " to the right" : " to the left") +
           (t ? " of the trailer" : "");
  if (std::fabs(view.ahead) > kAlongMetres)
    return (view.ahead > 0.0f ? (t ? "Trailer forward " : "Forward ") : (t ? "Back the trailer " : "Back ")) +
           metres(std::fabs(view.ahead));
  return "Stop here";
}

std::string clockText(double seconds, double limit) {
  char buf[48];
  // Without floor, "%.0f" would round 12.7 up and show 13 s too early.
  std::snprintf(buf, sizeof buf, "%.0f s of %.0f s", std::floor(std::max(seconds, 0.0)), limit);
  return buf;
}

std::string timeText(double seconds) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f s", seconds);
  return buf;
}

}  // namespace parking
