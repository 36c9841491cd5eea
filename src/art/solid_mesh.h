// solid_mesh.h - closed triangle meshes built from a few lofted primitives, for models made in
// code (vehicles, markers, props). Plain data and arithmetic: no GL, no scene.
//
// A SolidMesh is a list of positions and triangles whose corners run counter-clockwise seen
// from outside, so a face's normal (b - a) x (c - a) points outwards. Every primitive is a
// closed solid of its own; a mesh made by appending primitives is a set of closed pieces that
// may overlap (the depth buffer sorts out what shows).
#pragma once
#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

namespace art {

struct SolidMesh {
  std::vector<glm::vec3> positions;
  std::vector<std::array<uint32_t, 3>> triangles;

  // Adds `other` moved by `transform`; a mirroring transform keeps the faces outward.
  void append(const SolidMesh& other, const glm::mat4& transform = glm::mat4(1.0f));
  bool empty() const { return triangles.empty(); }
};

// --- Primitives ------------------------------------------------------------------------------------
// A ring is a closed outline in a plane across Y, its points in order around +Y: going from
// +X towards +Z. Every ring of a loft has the same number of points, and each ring must be
// star-shaped about its own centre (the caps are fans from the centre).
struct LoftRing {
  float y = 0.0f;
  std::vector<glm::vec2> points;  // (x, z)
};
// The solid through `rings`, bottom (lowest y) first, closed by a cap at each end.
SolidMesh loft(const std::vector<LoftRing>& rings);

// An outline of a rectangle of half sizes (hx, hz) with its corners cut by `cut`, centred on
// (cx, cz): eight points.
std::vector<glm::vec2> cutRectangle(float hx, float hz, float cut, float cx = 0.0f, float cz = 0.0f);
// A regular polygon of `sides` points of radius r; `turn` rotates it (radians).
std::vector<glm::vec2> polygon(int sides, float r, float turn = 0.0f);

// A box of `size` centred on the origin with every edge bevelled by `bevel` (clamped to a
// quarter of the smallest side).
SolidMesh bevelBox(const glm::vec3& size, float bevel);
// A box from y0 to y1 whose outline goes from `bottom` to `top` (half sizes and centre offsets
// of each end in x, z): cabs with a raked windscreen, tapered posts. Edges bevelled by `bevel`.
struct BoxEnd {
  float hx = 0.5f, hz = 0.5f, cx = 0.0f, cz = 0.0f;
};
SolidMesh taperedBox(float y0, float y1, const BoxEnd& bottom, const BoxEnd& top, float bevel);
// A cylinder along Y of radius r and height h centred on the origin, `sides` faces around.
SolidMesh cylinder(float r, float h, int sides);
// A tyre along Y (its axle) of radius r and width w: `blocks` tread blocks around its running
// face, staggered between its two halves, rounded shoulders, flat sidewalls.
SolidMesh tyre(float r, float w, int blocks);
// A wheel's rim along Y: a hub with `spokes` lobes, dished towards the hub on both faces.
SolidMesh rim(float r, float w, int spokes);

// --- Checks ----------------------------------------------------------------------------------------
// Every edge is shared by exactly two triangles that run along it in opposite directions.
bool isClosed(const SolidMesh& mesh);
// Sum over the triangles of their signed volume against the origin: positive when the faces
// point outwards.
float signedVolume(const SolidMesh& mesh);
struct Bounds {
  glm::vec3 min{0.0f}, max{0.0f};
  glm::vec3 size() const { return max - min; }
  glm::vec3 centre() const { return 0.5f * (min + max); }
};
Bounds bounds(const SolidMesh& mesh);
// Triangles with (almost) no area: their normal is undefined.
int degenerateTriangles(const SolidMesh& mesh);

}  // namespace art
