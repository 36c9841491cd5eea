// packed_vertex.cpp - packing normals into 2_10_10_10 words.
#include "platform/render/packed_vertex.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

constexpr float kPackedNormalSteps = 511.0f;

uint32_t packNormalComponent(float v) {
  const float clamped = std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f;
  const auto steps = static_cast<int32_t>(std::lround(clamped * kPackedNormalSteps));
  return static_cast<uint32_t>(steps) & 0x3ffu;  // two's complement in 10 bits
}

float unpackNormalComponent(uint32_t bits) {
  int32_t v = static_cast<int32_t>(bits & 0x3ffu);
  if (v >= 512) v -= 1024;
  return std::max(static_cast<float>(v) / kPackedNormalSteps, -1.0f);
}

}  // namespace

uint32_t packNormal(glm::vec3 n) {
  return packNormalComponent(n.x) | (packNormalComponent(n.y) << 10) | (packNormalComponent(n.z) << 20);
}

glm::vec3 unpackNormal(uint32_t packed) {
  return {unpackNormalComponent(packed), unpackNormalComponent(packed >> 10), unpackNormalComponent(packed >> 20)};
}

std::vector<PackedVertex> packVertices(const std::vector<MeshVertex>& vertices) {
  std::vector<PackedVertex> out;
  out.reserve(vertices.size());
  for (const MeshVertex& v : vertices) out.push_back({v.position, packNormal(v.normal)});
  return out;
}

}  // namespace platform
