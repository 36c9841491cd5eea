// terrain_geometry.cpp - road ribbon triangulation and height grid checks.
#include "world/terrain_geometry.h"

#include <algorithm>
#include <cmath>

namespace world {
namespace {

bool finitePoint(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Drops the height, so directions and road width are measured as seen from above and a slope does
// not narrow the road.
glm::vec3 horizontal(const glm::vec3& v) { return glm::vec3(v.x, 0.0f, v.z); }

// Distance below which two centre-line points count as the same place.
constexpr float kMinSegment = 1e-3f;
// A sharp bend would push the mitred edge far out; past this factor the road just narrows.
constexpr float kMaxMitre = 2.0f;

}  // namespace

bool buildRoadRibbon(const std::vector<glm::vec3>& points, float width, TerrainMesh& out, std::string& problem) {
  out = {};
  if (points.size() < 2) {
    problem = "points: a road needs at least 2 points, found " + std::to_string(points.size());
    return false;
  }
  if (!std::isfinite(width) || width <= 0.0f) {
    problem = "width: must be a positive number";
    return false;
  }
  std::vector<glm::vec3> dirs;  // horizontal direction of each segment
  // Leaves one direction per segment, so n points give n - 1 entries and dirs[k] runs from
  // points[k] to points[k + 1].
  for (size_t i = 0; i < points.size(); ++i) {
    if (!finitePoint(points[i])) {
      problem = "points[" + std::to_string(i) + "]: not a finite position";
      return false;
    }
    if (i == 0) continue;
    glm::vec3 d = horizontal(points[i] - points[i - 1]);
    float len = glm::length(d);
    // Also keeps the division below away from a zero length. Two points straight above one another
    // fail here, however far apart in height.
    if (len < kMinSegment) {
      problem = "points[" + std::to_string(i - 1) + "] and points[" + std::to_string(i) +
                "]: at the same place seen from above";
      return false;
    }
    dirs.push_back(d / len);
  }
  const float half = width * 0.5f;
  for (size_t i = 0; i < points.size(); ++i) {
    // The first and last points touch one segment only, so both directions are that segment's.
    // With 3 points, point 0 uses dirs[0] twice, point 1 uses dirs[0] and dirs[1], and point 2
    // uses dirs[1] twice.
    glm::vec3 in = dirs[i == 0 ? 0 : i - 1];
    glm::vec3 outDir = dirs[std::min(i, dirs.size() - 1)];
    glm::vec3 tangent = in + outDir;
    float tl = glm::length(tangent);
    tangent = tl < 1e-6f ? outDir : tangent / tl;  // a full U-turn keeps the outgoing direction
    // Right of the direction of travel (+Z forward, +X right).
    glm::vec3 right(tangent.z, 0.0f, -tangent.x);
    // The dot product is the cosine of half the bend, and dividing by it keeps the segments at
    // full width through the corner. A 90 degree bend gives 1 / 0.707 = 1.41; beyond 120 degrees
    // the factor stays at 2. At a full U-turn the tangent is outDir, so the factor is 1.
    float mitre = 1.0f / std::max(1.0f / kMaxMitre, glm::dot(tangent, outDir));
    // Left edge first, then right: point i owns vertices 2i and 2i + 1, which the index loop below
    // relies on.
    out.vertices.push_back(points[i] - right * (half * mitre));
    out.vertices.push_back(points[i] + right * (half * mitre));
  }
  for (int i = 0; i + 1 < static_cast<int>(points.size()); ++i) {
    int l0 = 2 * i, r0 = 2 * i + 1, l1 = 2 * i + 2, r1 = 2 * i + 3;
    // Two triangles per segment, both wound so that the cross product of their first two edges
    // points up on a flat road. Swapping two indices would turn that face over.
    out.indices.insert(out.indices.end(), {l0, l1, r0, r0, l1, r1});
  }
  return true;
}

bool checkHeightGrid(const std::vector<float>& heights, int columns, float cellSize, std::string& problem) {
  // Must come first, because the row checks divide by columns: zero would be undefined, and a
  // negative number would turn into a huge size_t.
  if (columns < 2) {
    problem = "columns: a grid needs at least 2 columns, found " + std::to_string(columns);
    return false;
  }
  if (heights.size() % static_cast<size_t>(columns) != 0) {
    problem = "heights: " + std::to_string(heights.size()) + " values do not fill rows of " +
              std::to_string(columns) + " columns";
    return false;
  }
  // An empty list gets past the remainder check, since 0 divides evenly, and is refused here as 0
  // rows.
  if (heights.size() / static_cast<size_t>(columns) < 2) {
    problem = "heights: a grid needs at least 2 rows";
    return false;
  }
  for (size_t i = 0; i < heights.size(); ++i)
    if (!std::isfinite(heights[i])) {
      problem = "heights[" + std::to_string(i) + "]: not a finite number";
      return false;
    }
  if (!std::isfinite(cellSize) || cellSize <= 0.0f) {
    problem = "cellSize: must be a positive number";
    return false;
  }
  return true;
}

}  // namespace world
