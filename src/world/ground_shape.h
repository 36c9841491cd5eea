// ground_shape.h - the fields that shape a level's static ground, as plain data: a terrain
// file (world/terrain_map.h), a road ribbon or a height grid (terrain_geometry.h has the
// hand-written forms' rules). The ground's collider carries them, physics builds its shape from
// them and rendering its mesh, so neither needs the other.
// Give one form: "heightmap" (a terrain file, named relative to the scene file), "points" with
// "width", or "heights" with "columns" and "cellSize".
#pragma once
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

namespace world {

struct TerrainMap;

struct GroundShape {
  enum class Form { Invalid, Road, Grid };

  std::string heightmap;
  std::vector<glm::vec3> points;
  float width = 8.0f;
  std::vector<float> heights;
  int columns = 0;
  float cellSize = 1.0f;

  // --- The form -----------------------------------------------------------------------------------
  // Which form the fields describe; Invalid with `problem` (field and reason) when they
  // describe none. A terrain file is read here (once per path; world/terrain_map.h caches it).
  Form form(std::string* problem = nullptr) const;

  // The terrain file's map once form() has read it; null for the other forms.
  const TerrainMap* map() const { return map_.get(); }
  std::shared_ptr<const TerrainMap> sharedMap() const { return map_; }

 private:
  bool loadMap(std::string& problem) const;
  mutable std::shared_ptr<const TerrainMap> map_;
  mutable std::string mapPath_;
};

}  // namespace world
