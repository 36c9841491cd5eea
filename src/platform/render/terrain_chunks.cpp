// terrain_chunks.cpp - chunk layout, skirt depths, level choice and each piece's triangles.
#include "platform/render/terrain_chunks.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/render/terrain_shapes.h"
#include "world/ground_shape.h"
#include "world/terrain_map.h"

namespace platform {
namespace {

// Nearest edge of a chunk up to these distances (metres) draws at levels 0, 1 and 2; farther, 3.
// Level 0 reaches past the car and its near surroundings, where faceting would show most.
constexpr float kLodDistances[kTerrainLods - 1] = {96.0f, 224.0f, 480.0f};
// Added to the measured gap, so a skirt always reaches a little below the lower edge.
constexpr float kSkirtMargin = 0.25f;
const glm::vec3 kUp{0.0f, 1.0f, 0.0f};

// Grid points from `first` over `cells` cells, every `step`, the last always kept.
std::vector<int> points(int first, int cells, int step) {
  std::vector<int> out;
  for (int k = 0; k < cells; k += step) out.push_back(first + k);
  out.push_back(first + cells);
  return out;
}

glm::vec3 gridPoint(const world::TerrainMap& map, int row, int column) {
  return {static_cast<float>(column) * map.cellSize, map.heights[static_cast<size_t>(row) * map.columns + column],
          static_cast<float>(row) * map.cellSize};
}


// The heights along one edge of a chunk (fixed row, or fixed column) at every grid point,
// as each level's edge gives them: straight between the level's own points.
float edgeGap(const world::TerrainMap& map, bool alongRow, int fixed, int first, int cells) {
  auto height = [&](int k) { return alongRow ? map.heights[static_cast<size_t>(fixed) * map.columns + k]
                                             : map.heights[static_cast<size_t>(k) * map.columns + fixed]; };
  std::array<std::vector<float>, kTerrainLods> levels;
  for (int level = 0; level < kTerrainLods; ++level) {
    const std::vector<int> kept = points(first, cells, 1 << level);
    for (size_t i = 0; i + 1 < kept.size(); ++i)
      for (int k = kept[i]; k < kept[i + 1]; ++k) {
        const float t = static_cast<float>(k - kept[i]) / static_cast<float>(kept[i + 1] - kept[i]);
        levels[static_cast<size_t>(level)].push_back(height(kept[i]) + t * (height(kept[i + 1]) - height(kept[i])));
      }
    levels[static_cast<size_t>(level)].push_back(height(first + cells));
  }
  float gap = 0.0f;
  for (size_t a = 0; a < levels.size(); ++a)
    for (size_t b = a + 1; b < levels.size(); ++b)
      for (size_t i = 0; i < levels[a].size(); ++i) gap = std::max(gap, std::abs(levels[a][i] - levels[b][i]));
  return gap;
}

TerrainChunk layOutChunk(const world::TerrainMap& map, int column, int row, int columns, int rows) {
  TerrainChunk c;
  c.column = column;
  c.row = row;
  c.columns = columns;
  c.rows = rows;
  float low = 1e30f, high = -1e30f;
  int counts[world::kSurfaceCount] = {};
  for (int r = row; r <= row + rows; ++r)
    for (int k = column; k <= column + columns; ++k) {
      const float h = map.heights[static_cast<size_t>(r) * map.columns + k];
      low = std::min(low, h);
      high = std::max(high, h);
      if (r < row + rows && k < column + columns) ++counts[map.surfaces[static_cast<size_t>(r) * map.columns + k]];
    }
  c.surface = static_cast<int>(std::max_element(counts, counts + world::kSurfaceCount) - counts);
  c.skirted[0] = column > 0;
  c.skirted[1] = column + columns < map.columns - 1;
  c.skirted[2] = row > 0;
  c.skirted[3] = row + rows < map.rows - 1;
  float gap = 0.0f;
  if (c.skirted[0]) gap = std::max(gap, edgeGap(map, false, column, row, rows));
  if (c.skirted[1]) gap = std::max(gap, edgeGap(map, false, column + columns, row, rows));
  if (c.skirted[2]) gap = std::max(gap, edgeGap(map, true, row, column, columns));
  if (c.skirted[3]) gap = std::max(gap, edgeGap(map, true, row + rows, column, columns));
  c.skirt = gap + kSkirtMargin;
  const float cell = map.cellSize;
  c.bounds = {{static_cast<float>(column) * cell, low - c.skirt, static_cast<float>(row) * cell},
              {static_cast<float>(column + columns) * cell, high, static_cast<float>(row + rows) * cell}};
  return c;
}

// A vertical strip under the edge from a to b, `depth` deep.
void addSkirt(std::vector<MeshVertex>& out, glm::vec3 a, glm::vec3 b, float depth) {
  const glm::vec3 down(0.0f, depth, 0.0f);
  for (const glm::vec3& p : {a, b, b - down, a, b - down, a - down}) out.push_back({p, kUp});
}

std::vector<MeshVertex> chunkVertices(const world::TerrainMap& map, const TerrainChunk& c, int level) {
  std::vector<MeshVertex> out;
  const std::vector<int> cols = points(c.column, c.columns, 1 << level), rows = points(c.row, c.rows, 1 << level);
  out.reserve((cols.size() - 1) * (rows.size() - 1) * 6 + (cols.size() + rows.size()) * 12);
  for (size_t j = 0; j + 1 < rows.size(); ++j)
    for (size_t i = 0; i + 1 < cols.size(); ++i) {
      // The cell's diagonal from (r, c) to (r + 1, c + 1), as the physics and heightAt split it.
      const glm::vec3 p00 = gridPoint(map, rows[j], cols[i]), p10 = gridPoint(map, rows[j + 1], cols[i]),
                      p11 = gridPoint(map, rows[j + 1], cols[i + 1]), p01 = gridPoint(map, rows[j], cols[i + 1]);
      addGroundFace(out, p00, p10, p11);
      addGroundFace(out, p00, p11, p01);
    }
  auto skirtAlong = [&](bool alongRow, int fixed, const std::vector<int>& along) {
    for (size_t i = 0; i + 1 < along.size(); ++i) {
      const glm::vec3 a = alongRow ? gridPoint(map, fixed, along[i]) : gridPoint(map, along[i], fixed);
      const glm::vec3 b = alongRow ? gridPoint(map, fixed, along[i + 1]) : gridPoint(map, along[i + 1], fixed);
      addSkirt(out, a, b, c.skirt);
    }
  };
  if (c.skirted[0]) skirtAlong(false, c.column, rows);
  if (c.skirted[1]) skirtAlong(false, c.column + c.columns, rows);
  if (c.skirted[2]) skirtAlong(true, c.row, cols);
  if (c.skirted[3]) skirtAlong(true, c.row + c.rows, cols);
  return out;
}

// The smooth normal at a grid point, from its neighbours `step` points away: what the lit
// shader's shadow offset leans on; the faces' own come from the positions (packed_vertex.h).
glm::vec3 gridNormal(const world::TerrainMap& map, int row, int column, int step) {
  const int c0 = std::max(column - step, 0), c1 = std::min(column + step, map.columns - 1);
  const int r0 = std::max(row - step, 0), r1 = std::min(row + step, map.rows - 1);
  const glm::vec3 across = gridPoint(map, row, c1) - gridPoint(map, row, c0);
  const glm::vec3 along = gridPoint(map, r1, column) - gridPoint(map, r0, column);
  glm::vec3 n = glm::cross(along, across);
  const float len = glm::length(n);
  if (!(len > 1e-9f)) return kUp;
  n /= len;
  return n.y < 0.0f ? -n : n;
}

// chunkVertices' triangles, in the same order and winding, over one vertex a grid point (and
// one a skirt's foot).
IndexedGround chunkIndexed(const world::TerrainMap& map, const TerrainChunk& c, int level) {
  IndexedGround out;
  const int step = 1 << level;
  const std::vector<int> cols = points(c.column, c.columns, step), rows = points(c.row, c.rows, step);
  const auto nc = static_cast<uint32_t>(cols.size());
  out.vertices.reserve(cols.size() * rows.size() + 2 * (cols.size() + rows.size()));
  for (int r : rows)
    for (int col : cols)
      out.vertices.push_back({gridPoint(map, r, col), packNormal(gridNormal(map, r, col, step))});
  out.indices.reserve((cols.size() - 1) * (rows.size() - 1) * 6 + (cols.size() + rows.size()) * 12);
  auto face = [&](uint32_t a, uint32_t b, uint32_t d) {
    const glm::vec3 pa = out.vertices[a].position;
    if (glm::length(glm::cross(out.vertices[b].position - pa, out.vertices[d].position - pa)) < 1e-9f) return;
    out.indices.insert(out.indices.end(), {a, b, d});
  };
  for (uint32_t j = 0; j + 1 < rows.size(); ++j)
    for (uint32_t i = 0; i + 1 < nc; ++i) {
      const uint32_t p00 = j * nc + i, p10 = p00 + nc, p11 = p10 + 1, p01 = p00 + 1;
      face(p00, p10, p11);
      face(p00, p11, p01);
    }
  // A skirt's quads hang from the edge's own vertices to feet of their own.
  auto skirtAlong = [&](size_t count, auto gridIndex) {
    const auto foot = static_cast<uint32_t>(out.vertices.size());
    for (size_t k = 0; k < count; ++k) {
      const glm::vec3 top = out.vertices[gridIndex(k)].position;
      out.vertices.push_back({top - glm::vec3(0.0f, c.skirt, 0.0f), packNormal(kUp)});
    }
    for (uint32_t k = 0; k + 1 < count; ++k) {
      const uint32_t a = gridIndex(k), b = gridIndex(k + 1);
      out.indices.insert(out.indices.end(), {a, b, foot + k + 1, a, foot + k + 1, foot + k});
    }
  };
  const auto nr = static_cast<uint32_t>(rows.size());
  if (c.skirted[0]) skirtAlong(nr, [&](size_t k) { return static_cast<uint32_t>(k) * nc; });
  if (c.skirted[1]) skirtAlong(nr, [&](size_t k) { return static_cast<uint32_t>(k) * nc + nc - 1; });
  if (c.skirted[2]) skirtAlong(nc, [&](size_t k) { return static_cast<uint32_t>(k); });
  if (c.skirted[3]) skirtAlong(nc, [&](size_t k) { return (nr - 1) * nc + static_cast<uint32_t>(k); });
  return out;
}

}  // namespace

std::shared_ptr<const TerrainChunks> buildTerrainChunks(const world::GroundShape& shape) {
  auto out = std::make_shared<TerrainChunks>();
  const world::GroundShape::Form form = shape.form();
  if (form == world::GroundShape::Form::Invalid) return out;
  if (auto map = shape.sharedMap()) return chunkTerrainMap(std::move(map));
  out->whole = terrainTriangles(shape);
  if (out->whole.empty()) return out;
  TerrainChunk c;
  c.bounds = {out->whole[0].position, out->whole[0].position};
  for (const MeshVertex& v : out->whole) {
    c.bounds.min = glm::min(c.bounds.min, v.position);
    c.bounds.max = glm::max(c.bounds.max, v.position);
  }
  out->chunks.push_back(c);
  return out;
}

std::shared_ptr<const TerrainChunks> chunkTerrainMap(std::shared_ptr<const world::TerrainMap> map) {
  auto out = std::make_shared<TerrainChunks>();
  if (!map || map->columns < 2 || map->rows < 2) return out;
  out->map = map;
  out->levels = kTerrainLods;
  // Whole cells a chunk, a multiple of the coarsest level's step so every level fits exactly.
  constexpr int kStep = 1 << (kTerrainLods - 1);
  const float steps = std::clamp(kChunkMetres / map->cellSize / kStep, 1.0f, 64.0f);
  const int cells = static_cast<int>(std::lround(steps)) * kStep;
  for (int row = 0; row < map->rows - 1; row += cells)
    for (int column = 0; column < map->columns - 1; column += cells)
      out->chunks.push_back(layOutChunk(*map, column, row, std::min(cells, map->columns - 1 - column),
                                        std::min(cells, map->rows - 1 - row)));
  return out;
}

int terrainLod(float distance, float reach) {
  if (!std::isfinite(reach) || reach <= 0.0f) reach = 1.0f;
  int level = 0;
  while (level < kTerrainLods - 1 && !(distance < kLodDistances[level] * reach)) ++level;
  return level;
}

float groundViewReach(int pixelsTall, float focal) {
  // Pixels a unit of height at unit distance spans: half the view's height times the focal length.
  static const float reference = 0.5f * kReferenceViewPixels / std::tan(0.5f * kReferenceViewFov * 3.14159265f / 180.0f);
  const float pixels = 0.5f * static_cast<float>(pixelsTall) * focal;
  if (pixelsTall <= 0 || !std::isfinite(pixels) || !(pixels > 0.0f)) return 1.0f;
  return std::clamp(pixels / reference, kMinGroundViewReach, 1.0f);
}

bool farGroundPiece(const TerrainChunks& chunks, int piece, float viewDepth, float shadowReach) {
  if (!chunks.map || chunks.levels <= kFarGroundLevel || piece < 0) return false;
  return piece % chunks.levels >= kFarGroundLevel && viewDepth >= std::max(shadowReach, 0.0f);
}

int terrainPieceCount(const TerrainChunks& chunks) { return static_cast<int>(chunks.chunks.size()) * chunks.levels; }

int terrainPiece(const TerrainChunks& chunks, int chunk, int level) {
  return chunk * chunks.levels + std::clamp(level, 0, chunks.levels - 1);
}

std::vector<MeshVertex> terrainPieceVertices(const TerrainChunks& chunks, int piece) {
  if (piece < 0 || piece >= terrainPieceCount(chunks)) return {};
  if (!chunks.map) return chunks.whole;
  return chunkVertices(*chunks.map, chunks.chunks[static_cast<size_t>(piece / chunks.levels)], piece % chunks.levels);
}

IndexedGround terrainPieceIndexed(const TerrainChunks& chunks, int piece) {
  if (piece < 0 || piece >= terrainPieceCount(chunks)) return {};
  if (!chunks.map) return indexGround(chunks.whole);
  return chunkIndexed(*chunks.map, chunks.chunks[static_cast<size_t>(piece / chunks.levels)], piece % chunks.levels);
}

void addGroundFace(std::vector<MeshVertex>& out, glm::vec3 a, glm::vec3 b, glm::vec3 c) {
  glm::vec3 n = glm::cross(b - a, c - a);
  const float len = glm::length(n);
  if (len < 1e-9f) return;
  n /= len;
  if (n.y < 0.0f) n = -n;  // ground faces up
  out.push_back({a, n});
  out.push_back({b, n});
  out.push_back({c, n});
}

}  // namespace platform
