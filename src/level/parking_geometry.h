// parking_geometry.h - the ground-plane geometry of a parking challenge: oriented boxes for the
// vehicle, the walls and the bay, cone touches, where the bay lies from the driver's seat and
// the words the HUD uses for it.
//
// Everything is measured on the ground plane (x, z) of the world; heights are ignored, so a
// vehicle on a bridge deck above a cone still counts as touching it only if it is over it.
// Yaw only: a box's axes are its object's +X and +Z seen from above.
#pragma once
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace parking {

// --- Oriented boxes on the ground ----------------------------------------------------------------
struct Footprint {
  glm::vec2 centre{0.0f};
  glm::vec2 right{1.0f, 0.0f};    // the box's +X, unit length
  glm::vec2 forward{0.0f, 1.0f};  // the box's +Z, unit length
  glm::vec2 half{0.5f};           // half extents along right and forward
};

// The footprint of a box of `size` (full edges) centred at `centre` in the frame of an object
// at `position` turned by `rotation`, grown by `grow` metres on every side.
Footprint footprintOf(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& centre,
                      const glm::vec3& size, float grow = 0.0f);
bool overlaps(const Footprint& a, const Footprint& b);
bool touchesCircle(const Footprint& box, glm::vec2 point, float radius);
// A point in the box's own frame: x along right, y along forward.
glm::vec2 toLocal(const Footprint& box, glm::vec2 point);
bool contains(const Footprint& box, glm::vec2 point);

inline glm::vec2 ground(const glm::vec3& p) { return {p.x, p.z}; }

// --- Where the bay lies from the driver's seat ---------------------------------------------------
struct BayView {
  float right = 0.0f;     // metres from the vehicle to the bay's centre, to the vehicle's right
  float ahead = 0.0f;     // ... and ahead of it (negative: behind)
  float turnDeg = 0.0f;   // the turn that lines the vehicle up with the bay's axis, -90..90,
                          // positive to the right (nose in or tail in, whichever is nearer)
};
BayView viewOfBay(const Footprint& bay, glm::vec2 vehicle, glm::vec2 vehicleForward);

// The HUD's hint: far away the bay's distance; near it one instruction at a time (line up,
// then sideways, then along); inside, to stop and then to hold still. With a trailer the view is
// the trailer's (its position and heading) and the words say so; a hitch angle near the
// jack-knife asks first of all to straighten up.
struct HintState {
  bool allWheelsInside = false;  // or, with a trailer, the trailer wholly inside
  bool still = false;  // slower than the challenge's stopping speed
  bool trailer = false;
  bool nearJackknife = false;
};
std::string bayHint(const BayView& view, const HintState& state);

// "12 s of 60 s" during the run: whole seconds, so the text changes once a second.
std::string clockText(double seconds, double limit);
// "12.3 s": a finished run's time.
std::string timeText(double seconds);

}  // namespace parking
