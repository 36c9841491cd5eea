// terrain_chunks.h - a terrain file's ground cut into square chunks, each drawn at one of a
// few levels of detail by its distance from the eye, so near ground keeps every cell and far
// ground costs a few triangles.
//
// A chunk is about kChunkMetres a side. Level 0 has every cell of the map, each next level
// every second grid point of the one before (a chunk's last row and column always kept, so
// a chunk that ends short of a full size still meets its neighbour). Where two chunks of
// different levels meet, their edges differ between the coarser one's points; each inner edge
// carries a skirt hanging down far enough to fill that gap, so no crack shows. The map's outer
// edges have no skirts. Roads and hand-written height grids are small: one piece, one level.
// Everything here is plain geometry on the CPU; the renderer makes a piece when it first draws it.
#pragma once
#include <memory>
#include <vector>

#include "platform/render/frustum.h"
#include "platform/render/packed_vertex.h"
#include "platform/render/unit_meshes.h"

namespace world {
struct GroundShape;
struct TerrainMap;
}  // namespace world

namespace platform {

inline constexpr int kTerrainLods = 4;
inline constexpr float kChunkMetres = 128.0f;

struct TerrainChunk {
  Box3 bounds;                 // in the terrain's frame, skirts included
  int column = 0, row = 0;     // the first grid point
  int columns = 0, rows = 0;   // cells across and along
  int surface = -1;            // the commonest surface of its cells; -1: a road or grid
  float skirt = 0.0f;          // how far its skirts hang below its edges
  bool skirted[4] = {};        // which edges carry one: -x, +x, -z, +z (not the map's own edges)
};

struct TerrainChunks {
  std::shared_ptr<const world::TerrainMap> map;  // a terrain file's heights; null: `whole`
  std::vector<MeshVertex> whole;                 // a road or hand-written grid, one piece
  int levels = 1;                                // levels a chunk has
  std::vector<TerrainChunk> chunks;
};

// --- Making ----------------------------------------------------------------------------------------
// The chunks of a ground; none for an invalid one.
std::shared_ptr<const TerrainChunks> buildTerrainChunks(const world::GroundShape& shape);
// The chunks of a terrain file's map.
std::shared_ptr<const TerrainChunks> chunkTerrainMap(std::shared_ptr<const world::TerrainMap> map);

// --- Levels ----------------------------------------------------------------------------------------
// The level of detail for a chunk whose nearest point is `distance` metres from the eye:
// 0 near, kTerrainLods - 1 far. `reach` scales the distances each level holds to (the weak
// GPU's low detail draws the ground at half of them: half its triangles); not finite or not
// positive: 1.
inline constexpr float kLowDetailGroundReach = 0.5f;
int terrainLod(float distance, float reach = 1.0f);
// The share of those distances a view keeps, by how large a metre at a given distance shows
// in it: a cell is as many pixels tall at 48 m in a 360-pixel view as at 96 m in the
// reference view (kReferenceViewPixels tall, a kReferenceViewFov degree field of view), so
// a 3D view drawn at half size takes each coarser level at half the distance for the same
// look. `pixelsTall` the view's height, `focal` its projection's [1][1] (1 / tan(fov / 2)).
// Within kMinGroundViewReach..1: a bigger or narrower view keeps the reference's levels, and
// a small picture (a level button's) keeps the near ground's shape; a view that is empty or
// not finite: 1.
inline constexpr float kReferenceViewPixels = 720.0f;
inline constexpr float kReferenceViewFov = 60.0f;
inline constexpr float kMinGroundViewReach = 0.5f;
float groundViewReach(int pixelsTall, float focal);

// Whether a piece drawn `viewDepth` metres away (its nearest point) takes the far ground's
// cheaper program (shader_source.h LitSurface::FarGround): a terrain map's chunk at level
// kFarGroundLevel or coarser, so the change of look sits where the level already changes, and
// wholly beyond `shadowReach` metres (the sun's map's distance; 0 when no map is drawn), as the
// far program has no shadow. Roads and hand-written grids never do.
inline constexpr int kFarGroundLevel = 2;
bool farGroundPiece(const TerrainChunks& chunks, int piece, float viewDepth, float shadowReach);

// --- Pieces ----------------------------------------------------------------------------------------
// A piece is one chunk at one level: chunk * levels + level. Its triangles are flat-shaded in
// the terrain's frame, normals up; skirt quads have upward normals too, so they light as the
// ground beside them.
int terrainPieceCount(const TerrainChunks& chunks);
int terrainPiece(const TerrainChunks& chunks, int chunk, int level);
std::vector<MeshVertex> terrainPieceVertices(const TerrainChunks& chunks, int piece);
// The same triangles sharing their vertices (one a grid point, one a skirt's foot), in the
// same order and winding, each vertex with the ground's smooth normal there: what the GPU
// draws, a quarter of the memory and of the vertex work.
IndexedGround terrainPieceIndexed(const TerrainChunks& chunks, int piece);

// One flat-shaded ground triangle (a, b, c) appended to `out`, its normal turned up; a triangle
// with no area adds nothing.
void addGroundFace(std::vector<MeshVertex>& out, glm::vec3 a, glm::vec3 b, glm::vec3 c);

}  // namespace platform
