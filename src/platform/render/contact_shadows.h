// contact_shadows.h - the soft dark patch under each vehicle near the camera, as plain data.
//
// The sun's shadow map alone leaves a vehicle floating: under a low sun its shadow falls metres
// to the side, and where shadows are off there is none. The lit shader darkens what lies just
// under a vehicle's floor (the ground, its own wheels) inside a soft rectangle a little wider
// than its body, fading as the floor rises off the ground, so a jump lifts the car off its patch.
// The footprint is the vehicle model's bounds in the shape's pose: no extra pass, a few sums a
// pixel for at most kMaxContactShadows vehicles.
#pragma once
#include <glm/glm.hpp>
#include <vector>

namespace platform {

struct ShapeInstance;

inline constexpr int kMaxContactShadows = 3;
inline constexpr float kContactShadowReach = 90.0f;  // metres from the eye; past it the patch is too small to see
inline constexpr float kContactShadowDarkness = 0.72f;  // the share of light taken right under the floor

struct ContactShadow {
  glm::vec3 floor{0.0f};           // centre of the body's underside, in the world
  glm::vec3 right{1, 0, 0}, up{0, 1, 0}, forward{0, 0, 1};  // the body's unit axes
  float halfWidth = 0.0f, halfLength = 0.0f;  // metres, along right and forward
  float darkness = kContactShadowDarkness;
};

// --- Choosing -----------------------------------------------------------------------------------------
// Whether a model (art/model_catalogue.h index) is a vehicle body that sits on wheels: the
// three vehicles, the towed jeep and the trailer.
bool castsContactShadow(int model);
// The patch of a vehicle shape, from its model's bounds and the shape's pose.
ContactShadow contactShadowOf(const ShapeInstance& shape);
// The vehicles among `shapes` nearest to `eye`, at most kMaxContactShadows, within reach.
std::vector<ContactShadow> nearestContactShadows(const std::vector<ShapeInstance>& shapes, const glm::vec3& eye);

// A ball holding every point `patch` can darken: outside it contactLight() is exactly 1, so
// what lies wholly outside every patch's ball may be drawn without the patches.
struct ContactReach {
  glm::vec3 centre{0.0f};
  float radius = 0.0f;
};
ContactReach contactReach(const ContactShadow& patch);
// The light left at world point `p` by `patches`: 1 far from them, down to 1 - darkness right
// under a floor. The lit shader's contactLight() in C++, for tests.
float contactLight(const std::vector<ContactShadow>& patches, const glm::vec3& p);

}  // namespace platform
