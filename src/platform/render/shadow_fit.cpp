// shadow_fit.cpp - the view slice's sphere and the sun's texel-snapped box around it.
#include "platform/render/shadow_fit.h"

#include <algorithm>
#include <cmath>

namespace platform {

// Turns a camera and a light direction into the box the sun's shadow map covers. The projection's
// corner rays are cut at two view depths, a sphere is put around the eight points, and an
// orthographic light view is built around that sphere. The finished box then answers which spheres
// can cast into it, while the map's side is chosen apart, from the view's height. Nothing is kept
// between calls, so the caller hands in the side in use.
void viewSliceCorners(const glm::mat4& view, const glm::mat4& projection, float nearDepth, float farDepth,
                      glm::vec3 out[8]) {
  const glm::mat4 toView = glm::inverse(projection);
  const glm::mat4 toWorld = glm::inverse(view);
  const glm::vec2 ndc[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  for (int i = 0; i < 4; ++i) {
    glm::vec4 n = toView * glm::vec4(ndc[i], -1.0f, 1.0f);
    glm::vec4 f = toView * glm::vec4(ndc[i], 1.0f, 1.0f);
    const glm::vec3 pn = glm::vec3(n) / n.w, pf = glm::vec3(f) / f.w;
    // Depth is the distance along the view axis, whichever way the view space faces.
    const float zn = std::abs(pn.z), zf = std::abs(pf.z);
    const float span = std::max(zf - zn, 1e-6f);
    const float a = (std::clamp(nearDepth, zn, zf) - zn) / span;
    const float b = (std::clamp(farDepth, zn, zf) - zn) / span;
    out[i] = glm::vec3(toWorld * glm::vec4(pn + (pf - pn) * a, 1.0f));
    out[i + 4] = glm::vec3(toWorld * glm::vec4(pn + (pf - pn) * b, 1.0f));
  }
}

ShadowSlice shadowSlice(const glm::mat4& view, const glm::mat4& projection, float distance) {
  glm::vec3 c[8];
  viewSliceCorners(view, projection, 0.0f, distance, c);
  const glm::vec3 nearCentre = (c[0] + c[1] + c[2] + c[3]) * 0.25f;
  const glm::vec3 farCentre = (c[4] + c[5] + c[6] + c[7]) * 0.25f;
  float rn = 0, rf = 0;
  for (int i = 0; i < 4; ++i) {
    rn = std::max(rn, glm::length(c[i] - nearCentre));
    rf = std::max(rf, glm::length(c[i + 4] - farCentre));
  }
  // On the axis, the point as far from the near corners as from the far ones (or the far
  // centre, when the far end is so wide that no such point lies within the slice).
  const glm::vec3 axis = farCentre - nearCentre;
  const float length = glm::length(axis);
  ShadowSlice s;
  s.centre = nearCentre;
  if (length > 1e-6f) {
    // Solves rn² + t² = rf² + (length - t)² for t. With rn 0, rf 3 and length 9, t is 90 / 18 = 5,
    // and both ends lie 5 from the centre.
    const float t = std::clamp((rf * rf - rn * rn + length * length) / (2.0f * length), 0.0f, length);
    s.centre = nearCentre + axis / length * t;
  }
  float r = 0;
  for (const glm::vec3& p : c) r = std::max(r, glm::length(p - s.centre));
  s.radius = std::ceil(r * 100.0f) / 100.0f;
  return s;
}

ShadowFit fitShadow(const ShadowSlice& slice, glm::vec3 direction, int size, float reach) {
  // Written as a negated test so that a NaN direction also falls back to straight down.
  if (!(glm::dot(direction, direction) > 1e-12f)) direction = glm::vec3(0, -1, 0);
  const glm::vec3 z = glm::normalize(direction);
  // A nearly vertical light would make the cross product with +Y vanish, so +Z stands in.
  const glm::vec3 up = std::abs(z.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  const glm::vec3 x = glm::normalize(glm::cross(up, z));
  const glm::vec3 y = glm::cross(z, x);
  ShadowFit f;
  // Rows x, y, z: a pure rotation, so the texel grid is fixed in the world.
  f.view = glm::mat4(glm::vec4(x.x, y.x, z.x, 0), glm::vec4(x.y, y.y, z.y, 0), glm::vec4(x.z, y.z, z.z, 0),
                     glm::vec4(0, 0, 0, 1));
  f.halfWidth = std::max(slice.radius, 0.01f);
  f.texel = 2.0f * f.halfWidth / static_cast<float>(std::max(size, 1));
  const glm::vec3 c = glm::vec3(f.view * glm::vec4(slice.centre, 1.0f));
  // Rounds to the nearest whole texel: at 0.0625 m a texel, 10.05 is 160.8 texels and becomes 161,
  // or 10.0625. Depth has no texel grid, so z stays as it is.
  f.lightCentre = glm::vec3(std::floor(c.x / f.texel + 0.5f) * f.texel, std::floor(c.y / f.texel + 0.5f) * f.texel, c.z);
  // Light travels along +Z, so casters between the slice and the sun have smaller z and only the
  // near side is pushed out.
  f.nearZ = c.z - f.halfWidth - std::max(reach, 0.0f);
  f.farZ = c.z + f.halfWidth;
  const float h = f.halfWidth, depth = f.farZ - f.nearZ;
  f.projection = glm::mat4(1.0f);
  f.projection[0][0] = 1.0f / h;
  f.projection[1][1] = 1.0f / h;
  // Together with [3][2] this takes nearZ to -1 and farZ to +1.
  f.projection[2][2] = 2.0f / depth;
  f.projection[3][0] = -f.lightCentre.x / h;
  f.projection[3][1] = -f.lightCentre.y / h;
  f.projection[3][2] = -2.0f * f.nearZ / depth - 1.0f;
  f.viewProjection = f.projection * f.view;
  return f;
}

bool sphereInShadowBox(const ShadowFit& fit, const glm::vec3& centre, float radius) {
  const glm::vec3 p = glm::vec3(fit.view * glm::vec4(centre, 1.0f));
  const float reach = fit.halfWidth + radius;
  return std::abs(p.x - fit.lightCentre.x) <= reach && std::abs(p.y - fit.lightCentre.y) <= reach &&
         p.z + radius >= fit.nearZ && p.z - radius <= fit.farZ;
}

int shadowSideForView(int fullSide, int pixelsTall, int current) {
  const int half = std::max(fullSide / 2, kMinShadowSide);
  if (fullSide <= kMinShadowSide || pixelsTall <= 0) return fullSide;
  const float share = static_cast<float>(pixelsTall) / kShadowReferencePixels;
  // With a full side of 2048, a 500-pixel view (0.69) drops to 1024, 560 pixels (0.78) keeps
  // whichever side is in use, and 580 (0.81) returns to 2048.
  if (current == half) return share > 0.8f ? fullSide : half;
  return share < 0.7f ? half : fullSide;
}

}  // namespace platform
