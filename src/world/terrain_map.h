// terrain_map.h - a level's ground as the authoring tools store it: a height grid and a
// surface map in one small binary file beside the level's scene file, read once per process
// and shared by physics and rendering.
//
// File layout (little-endian):
//   bytes 0-3   magic "ORTM"
//   4-5         version (1)
//   6-7         reserved (0)
//   8-11        columns (u32), 12-15 rows (u32); each at least 2 and at most 4097
//   16-19       cell size in metres (f32, > 0)
//   20-23       height scale in metres per step (f32, > 0)
//   24-27       height of step 0 in metres (f32)
//   28-         columns * rows heights (u16, row-major), then columns * rows surface ids (u8)
// Column c of row r stands at (c * cellSize, base + step * heightScale, r * cellSize) in the
// terrain object's frame.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace world {

enum class Surface : uint8_t { Track, Grass, Mud, Sand, Rock, Water, Snow };
constexpr int kSurfaceCount = 7;

// How a surface drives: grip as a share of the tyre's own, and rolling resistance as a share
// of the wheel's load (water drags, mud and sand slow and slide, rock grips).
struct SurfaceGrip {
  float friction;
  float rolling;
};
SurfaceGrip surfaceGrip(Surface s);
const char* surfaceName(Surface s);

struct TerrainMap {
  int columns = 0;
  int rows = 0;
  float cellSize = 1.0f;
  std::vector<float> heights;     // metres, row-major
  std::vector<uint8_t> surfaces;  // Surface ids, row-major
  uint32_t surfacesUsed = 0;      // bit i set when Surface i occurs in `surfaces` (set by the parser)

  float width() const { return static_cast<float>(columns - 1) * cellSize; }
  float depth() const { return static_cast<float>(rows - 1) * cellSize; }
  // Whether (x, z) in the terrain's frame lies on the grid.
  bool contains(float x, float z) const;
  // Height under (x, z), interpolated across the grid's triangles; clamped to the edge outside.
  float heightAt(float x, float z) const;
  // Surface of the nearest grid point to (x, z); clamped to the edge outside.
  Surface surfaceAt(float x, float z) const;
  bool uses(Surface s) const { return (surfacesUsed >> static_cast<unsigned>(s)) & 1u; }
};

// --- Reading ----------------------------------------------------------------------------------
// Parses a file's bytes; false with `problem` (what is wrong, without the file name) when
// they are not a whole terrain file.
bool parseTerrainMap(const std::string& bytes, TerrainMap& out, std::string& problem);

// The map in `path`, read on first use and kept for the process (a level restart reads
// nothing). Null with `problem` when the file is missing or damaged; a damaged file is read
// again on the next call, so a repaired file is picked up.
std::shared_ptr<const TerrainMap> loadTerrainMap(const std::string& path, std::string& problem);
// Drops every kept map, so that the next load reads the files again (after editing them, or
// to time a first load). Maps still held elsewhere stay valid.
void forgetTerrainMaps();

}  // namespace world
