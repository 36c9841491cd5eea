// terrain_map.cpp - terrain file parsing, sampling and the per-process cache.
#include "world/terrain_map.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "world/binary_file.h"

namespace world {
namespace {

// Four bytes without a closing zero, so they are compared with memcmp over exactly four and never
// handled as a C string.
constexpr char kMapMagic[4] = {'O', 'R', 'T', 'M'};
constexpr uint16_t kMapVersion = 1;
constexpr size_t kMapHeaderBytes = 28;
// Bounds what a header can make the parser allocate: at 4097 x 4097 the grid has 16,785,409
// points, and the file takes three bytes for each.
constexpr uint32_t kMaxSide = 4097;

}  // namespace

SurfaceGrip surfaceGrip(Surface s) {
  switch (s) {
    case Surface::Track: return {1.0f, 0.015f};
    case Surface::Grass: return {0.85f, 0.03f};
    case Surface::Mud: return {0.55f, 0.1f};
    case Surface::Sand: return {0.65f, 0.08f};
    case Surface::Rock: return {1.1f, 0.012f};
    case Surface::Water: return {0.6f, 0.15f};
    case Surface::Snow: return {0.5f, 0.05f};
  }
  // Reached only when the value was cast from a number that names no Surface; such ground drives
  // like Track.
  return {1.0f, 0.015f};
}

const char* surfaceName(Surface s) {
  // Indexed by the enum's number, so the order here has to follow the declaration of Surface.
  static const char* const names[kSurfaceCount] = {"track", "grass", "mud", "sand", "rock", "water", "snow"};
  const auto i = static_cast<size_t>(s);
  return i < kSurfaceCount ? names[i] : "unknown";
}

bool TerrainMap::contains(float x, float z) const { return x >= 0 && z >= 0 && x <= width() && z <= depth(); }

float TerrainMap::heightAt(float x, float z) const {
  // A NaN would pass through the clamps below, and converting it to int is undefined, so it is
  // turned away here. A grid under 2 x 2 has no cell to interpolate in.
  if (columns < 2 || rows < 2 || !std::isfinite(x) || !std::isfinite(z)) return 0.0f;
  const float gx = std::clamp(x / cellSize, 0.0f, static_cast<float>(columns - 1));
  const float gz = std::clamp(z / cellSize, 0.0f, static_cast<float>(rows - 1));
  // On the far edge the last whole cell is used, so c + 1 stays inside the row. With 5 columns of
  // 2 m, x = 8 gives gx = 4, c = 3 and fx = 1, which lands exactly on the last column.
  const int c = std::min(static_cast<int>(gx), columns - 2);
  const int r = std::min(static_cast<int>(gz), rows - 2);
  const float fx = gx - static_cast<float>(c), fz = gz - static_cast<float>(r);
  auto h = [&](int rr, int cc) { return heights[static_cast<size_t>(rr) * static_cast<size_t>(columns) + cc]; };
  // The cell's diagonal runs from (r, c) to (r + 1, c + 1), as the physics and mesh split it.
  if (fx >= fz) return h(r, c) + fx * (h(r, c + 1) - h(r, c)) + fz * (h(r + 1, c + 1) - h(r, c + 1));
  // The triangle on the other side of the diagonal: along the column first, then across the next
  // row. With corners 0 at (r, c), 2 at (r + 1, c) and 4 at (r + 1, c + 1), fx = 0.25 and fz = 0.5
  // give 0 + 0.5 * 2 + 0.25 * 2 = 1.5.
  return h(r, c) + fz * (h(r + 1, c) - h(r, c)) + fx * (h(r + 1, c + 1) - h(r + 1, c));
}

Surface TerrainMap::surfaceAt(float x, float z) const {
  if (columns < 1 || rows < 1 || !std::isfinite(x) || !std::isfinite(z)) return Surface::Grass;
  // Rounds to the nearest point where heightAt takes the cell below: with 2 m cells, x = 3.2 is
  // 1.6 cells and reads column 2.
  const int c = std::clamp(static_cast<int>(std::lround(x / cellSize)), 0, columns - 1);
  const int r = std::clamp(static_cast<int>(std::lround(z / cellSize)), 0, rows - 1);
  return static_cast<Surface>(surfaces[static_cast<size_t>(r) * static_cast<size_t>(columns) + c]);
}

bool parseTerrainMap(const std::string& bytes, TerrainMap& out, std::string& problem) {
  // Cleared before the first check, so that a refused file leaves an empty map and not the
  // caller's previous one.
  out = {};
  if (bytes.size() < kMapHeaderBytes) {
    problem = "truncated: " + std::to_string(bytes.size()) + " bytes, shorter than the " +
              std::to_string(kMapHeaderBytes) + "-byte header";
    return false;
  }
  if (std::memcmp(bytes.data(), kMapMagic, 4) != 0) {
    problem = "not a terrain file (no \"ORTM\" at the start)";
    return false;
  }
  if (readU16(bytes, 4) != kMapVersion) {
    problem = "version " + std::to_string(readU16(bytes, 4)) + " is not supported (this game reads version 1)";
    return false;
  }
  const uint32_t cols = readU32(bytes, 8), rows = readU32(bytes, 12);
  if (cols < 2 || rows < 2 || cols > kMaxSide || rows > kMaxSide) {
    problem = "size " + std::to_string(cols) + " x " + std::to_string(rows) + " is outside 2 .. " +
              std::to_string(kMaxSide) + " a side";
    return false;
  }
  const float cell = readF32(bytes, 16), scale = readF32(bytes, 20), base = readF32(bytes, 24);
  if (!std::isfinite(cell) || cell <= 0.0f || !std::isfinite(scale) || scale <= 0.0f || !std::isfinite(base)) {
    problem = "cell size and height scale must be positive numbers and the base height finite";
    return false;
  }
  const size_t n = static_cast<size_t>(cols) * rows;
  // Two bytes of height and one of surface per point: a 2 x 2 map takes 28 + 12 = 40 bytes. The
  // exact match is what keeps both loops below within the data.
  const size_t expected = kMapHeaderBytes + n * 3;
  if (bytes.size() != expected) {
    problem = std::string(bytes.size() < expected ? "truncated" : "wrong size") + ": " + std::to_string(bytes.size()) +
              " bytes, a " + std::to_string(cols) + " x " + std::to_string(rows) + " terrain takes " +
              std::to_string(expected);
    return false;
  }
  out.columns = static_cast<int>(cols);
  out.rows = static_cast<int>(rows);
  out.cellSize = cell;
  out.heights.resize(n);
  out.surfaces.resize(n);
  for (size_t i = 0; i < n; ++i) out.heights[i] = base + static_cast<float>(readU16(bytes, kMapHeaderBytes + 2 * i)) * scale;
  const size_t surfaceAt = kMapHeaderBytes + 2 * n;
  for (size_t i = 0; i < n; ++i) {
    // Plain char may be signed, so the cast keeps ids of 128 and above from turning negative and
    // passing the range check.
    const auto id = static_cast<uint8_t>(bytes[surfaceAt + i]);
    if (id >= kSurfaceCount) {
      problem = "surface id " + std::to_string(id) + " at column " + std::to_string(i % cols) + ", row " +
                std::to_string(i / cols) + " is unknown (0 .. " + std::to_string(kSurfaceCount - 1) + ")";
      // Heights and some surfaces are already filled in by now; they are dropped so that failure
      // never returns half a map.
      out = {};
      return false;
    }
    out.surfaces[i] = id;
    out.surfacesUsed |= 1u << id;
  }
  return true;
}

namespace {
// A named array because a string literal cannot be a template argument.
constexpr char kTerrainUnreadable[] = "cannot read the terrain file";
using TerrainFiles = FileCache<TerrainMap, parseTerrainMap, kTerrainUnreadable>;
}  // namespace

void forgetTerrainMaps() { TerrainFiles::forget(); }

std::shared_ptr<const TerrainMap> loadTerrainMap(const std::string& path, std::string& problem) { return TerrainFiles::load(path, problem); }

}  // namespace world
