// ground_shape.cpp - which form a ground's fields describe, and its terrain file.
#include "world/ground_shape.h"

#include "world/terrain_geometry.h"
#include "world/terrain_map.h"

namespace world {

GroundShape::Form GroundShape::form(std::string* problem) const {
  std::string why;
  Form f = Form::Invalid;
  // Each test adds 0 or 1, so this counts the forms that are filled in. width, columns and
  // cellSize have defaults and do not count as given.
  const int given = !heightmap.empty() + !points.empty() + !heights.empty();
  if (given > 1) {
    why = "give one form only, not both: heightmap, points and width, or heights, columns and cellSize";
  } else if (!heightmap.empty()) {
    if (loadMap(why)) f = Form::Grid;
  } else if (!points.empty() && !heights.empty()) {
    why = "give either points and width or heights, columns and cellSize, not both";
  } else if (!points.empty()) {
    TerrainMesh mesh;
    // The mesh is dropped at the end of this branch; it is built because the builder's own checks
    // decide whether the points and width make a road.
    if (buildRoadRibbon(points, width, mesh, why)) f = Form::Road;
  } else if (!heights.empty()) {
    if (checkHeightGrid(heights, columns, cellSize, why)) f = Form::Grid;
  } else {
    why = "points: no road points and no heights given";
  }
  if (problem) *problem = why;
  return f;
}

// Keeps the map for as long as the path stays the same. A failed load leaves map_ null, so the
// next call tries again even with an unchanged path.
bool GroundShape::loadMap(std::string& problem) const {
  if (map_ && mapPath_ == heightmap) return true;
  map_ = loadTerrainMap(heightmap, problem);
  mapPath_ = heightmap;
  if (!map_) problem = "heightmap: " + heightmap + ": " + problem;
  return map_ != nullptr;
}

}  // namespace world
