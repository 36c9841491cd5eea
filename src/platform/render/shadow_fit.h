// shadow_fit.h - where the sun's shadow map lies each frame: plain maths, no GL.
//
// The map covers the near part of the camera's view (its first `distance` metres). That slice
// is wrapped in a sphere, whose size does not change as the camera turns, and the light's box
// is the sphere seen from the sun: a square of the sphere's width, its axes fixed by the sun's
// direction alone. The box's centre moves in whole texels of the map, so a camera that moves
// or turns leaves every texel where it was and shadow edges do not crawl. Its depth reaches
// `reach` metres further towards the sun, so hills and trees outside the slice still cast into it.
#pragma once
#include <glm/glm.hpp>

namespace platform {

// What a frame asks of the shadow map (gathered into the render list from the atmosphere).
struct ShadowRequest {
  bool cast = false;                  // false: nothing casts, the pass is empty
  glm::vec3 direction{0, -1, 0};      // where the light travels, unit length
  float distance = 70.0f;             // metres of the view the map covers
  float reach = 120.0f;               // metres beyond the slice towards the light
  float strength = 1.0f;              // 0 no shadow .. 1 all direct light blocked
  float softness = 1.0f;              // the edge's blur, in texels of the map
};

// The sphere around the camera view's first metres.
struct ShadowSlice {
  glm::vec3 centre{0.0f};
  float radius = 0.0f;
};

// The light's box for a map of `size` texels a side.
struct ShadowFit {
  glm::mat4 view{1.0f};            // world to light space: a rotation, +Z along the light
  glm::mat4 projection{1.0f};      // light space to clip space (orthographic)
  glm::mat4 viewProjection{1.0f};  // the two together
  glm::vec3 lightCentre{0.0f};     // the box's centre in light space, texel-snapped in x and y
  float halfWidth = 0.0f;          // of the box, metres
  float texel = 0.0f;              // metres a texel
  float nearZ = 0.0f, farZ = 0.0f; // light-space depth range
};

// --- Fitting ---------------------------------------------------------------------------------------
// The corners of the view between view depths `nearDepth` and `farDepth` (metres ahead of the
// eye), near four first, for a perspective `projection` (GL clip conventions, the engine's
// left-handed view). Depths are clamped into the projection's own range.
void viewSliceCorners(const glm::mat4& view, const glm::mat4& projection, float nearDepth, float farDepth,
                      glm::vec3 out[8]);
// The smallest sphere on the slice's axis holding its corners; the radius is rounded up to a
// centimetre, so float noise between frames cannot change the box's size.
ShadowSlice shadowSlice(const glm::mat4& view, const glm::mat4& projection, float distance);
// The light's box around `slice` for light travelling along `direction` (normalised here; a
// zero direction means straight down), a map of `size` texels (at least 1) and `reach`.
ShadowFit fitShadow(const ShadowSlice& slice, glm::vec3 direction, int size, float reach);

// --- The map's size ---------------------------------------------------------------------------------
// Texels a side the map uses for a 3D view `pixelsTall` tall: `fullSide` (the size it is made
// at) for a view of about kShadowReferencePixels, half of it (not below kMinShadowSide) for a
// view at most 0.7 of that: a half-scale view then shows a texel over as many pixels as the
// full map does in a full-scale one, at a quarter of the depth pass's texels. Between 0.7
// and 0.8 the side in use (`current`) is kept, so a scale that wavers does not switch it each
// frame. A full side at or below kMinShadowSide, or an empty view, keeps the full side.
inline constexpr int kMinShadowSide = 1024;
inline constexpr float kShadowReferencePixels = 720.0f;
int shadowSideForView(int fullSide, int pixelsTall, int current);

// --- Culling ------------------------------------------------------------------------------------------
// Whether a sphere (world centre and radius) can cast into or lie in the box.
bool sphereInShadowBox(const ShadowFit& fit, const glm::vec3& centre, float radius);

}  // namespace platform
