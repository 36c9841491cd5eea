// Rays hit the unit shapes where the renderer draws them.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/render/scene_shapes.h"
#include "platform/render/unit_meshes.h"

namespace {

using platform::Ray;
using platform::ShapeInstance;
using platform::ShapeKind;

// One ray against one shape, with both ways of scaling it kept apart: size and objectToWorld each
// stretch the unit shape, so a z scale of 4 in either puts the box's front face at z = -2, 3 from
// a ray starting at z = -5.
struct RayCase {
  const char* name;
  ShapeKind kind;
  glm::vec3 size;
  glm::mat4 objectToWorld;
  Ray ray;
  // Empty when the ray must miss.
  std::optional<float> distance;
};

TEST(ShapeRay, HitsAndMissesEachShape) {
  const glm::mat4 id(1.0f);
  // Starts 5 before the origin, so a unit box or sphere, reaching 0.5 towards it, is hit at 4.5.
  const Ray alongZ{{0, 0, -5}, {0, 0, 1}};
  const Ray down{{0.2f, 5, 0.1f}, {0, -1, 0}};
  const Ray offToSide{{0.8f, 0, -5}, {0, 0, 1}};
  // Turns a vertical edge towards the ray: it stands sqrt(0.5), about 0.707, from the centre, so
  // the hit comes at about 4.293 and not 4.5.
  const glm::mat4 turned = glm::mat4_cast(glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 1, 0)));
  // The sphere's miss passes at (0.45, 0.45), about 0.636 from the axis: outside the radius of 0.5
  // yet inside the bounding box, so a box test alone would fail here.
  const RayCase cases[] = {
      {"box front face", ShapeKind::Box, {1, 1, 1}, id, alongZ, 4.5f},
      {"box scaled by size", ShapeKind::Box, {1, 1, 4}, id, alongZ, 3.0f},
      {"box scaled by the object", ShapeKind::Box, {1, 1, 1}, glm::scale(id, {1, 1, 4}), alongZ, 3.0f},
      {"box missed to the side", ShapeKind::Box, {1, 1, 1}, id, offToSide, std::nullopt},
      {"box turned 45 degrees shows its edge", ShapeKind::Box, {1, 1, 1}, turned, alongZ, 5.0f - std::sqrt(0.5f)},
      {"sphere", ShapeKind::Sphere, {1, 1, 1}, id, alongZ, 4.5f},
      {"sphere misses at its bounding-box corner", ShapeKind::Sphere, {1, 1, 1}, id, Ray{{0.45f, 0.45f, -5}, {0, 0, 1}},
       std::nullopt},
      {"plane from above", ShapeKind::Plane, {1, 0, 1}, id, down, 5.0f},
      {"plane edge-on", ShapeKind::Plane, {1, 1, 1}, id, alongZ, std::nullopt},
      {"cylinder as its box", ShapeKind::Cylinder, {1, 1, 1}, id, alongZ, 4.5f},
      {"behind the ray", ShapeKind::Box, {1, 1, 1}, glm::translate(id, {0, 0, -10}), alongZ, std::nullopt},
      {"ray starting inside", ShapeKind::Box, {2, 2, 2}, id, Ray{{0, 0, 0}, {0, 0, 1}}, 1.0f},
      {"box squashed flat cannot be hit", ShapeKind::Box, {1, 0, 1}, id, down, std::nullopt},
  };
  for (const RayCase& c : cases) {
    SCOPED_TRACE(c.name);
    ShapeInstance s;
    s.kind = c.kind;
    s.size = c.size;
    s.objectToWorld = c.objectToWorld;
    const std::optional<float> got = platform::rayHitDistance(c.ray, s);
    // Stops the test on a mismatch, so the expected distance read below is there whenever a hit
    // is.
    ASSERT_EQ(got.has_value(), c.distance.has_value());
    if (got) {
      EXPECT_NEAR(*got, *c.distance, 1e-4f);
    }
  }
}

TEST(ShapeRay, NearestHitPicksTheClosest) {
  ShapeInstance nearBox, farBox;
  nearBox.object = eng::Handle{1, 11};
  farBox.object = eng::Handle{2, 12};
  farBox.objectToWorld = glm::translate(glm::mat4(1.0f), {0, 0, 3});
  const Ray ray{{0, 0, -5}, {0, 0, 1}};
  // The farther box comes first in the list, so taking the first hit instead of the closest would
  // fail.
  auto hit = platform::nearestHit(ray, {farBox, nearBox});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object, nearBox.object);
  EXPECT_FALSE(platform::nearestHit(ray, {}));
}

TEST(UnitMeshes, TrianglesFaceOutwardWithUnitNormals) {
  for (ShapeKind kind : {ShapeKind::Box, ShapeKind::Sphere, ShapeKind::Plane, ShapeKind::Cylinder}) {
    SCOPED_TRACE(platform::shapeKindName(kind));
    const auto mesh = platform::unitMesh(kind);
    ASSERT_FALSE(mesh.empty());
    ASSERT_EQ(mesh.size() % 3, 0u);
    for (size_t i = 0; i < mesh.size(); i += 3) {
      const glm::vec3 n = mesh[i].normal;
      EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f);
      EXPECT_EQ(mesh[i + 1].normal, n) << "one normal a face";
      const glm::vec3 centroid = (mesh[i].position + mesh[i + 1].position + mesh[i + 2].position) / 3.0f;
      // The outward check below needs a face set off from the origin; one lying through it gives a
      // dot product of zero, so the plane's normal is held to straight up instead.
      if (kind == ShapeKind::Plane) {
        EXPECT_GT(n.y, 0.99f);
      } else {
        EXPECT_GT(glm::dot(n, centroid), 0.0f);
      }
      for (int k = 0; k < 3; ++k) {
        const glm::vec3 p = mesh[i + k].position;
        EXPECT_LE(std::max({std::abs(p.x), std::abs(p.y), std::abs(p.z)}), 0.5f + 1e-5f) << "inside the unit box";
      }
    }
  }
  // Six faces of two triangles, three vertices each: corners are repeated, not shared, which lets
  // each face keep its own normal.
  EXPECT_EQ(platform::unitMesh(ShapeKind::Box).size(), 36u);
}

}  // namespace
