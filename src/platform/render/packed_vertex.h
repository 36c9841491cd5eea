// packed_vertex.h - the ground's compact vertex: a float position and a normal packed in 32
// bits, half the size of a MeshVertex.
//
// The ground is the largest mesh a level uploads (every chunk at every level of detail), and
// it never carries texture coordinates: the shader maps its textures on world positions. Its
// triangles share their vertices (IndexedGround); its flat faces are the lit shader's, from
// the positions, so a vertex's normal only leans the shadow lookup off the surface. The normal is three signed 10-bit fractions in the layout
// of GL_INT_2_10_10_10_REV (x in the low bits, then y, then z, two spare bits), read as a
// normalised attribute by GL 3.3 and GL ES 3.0 / WebGL2 alike.
#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "platform/render/unit_meshes.h"

namespace platform {

struct PackedVertex {
  glm::vec3 position;
  uint32_t normal = 0;  // packNormal()
};
static_assert(sizeof(PackedVertex) == 16, "the backend reads a 16-byte stride");

// Each component of `n` clamped to [-1, 1] and rounded to the nearest of 511 steps a side; a
// component that is not finite packs as 0 (a zero normal: the shader lights it as ground).
uint32_t packNormal(glm::vec3 n);
// The components as the GPU reads them (c / 511, at least -1).
glm::vec3 unpackNormal(uint32_t packed);

// `vertices` with their normals packed; their texture coordinates are dropped.
std::vector<PackedVertex> packVertices(const std::vector<MeshVertex>& vertices);

// A triangle list's vertices shared where their positions are equal, each triangle three
// indices: a software rasteriser shades a shared vertex once. The normals of a shared vertex
// are averaged; the ground's shader takes its flat faces from the positions, not from them.
struct IndexedGround {
  std::vector<PackedVertex> vertices;
  std::vector<uint32_t> indices;
};
IndexedGround indexGround(const std::vector<MeshVertex>& triangles);

}  // namespace platform
