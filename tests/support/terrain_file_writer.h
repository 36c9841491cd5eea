// terrain_file_writer.h - terrain files for tests, in the format world/terrain_map.h reads.
//
// A test says how big the grid is and what height and surface each point has; the header, the
// 16-bit heights and the surface bytes are written here, so no test spells the format out.
#pragma once
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>

namespace test_support {

struct TerrainFileGrid {
  uint32_t side = 2;      // points a side (the grid is square)
  float cell = 1.0f;      // metres between points
  float scale = 0.01f;    // metres a height step
  float base = 0.0f;      // metres at height 0
};

// Writes `file`: the point in row `r`, column `c` has the raw height `height(r, c)` and the
// surface `surface(r, c)` (a world::Surface value); rows and columns run from 0 to side - 1.
inline void writeTerrainFile(const std::filesystem::path& file, const TerrainFileGrid& grid,
                             const std::function<uint16_t(uint32_t r, uint32_t c)>& height,
                             const std::function<uint8_t(uint32_t r, uint32_t c)>& surface) {
  std::ofstream out(file, std::ios::binary);
  const uint16_t version = 1, reserved = 0;
  out.write("ORTM", 4);
  out.write(reinterpret_cast<const char*>(&version), 2);
  out.write(reinterpret_cast<const char*>(&reserved), 2);
  for (const uint32_t* n : {&grid.side, &grid.side}) out.write(reinterpret_cast<const char*>(n), 4);
  for (const float* f : {&grid.cell, &grid.scale, &grid.base}) out.write(reinterpret_cast<const char*>(f), 4);
  for (uint32_t r = 0; r < grid.side; ++r)
    for (uint32_t c = 0; c < grid.side; ++c) {
      const uint16_t h = height(r, c);
      out.write(reinterpret_cast<const char*>(&h), 2);
    }
  for (uint32_t r = 0; r < grid.side; ++r)
    for (uint32_t c = 0; c < grid.side; ++c) out.put(static_cast<char>(surface(r, c)));
}

}  // namespace test_support
