// packed_vertex.cpp - packing normals into 2_10_10_10 words.
#include "platform/render/packed_vertex.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

namespace platform {
namespace {

// Shrinks ground vertices to 16 bytes by packing each normal into one 32-bit word, and can merge a
// triangle list's equal positions into an indexed mesh. packVertices keeps the vertices one for
// one; indexGround numbers the distinct positions in order of first appearance, sums the normals
// met at each, and packs the averages at the end.
constexpr float kPackedNormalSteps = 511.0f;

// Equal positions hash alike: -0 is made +0 before its bits are read.
struct PackedPositionHash {
  size_t operator()(glm::vec3 p) const {
    size_t h = 0;
    for (int i = 0; i < 3; ++i) {
      // The map compares positions with ==, where -0 equals +0; if their hashes differed, the two
      // could miss each other and the vertex would not be shared.
      const float c = p[i] + 0.0f;
      uint32_t bits = 0;
      std::memcpy(&bits, &c, sizeof bits);
      h = h * 0x9e3779b97f4a7c15ull + bits;
    }
    return h ^ (h >> 29);
  }
};

uint32_t packNormalComponent(float v) {
  const float clamped = std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f;
  const auto steps = static_cast<int32_t>(std::lround(clamped * kPackedNormalSteps));
  // -1 gives -511, kept as 513; unpacking sees 513 >= 512 and takes off 1024 to get -511 back.
  return static_cast<uint32_t>(steps) & 0x3ffu;  // two's complement in 10 bits
}

float unpackNormalComponent(uint32_t bits) {
  int32_t v = static_cast<int32_t>(bits & 0x3ffu);
  if (v >= 512) v -= 1024;
  // The bit pattern 512 means -512, which would otherwise come out just below -1.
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

IndexedGround indexGround(const std::vector<MeshVertex>& triangles) {
  IndexedGround out;
  std::unordered_map<glm::vec3, uint32_t, PackedPositionHash> seen;
  seen.reserve(triangles.size() / 4);
  std::vector<glm::vec3> normals;
  out.indices.reserve(triangles.size());
  for (const MeshVertex& v : triangles) {
    auto [it, added] = seen.emplace(v.position, static_cast<uint32_t>(normals.size()));
    if (added) normals.push_back(glm::vec3(0.0f));
    normals[it->second] += v.normal;
    out.indices.push_back(it->second);
  }
  out.vertices.resize(normals.size());
  for (const auto& [position, index] : seen) out.vertices[index].position = position;
  for (size_t i = 0; i < normals.size(); ++i) {
    const float len = glm::length(normals[i]);
    // Opposite normals can cancel out, so a near-zero sum falls back to straight up.
    out.vertices[i].normal = packNormal(len > 1e-6f ? normals[i] / len : glm::vec3(0, 1, 0));
  }
  return out;
}

}  // namespace platform
