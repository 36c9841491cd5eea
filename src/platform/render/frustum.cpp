// frustum.cpp - plane extraction (rows of the clip matrix) and box and sphere tests.
#include "platform/render/frustum.h"

#include <algorithm>
#include <cmath>

namespace platform {

Frustum::Frustum(const glm::mat4& m) {
  // Row i of the matrix is (m[0][i], m[1][i], m[2][i], m[3][i]) in glm's column-major layout.
  auto row = [&](int i) { return glm::vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
  const glm::vec4 x = row(0), y = row(1), z = row(2), w = row(3);
  const glm::vec4 raw[6] = {w + x, w - x, w + y, w - y, w + z, w - z};
  for (int i = 0; i < 6; ++i) {
    const float len = glm::length(glm::vec3(raw[i]));
    planes_[i] = len > 0.0f ? raw[i] / len : glm::vec4(0, 0, 0, 1);  // a degenerate plane keeps all
  }
}

bool Frustum::intersects(const Box3& box) const {
  for (const glm::vec4& p : planes_) {
    // The corner farthest along the plane's normal: when even it is outside, all are.
    const glm::vec3 far(p.x >= 0 ? box.max.x : box.min.x, p.y >= 0 ? box.max.y : box.min.y,
                        p.z >= 0 ? box.max.z : box.min.z);
    if (glm::dot(glm::vec3(p), far) + p.w < 0.0f) return false;
  }
  return true;
}

bool Frustum::intersectsSphere(const glm::vec3& centre, float radius) const {
  for (const glm::vec4& p : planes_)
    if (glm::dot(glm::vec3(p), centre) + p.w < -radius) return false;
  return true;
}

Box3 transformBox(const Box3& box, const glm::mat4& toWorld) {
  // The centre moves; the half extents become the absolute rotated (and scaled) ones.
  const glm::vec3 centre = 0.5f * (box.min + box.max), half = 0.5f * (box.max - box.min);
  const glm::vec3 c = glm::vec3(toWorld * glm::vec4(centre, 1.0f));
  glm::vec3 h(0.0f);
  for (int col = 0; col < 3; ++col) h += glm::abs(glm::vec3(toWorld[col])) * half[col];
  return {c - h, c + h};
}

float distanceToBox(const glm::vec3& point, const Box3& box) {
  const glm::vec3 nearest = glm::clamp(point, box.min, box.max);
  return glm::length(point - nearest);
}

}  // namespace platform
