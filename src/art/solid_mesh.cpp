// solid_mesh.cpp - lofts, the primitives made from them, and the closedness checks.
#include "art/solid_mesh.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace art {

// Builds closed triangle meshes and checks them. Boxes, cylinders, tyres and rims come down to a
// stack of horizontal outlines that loft joins with sides and two caps; append then copies such
// solids, transformed, into a larger mesh. What they share is the order of outline points, from +X
// towards +Z, and rings listed from the bottom up, which together make the triangles face
// outwards. The checks at the end read a mesh without changing it.
void SolidMesh::append(const SolidMesh& other, const glm::mat4& transform) {
  const auto base = static_cast<uint32_t>(positions.size());
  for (const glm::vec3& p : other.positions) positions.push_back(glm::vec3(transform * glm::vec4(p, 1.0f)));
  // A negative determinant means the transform mirrors, which would turn the faces inside out;
  // swapping two corners of each triangle turns them back.
  const bool mirrored = glm::determinant(glm::mat3(transform)) < 0.0f;
  for (const auto& t : other.triangles) {
    if (mirrored)
      triangles.push_back({base + t[0], base + t[2], base + t[1]});
    else
      triangles.push_back({base + t[0], base + t[1], base + t[2]});
  }
}

SolidMesh loft(const std::vector<LoftRing>& rings) {
  SolidMesh m;
  // Fewer than two rings or three points enclose no volume, so the result is empty, as it is when
  // the rings differ in their number of points.
  if (rings.size() < 2 || rings.front().points.size() < 3) return m;
  const size_t n = rings.front().points.size();
  for (const LoftRing& r : rings) {
    if (r.points.size() != n) return SolidMesh{};
    for (const glm::vec2& p : r.points) m.positions.emplace_back(p.x, r.y, p.y);
  }
  // The remainder joins the last point of a ring to its first. Sharing these vertices, rather than
  // repeating them, is what lets isClosed match the edges.
  auto at = [n](size_t ring, size_t j) { return static_cast<uint32_t>(ring * n + j % n); };
  // Sides: points run from +X towards +Z, which is clockwise seen from above, so (a0, a1, b0)
  // faces outwards.
  for (size_t i = 0; i + 1 < rings.size(); ++i)
    for (size_t j = 0; j < n; ++j) {
      const uint32_t a0 = at(i, j), b0 = at(i, j + 1), a1 = at(i + 1, j), b1 = at(i + 1, j + 1);
      m.triangles.push_back({a0, a1, b0});
      m.triangles.push_back({b0, a1, b1});
    }
  auto centreOf = [](const LoftRing& r) {
    glm::vec2 c(0.0f);
    for (const glm::vec2& p : r.points) c += p;
    c /= static_cast<float>(r.points.size());
    return glm::vec3(c.x, r.y, c.y);
  };
  // Each cap is a fan around the mean of its ring's points. A cylinder with 8 sides thus has 16 +
  // 2 vertices and 16 + 16 triangles.
  const auto bottom = static_cast<uint32_t>(m.positions.size());
  m.positions.push_back(centreOf(rings.front()));
  const auto top = static_cast<uint32_t>(m.positions.size());
  m.positions.push_back(centreOf(rings.back()));
  const size_t last = rings.size() - 1;
  for (size_t j = 0; j < n; ++j) {
    m.triangles.push_back({bottom, at(0, j), at(0, j + 1)});
    // The order is the reverse of the bottom's, so that this cap faces up and the other down.
    m.triangles.push_back({top, at(last, j + 1), at(last, j)});
  }
  return m;
}

std::vector<glm::vec2> cutRectangle(float hx, float hz, float cut, float cx, float cz) {
  // The lower limit keeps the eight corners distinct and the upper one keeps some of every side:
  // half sizes 1 and 0.5 with a cut of 0.6 get 0.495. Both half sizes must exceed about 1e-4, or
  // the limits would cross.
  cut = std::clamp(cut, 1e-4f, 0.99f * std::min(hx, hz));
  // From +X towards +Z, starting on the +X side.
  return {{cx + hx, cz - hz + cut}, {cx + hx, cz + hz - cut}, {cx + hx - cut, cz + hz}, {cx - hx + cut, cz + hz},
          {cx - hx, cz + hz - cut}, {cx - hx, cz - hz + cut}, {cx - hx + cut, cz - hz}, {cx + hx - cut, cz - hz}};
}

std::vector<glm::vec2> polygon(int sides, float r, float turn) {
  std::vector<glm::vec2> out;
  for (int i = 0; i < sides; ++i) {
    // The angle grows from +X towards +Z, the order that loft needs.
    const float a = turn + 6.2831853f * static_cast<float>(i) / static_cast<float>(sides);
    out.emplace_back(r * std::cos(a), r * std::sin(a));
  }
  return out;
}

SolidMesh taperedBox(float y0, float y1, const BoxEnd& bottom, const BoxEnd& top, float bevel) {
  const float smallest = std::min({bottom.hx, bottom.hz, top.hx, top.hz, 0.5f * std::abs(y1 - y0)});
  // Limits the bevel so that the inset rings keep a positive size and the two bevels do not meet.
  // The monkey's body asks for 0.06, but its smallest half size is 0.13, so it gets 0.0585.
  const float b = std::clamp(bevel, 0.0f, 0.45f * smallest);
  // With almost no bevel, neighbouring rings would nearly coincide and give triangles without
  // area, so two rings do.
  if (b <= 1e-4f) {
    return loft({{y0, cutRectangle(bottom.hx, bottom.hz, 1e-3f, bottom.cx, bottom.cz)},
                 {y1, cutRectangle(top.hx, top.hz, 1e-3f, top.cx, top.cz)}});
  }
  // The bevel rings: inset at each face, full width a bevel in from it.
  auto ring = [&](float y, const BoxEnd& e, float inset) {
    return LoftRing{y, cutRectangle(e.hx - inset, e.hz - inset, b, e.cx, e.cz)};
  };
  // Both end rings are inset by the bevel and the two inner ones have the full width, which slopes
  // the edges around each face.
  return loft({ring(y0, bottom, b), ring(y0 + b, bottom, 0.0f), ring(y1 - b, top, 0.0f), ring(y1, top, b)});
}

SolidMesh bevelBox(const glm::vec3& size, float bevel) {
  const BoxEnd end{0.5f * size.x, 0.5f * size.z};
  return taperedBox(-0.5f * size.y, 0.5f * size.y, end, end, bevel);
}

SolidMesh cylinder(float r, float h, int sides) {
  const std::vector<glm::vec2> ring = polygon(std::max(sides, 3), r);
  return loft({{-0.5f * h, ring}, {0.5f * h, ring}});
}

SolidMesh tyre(float r, float w, int blocks) {
  // An even count lets raised and grooved points alternate all the way round, also where the ring
  // closes.
  const int n = 2 * std::max(blocks, 3);
  const float depth = 0.06f * r;  // tread groove depth
  auto ring = [&](float radiusLand, float radiusGroove, float shift) {
    std::vector<glm::vec2> pts;
    for (int i = 0; i < n; ++i) {
      // A shift of 1 is one point's step. With 12 blocks there are 24 points, so a step is 15
      // degrees.
      const float a = 6.2831853f * (static_cast<float>(i) + shift) / static_cast<float>(n);
      const float rr = (i % 2 == 0) ? radiusLand : radiusGroove;
      pts.emplace_back(rr * std::cos(a), rr * std::sin(a));
    }
    return pts;
  };
  const float h = 0.5f * w, shoulder = 0.18f * w;
  // The shift grows from 0 at one shoulder to 1 at the other, so the grooves run slantwise across
  // the tread. A point keeps its index, and with it its land or groove, in every ring. For width 1
  // the rings lie at 0, ±0.32, ±0.428 and ±0.5.
  return loft({{-h, ring(0.74f * r, 0.74f * r, 0.0f)},
               {-h + 0.4f * shoulder, ring(0.93f * r, 0.93f * r - depth, 0.0f)},
               {-h + shoulder, ring(r, r - depth, 0.0f)},
               {0.0f, ring(r, r - depth, 0.5f)},
               {h - shoulder, ring(r, r - depth, 1.0f)},
               {h - 0.4f * shoulder, ring(0.93f * r, 0.93f * r - depth, 1.0f)},
               {h, ring(0.74f * r, 0.74f * r, 1.0f)}});
}

SolidMesh rim(float r, float w, int spokes) {
  const int n = 2 * std::max(spokes, 3);
  auto lobed = [&](float outer, float inner) {
    std::vector<glm::vec2> pts;
    for (int i = 0; i < n; ++i) {
      const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(n);
      const float rr = (i % 2 == 0) ? outer : inner;
      pts.emplace_back(rr * std::cos(a), rr * std::sin(a));
    }
    return pts;
  };
  const float h = 0.5f * w;
  // The outline is a small hub at both faces and widens to the full lobes a quarter of the width
  // in, so the spokes slope down from the hub.
  return loft({{-h, lobed(0.28f * r, 0.24f * r)},
               {-h + 0.25f * w, lobed(0.78f * r, 0.55f * r)},
               {h - 0.25f * w, lobed(0.78f * r, 0.55f * r)},
               {h, lobed(0.28f * r, 0.24f * r)}});
}

// --- Checks ----------------------------------------------------------------------------------------

bool isClosed(const SolidMesh& mesh) {
  // Counts each edge in the direction its triangle runs along it. On a closed surface with
  // consistent winding an edge occurs once each way. Edges match by vertex index, so two vertices
  // at the same position do not join.
  std::map<std::pair<uint32_t, uint32_t>, int> directed;
  for (const auto& t : mesh.triangles)
    for (int k = 0; k < 3; ++k) ++directed[{t[k], t[(k + 1) % 3]}];
  for (const auto& [edge, count] : directed) {
    if (count != 1) return false;
    const auto back = directed.find({edge.second, edge.first});
    if (back == directed.end() || back->second != 1) return false;
  }
  // A mesh without triangles passes the loop but does not count as closed.
  return !mesh.triangles.empty();
}

float signedVolume(const SolidMesh& mesh) {
  double v = 0.0;
  for (const auto& t : mesh.triangles) {
    const glm::dvec3 a(mesh.positions[t[0]]), b(mesh.positions[t[1]]), c(mesh.positions[t[2]]);
    // Each triangle spans a tetrahedron with the origin, and the signed volumes add up to that of
    // a closed mesh wherever it lies. The sum is positive when the faces look outwards. Doubles
    // limit the rounding as large terms cancel.
    v += glm::dot(a, glm::cross(b, c)) / 6.0;
  }
  return static_cast<float>(v);
}

Bounds bounds(const SolidMesh& mesh) {
  Bounds b;
  if (mesh.positions.empty()) return b;
  // Starting from a real vertex keeps the origin out of the box of a mesh that lies away from it.
  b.min = b.max = mesh.positions.front();
  for (const glm::vec3& p : mesh.positions) {
    b.min = glm::min(b.min, p);
    b.max = glm::max(b.max, p);
  }
  return b;
}

int degenerateTriangles(const SolidMesh& mesh) {
  int n = 0;
  for (const auto& t : mesh.triangles) {
    const glm::vec3 e = glm::cross(mesh.positions[t[1]] - mesh.positions[t[0]], mesh.positions[t[2]] - mesh.positions[t[0]]);
    // The cross product's length is twice the triangle's area, so this catches repeated corners
    // and corners in a line.
    if (glm::length(e) < 1e-9f) ++n;
  }
  return n;
}

}  // namespace art
