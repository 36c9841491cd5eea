// unit_meshes.cpp - box, sphere, plane and cylinder as flat-shaded triangle lists.
#include "platform/render/unit_meshes.h"

#include <cmath>
#include <numbers>

namespace platform {
namespace {

// Builds the triangles of a unit shape afresh on each call and returns them as a plain vertex
// list; unitMesh picks the builder by kind. The builders work out corner points and hand them to
// addQuad or straight to addTriangle, the one place where normals are computed and vertices
// appended. Because addTriangle turns the normal and leaves the vertices in the order given,
// callers need not keep a consistent winding.
constexpr int kSlices = 24;
constexpr int kStacks = 12;

// Adds a triangle whose normal faces away from the origin (or along `hint` when the triangle
// passes through it, as the plane's do).
void addTriangle(std::vector<MeshVertex>& out, glm::vec3 a, glm::vec3 b, glm::vec3 c,
                 glm::vec3 hint = glm::vec3(0.0f)) {
  glm::vec3 n = glm::cross(b - a, c - a);
  const float len = glm::length(n);
  if (len < 1e-9f) return;  // degenerate (a sphere pole)
  n /= len;
  const glm::vec3 centroid = (a + b + c) / 3.0f;
  // The centroid can stand for "outward" because these shapes are convex and centred on the
  // origin. A zero hint means no hint was given.
  const float facing = glm::dot(hint != glm::vec3(0.0f) ? hint : centroid, n);
  if (facing < 0.0f) n = -n;
  out.push_back({a, n});
  out.push_back({b, n});
  out.push_back({c, n});
}

void addQuad(std::vector<MeshVertex>& out, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d,
             glm::vec3 hint = glm::vec3(0.0f)) {
  // Splits along the a-c diagonal, so the corners must run round the edge, not cross it.
  addTriangle(out, a, b, c, hint);
  addTriangle(out, a, c, d, hint);
}

std::vector<MeshVertex> box() {
  std::vector<MeshVertex> out;
  const float h = 0.5f;
  for (int axis = 0; axis < 3; ++axis) {
    for (float side : {-h, h}) {
      glm::vec3 corner[4];
      for (int i = 0; i < 4; ++i) {
        glm::vec3 p(0.0f);
        p[axis] = side;
        // In the two other axes the corners run (-h, -h), (h, -h), (h, h), (-h, h), round the face
        // as addQuad needs.
        p[(axis + 1) % 3] = (i == 0 || i == 3) ? -h : h;
        p[(axis + 2) % 3] = (i < 2) ? -h : h;
        corner[i] = p;
      }
      addQuad(out, corner[0], corner[1], corner[2], corner[3]);
    }
  }
  return out;
}

glm::vec3 spherePoint(int stack, int slice) {
  // Stack 0 is the top point at y = 0.5 and stack 6 the equator. In the top ring two corners of
  // each quad coincide, so addTriangle drops one of its triangles.
  const float theta = std::numbers::pi_v<float> * static_cast<float>(stack) / kStacks;
  const float phi = 2.0f * std::numbers::pi_v<float> * static_cast<float>(slice) / kSlices;
  return 0.5f * glm::vec3(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
}

std::vector<MeshVertex> sphere() {
  std::vector<MeshVertex> out;
  for (int st = 0; st < kStacks; ++st)
    for (int sl = 0; sl < kSlices; ++sl)
      addQuad(out, spherePoint(st, sl), spherePoint(st + 1, sl), spherePoint(st + 1, sl + 1), spherePoint(st, sl + 1));
  return out;
}

std::vector<MeshVertex> plane() {
  std::vector<MeshVertex> out;
  const glm::vec3 up(0, 1, 0);
  // In this corner order the cross product points down, (0, -1, 0); its dot with `up` is -1, so
  // addTriangle flips it.
  addQuad(out, {-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}, up);
  return out;
}

std::vector<MeshVertex> cylinder() {
  std::vector<MeshVertex> out;
  auto rim = [](int i, float y) {
    const float phi = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / kSlices;
    return glm::vec3(0.5f * std::cos(phi), y, 0.5f * std::sin(phi));
  };
  for (int i = 0; i < kSlices; ++i) {
    addQuad(out, rim(i, -0.5f), rim(i + 1, -0.5f), rim(i + 1, 0.5f), rim(i, 0.5f));
    addTriangle(out, {0, 0.5f, 0}, rim(i, 0.5f), rim(i + 1, 0.5f), {0, 1, 0});
    addTriangle(out, {0, -0.5f, 0}, rim(i + 1, -0.5f), rim(i, -0.5f), {0, -1, 0});
  }
  return out;
}

}  // namespace

std::vector<MeshVertex> unitMesh(ShapeKind kind) {
  switch (kind) {
    case ShapeKind::Box: return box();
    case ShapeKind::Sphere: return sphere();
    case ShapeKind::Plane: return plane();
    case ShapeKind::Cylinder: return cylinder();
  }
  // Reached only when `kind` holds a value outside the enumerators.
  return box();
}

}  // namespace platform
