// terrain_shapes.cpp - finding the ground, keeping its chunks, and roads and height grids
// turned into flat-shaded triangles.
#include "platform/render/terrain_shapes.h"

#include <algorithm>
#include <string>

#include "engine/engine.h"
#include "engine/object.h"
#include "world/ground_shape.h"
#include "world/terrain_geometry.h"
#include "world/terrain_map.h"

namespace platform {
namespace {

// Finds the ground components among the engine's active objects and supplies their geometry and
// colours. Each instance carries a hash of its shape's data, and the chunk lookup compares that
// hash with the one it stored to decide between reusing and rebuilding. A rebuild goes through
// buildTerrainChunks, which comes back here for the triangles of a ground that has no shared map.
// Instances only borrow their shape, so the component must still exist when chunks are asked for.
const eng::Color kRoadColor{0.45f, 0.38f, 0.3f, 1.0f};
const eng::Color kGridColor{0.36f, 0.5f, 0.3f, 1.0f};
// By world::Surface: track, grass, mud, sand, rock, water, snow.
const eng::Color kSurfaceColors[world::kSurfaceCount] = {
    {0.55f, 0.45f, 0.33f, 1.0f}, {0.34f, 0.52f, 0.26f, 1.0f}, {0.33f, 0.25f, 0.17f, 1.0f}, {0.85f, 0.75f, 0.5f, 1.0f},
    {0.5f, 0.48f, 0.46f, 1.0f},  {0.25f, 0.45f, 0.65f, 1.0f}, {0.82f, 0.85f, 0.89f, 1.0f}};

// Takes the running hash and returns the new one, so calls chain. Zero bytes leave it unchanged
// and `data` is then not read.
uint64_t mix(uint64_t h, const void* data, size_t bytes) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < bytes; ++i) h = (h ^ p[i]) * 1099511628211ull;  // FNV-1a
  return h;
}

}  // namespace

std::vector<TerrainInstance> collectTerrains(const eng::Engine& engine) {
  std::vector<TerrainInstance> out;
  engine.forEachObject([&](eng::GameObject& o) {
    if (!o.activeInHierarchy()) return;
    for (auto& c : o.components()) {
      const auto* shape = dynamic_cast<const world::GroundShape*>(c.get());
      if (!shape) continue;
      TerrainInstance inst;
      inst.component = c->handle();
      inst.shape = shape;
      inst.objectToWorld = o.worldMatrix();
      inst.signature = terrainSignature(*shape);
      inst.color = shape->heights.empty() ? kRoadColor : kGridColor;
      out.push_back(inst);
    }
  });
  return out;
}

// Holds at most one entry a component, so an edited ground replaces its old chunks instead of
// piling up beside them.
std::shared_ptr<const TerrainChunks> terrainChunks(const TerrainInstance& terrain) {
  struct Kept {
    eng::Handle component;
    uint64_t signature = 0;
    std::shared_ptr<const TerrainChunks> chunks;
  };
  static std::vector<Kept> kept;  // grounds are few (one or two a level)
  for (auto it = kept.begin(); it != kept.end(); ++it)
    if (it->component == terrain.component) {
      if (it->signature == terrain.signature) return it->chunks;
      // Erasing invalidates the iterator, so the loop must end here.
      kept.erase(it);
      break;
    }
  // Drops the entry added longest ago, as a hit does not move an entry back. Callers holding its
  // chunks keep them alive through their shared pointer.
  if (kept.size() >= 8) kept.erase(kept.begin());
  kept.push_back({terrain.component, terrain.signature, buildTerrainChunks(*terrain.shape)});
  return kept.back().chunks;
}

// `surface` filters the cells of a terrain file's map only, and a negative value takes them all;
// roads and hand-written grids ignore it.
std::vector<MeshVertex> terrainTriangles(const world::GroundShape& shape, int surface) {
  std::vector<MeshVertex> out;
  const world::GroundShape::Form form = shape.form();
  if (const world::TerrainMap* map = shape.map(); map && form == world::GroundShape::Form::Grid) {
    const int cols = map->columns;
    auto at = [&](int r, int c) {
      return glm::vec3(c * map->cellSize, map->heights[static_cast<size_t>(r * cols + c)], r * map->cellSize);
    };
    for (int r = 0; r + 1 < map->rows; ++r)
      for (int c = 0; c + 1 < cols; ++c) {
        // A cell's surface is stored at its lowest row and column, with the same stride as the
        // heights.
        if (surface >= 0 && map->surfaces[static_cast<size_t>(r * cols + c)] != surface) continue;
        addGroundFace(out, at(r, c), at(r + 1, c), at(r + 1, c + 1));
        addGroundFace(out, at(r, c), at(r + 1, c + 1), at(r, c + 1));
      }
  } else if (form == world::GroundShape::Form::Road) {
    world::TerrainMesh mesh;
    std::string problem;
    // A ribbon that cannot be built gives no triangles, and the text in `problem` goes no further.
    if (!world::buildRoadRibbon(shape.points, shape.width, mesh, problem)) return out;
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
      const int a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
      const int n = static_cast<int>(mesh.vertices.size());
      // Indices are checked before use, so a bad triangle is left out and the rest of the road
      // still appears.
      if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;
      addGroundFace(out, mesh.vertices[a], mesh.vertices[b], mesh.vertices[c]);
    }
  } else if (form == world::GroundShape::Form::Grid) {
    const int cols = shape.columns;
    // The row count follows from the heights: 12 of them in 4 columns make 3 rows, so 2 by 3 cells
    // and up to 12 triangles.
    const int rows = static_cast<int>(shape.heights.size()) / cols;
    auto at = [&](int r, int c) {
      return glm::vec3(c * shape.cellSize, shape.heights[static_cast<size_t>(r * cols + c)], r * shape.cellSize);
    };
    for (int r = 0; r + 1 < rows; ++r)
      for (int c = 0; c + 1 < cols; ++c) {
        addGroundFace(out, at(r, c), at(r + 1, c), at(r + 1, c + 1));
        addGroundFace(out, at(r, c), at(r + 1, c + 1), at(r, c + 1));
      }
  }
  return out;
}

uint64_t terrainSignature(const world::GroundShape& shape) {
  uint64_t h = 14695981039346656037ull;
  // A terrain file's map never changes once read: its identity stands for its heights.
  const void* map = shape.map();
  // Hashes the pointer's own bytes, not what it points to, so the cost does not grow with the map.
  h = mix(h, &map, sizeof map);
  h = mix(h, shape.heightmap.data(), shape.heightmap.size());
  h = mix(h, shape.points.data(), shape.points.size() * sizeof(glm::vec3));
  h = mix(h, &shape.width, sizeof shape.width);
  h = mix(h, shape.heights.data(), shape.heights.size() * sizeof(float));
  h = mix(h, &shape.columns, sizeof shape.columns);
  h = mix(h, &shape.cellSize, sizeof shape.cellSize);
  // An empty array adds nothing to the hash, so the lengths go in as well.
  const size_t counts[2] = {shape.points.size(), shape.heights.size()};
  return mix(h, counts, sizeof counts);
}

eng::Color surfaceColor(int surface) {
  // Out-of-range values take the nearest end of the table: the -1 of a chunk without a surface
  // gives the first colour.
  return kSurfaceColors[std::clamp(surface, 0, world::kSurfaceCount - 1)];
}

}  // namespace platform
