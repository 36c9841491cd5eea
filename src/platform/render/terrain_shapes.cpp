// terrain_shapes.cpp - roads and height grids turned into flat-shaded triangles.
#include "platform/render/terrain_shapes.h"

#include <cstring>
#include <string>

#include "engine/engine.h"
#include "engine/object.h"
#include "platform/physics/terrain_collider.h"
#include "platform/physics/terrain_geometry.h"
#include "world/terrain_map.h"

namespace platform {
namespace {

const eng::Color kRoadColor{0.45f, 0.38f, 0.3f, 1.0f};
const eng::Color kGridColor{0.36f, 0.5f, 0.3f, 1.0f};
// By world::Surface: track, grass, mud, sand, rock, water, snow.
const eng::Color kSurfaceColors[world::kSurfaceCount] = {
    {0.55f, 0.45f, 0.33f, 1.0f}, {0.34f, 0.52f, 0.26f, 1.0f}, {0.33f, 0.25f, 0.17f, 1.0f}, {0.85f, 0.75f, 0.5f, 1.0f},
    {0.5f, 0.48f, 0.46f, 1.0f},  {0.25f, 0.45f, 0.65f, 1.0f}, {0.93f, 0.95f, 0.97f, 1.0f}};

void addFace(std::vector<MeshVertex>& out, glm::vec3 a, glm::vec3 b, glm::vec3 c) {
  glm::vec3 n = glm::cross(b - a, c - a);
  const float len = glm::length(n);
  if (len < 1e-9f) return;
  n /= len;
  if (n.y < 0.0f) n = -n;  // ground faces up
  out.push_back({a, n});
  out.push_back({b, n});
  out.push_back({c, n});
}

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
      auto* t = dynamic_cast<TerrainCollider*>(c.get());
      if (!t) continue;
      TerrainInstance inst;
      inst.component = t->handle();
      inst.terrain = t;
      inst.objectToWorld = o.worldMatrix();
      inst.signature = terrainSignature(*t);
      inst.color = t->heights.empty() ? kRoadColor : kGridColor;
      if (const world::TerrainMap* map = t->map()) {
        // One batch per surface the map uses (found once, when the file was parsed).
        for (int id = 0; id < world::kSurfaceCount; ++id) {
          if (!map->uses(static_cast<world::Surface>(id))) continue;
          inst.surface = id;
          inst.color = kSurfaceColors[id];
          out.push_back(inst);
        }
        continue;
      }
      out.push_back(inst);
    }
  });
  return out;
}

std::vector<MeshVertex> terrainTriangles(const TerrainCollider& terrain, int surface) {
  std::vector<MeshVertex> out;
  const TerrainCollider::Form form = terrain.form();
  if (const world::TerrainMap* map = terrain.map(); map && form == TerrainCollider::Form::Grid) {
    const int cols = map->columns;
    auto at = [&](int r, int c) {
      return glm::vec3(c * map->cellSize, map->heights[static_cast<size_t>(r * cols + c)], r * map->cellSize);
    };
    for (int r = 0; r + 1 < map->rows; ++r)
      for (int c = 0; c + 1 < cols; ++c) {
        if (surface >= 0 && map->surfaces[static_cast<size_t>(r * cols + c)] != surface) continue;
        addFace(out, at(r, c), at(r + 1, c), at(r + 1, c + 1));
        addFace(out, at(r, c), at(r + 1, c + 1), at(r, c + 1));
      }
  } else if (form == TerrainCollider::Form::Road) {
    TerrainMesh mesh;
    std::string problem;
    if (!buildRoadRibbon(terrain.points, terrain.width, mesh, problem)) return out;
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
      const int a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
      const int n = static_cast<int>(mesh.vertices.size());
      if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;
      addFace(out, mesh.vertices[a], mesh.vertices[b], mesh.vertices[c]);
    }
  } else if (form == TerrainCollider::Form::Grid) {
    const int cols = terrain.columns;
    const int rows = static_cast<int>(terrain.heights.size()) / cols;
    auto at = [&](int r, int c) {
      return glm::vec3(c * terrain.cellSize, terrain.heights[static_cast<size_t>(r * cols + c)], r * terrain.cellSize);
    };
    for (int r = 0; r + 1 < rows; ++r)
      for (int c = 0; c + 1 < cols; ++c) {
        addFace(out, at(r, c), at(r + 1, c), at(r + 1, c + 1));
        addFace(out, at(r, c), at(r + 1, c + 1), at(r, c + 1));
      }
  }
  return out;
}

uint64_t terrainSignature(const TerrainCollider& terrain) {
  uint64_t h = 14695981039346656037ull;
  // A terrain file's map never changes once read: its identity stands for its heights.
  const void* map = terrain.map();
  h = mix(h, &map, sizeof map);
  h = mix(h, terrain.heightmap.data(), terrain.heightmap.size());
  h = mix(h, terrain.points.data(), terrain.points.size() * sizeof(glm::vec3));
  h = mix(h, &terrain.width, sizeof terrain.width);
  h = mix(h, terrain.heights.data(), terrain.heights.size() * sizeof(float));
  h = mix(h, &terrain.columns, sizeof terrain.columns);
  h = mix(h, &terrain.cellSize, sizeof terrain.cellSize);
  const size_t counts[2] = {terrain.points.size(), terrain.heights.size()};
  return mix(h, counts, sizeof counts);
}

}  // namespace platform
