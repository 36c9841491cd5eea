// terrain_geometry.h - the ground shapes a level designer writes by hand, checked and turned
// into geometry (plain data: physics and rendering both build from it).
//
// Two forms:
//   road ribbon  "points": the centre line of a road, [[x, y, z], ...] in the object's frame,
//                at least two, consecutive points apart horizontally; "width": the road's
//                full width. The ribbon is flat across and follows the points' heights along.
//   height grid  "heights": row-major heights, "columns" per row, at least 2 x 2;
//                "cellSize": the spacing. Column c of row r stands at (c * cellSize,
//                heights[r * columns + c], r * cellSize) in the object's frame.
#pragma once
#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace world {

struct TerrainMesh {
  std::vector<glm::vec3> vertices;
  std::vector<int> indices;  // three per triangle, faces upward
};

// Builds the ribbon; on bad input returns false with `problem` naming the field and value.
bool buildRoadRibbon(const std::vector<glm::vec3>& points, float width, TerrainMesh& out, std::string& problem);

// Checks a height grid; on bad input returns false with `problem`.
bool checkHeightGrid(const std::vector<float>& heights, int columns, float cellSize, std::string& problem);

}  // namespace world
