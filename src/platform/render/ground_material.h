// ground_material.h - what the terrain's material is made of: the ground materials of the art
// library as two texture arrays (colour with height in alpha, and normals; one layer a
// world::Surface), and per terrain map a splat of surface weights, one texel a grid point.
//
// The shader (shader_source.h) maps the arrays on world positions (by the face's dominant
// axis, so cliffs are not smeared) and blends the two strongest surfaces of the splat by
// their heights. Everything here is CPU-side; the backend uploads it on first use.
#pragma once
#include <memory>

#include "art/material_textures.h"
#include "platform/render/render_types.h"
#include "world/terrain_map.h"

namespace platform {

struct GroundTextures {
  std::shared_ptr<TextureArray> colour;  // RGBA: sRGB colour, alpha the height
  std::shared_ptr<TextureArray> normal;  // RGBA: tangent-space normals
  float tilesPerMetre[world::kSurfaceCount] = {};  // how often each surface's picture repeats
  float shine[world::kSurfaceCount] = {};          // specular strength when dry (water is glossy)
};

// Per-surface weights of one terrain map: weights[0] holds surfaces 0-3 in RGBA, weights[1]
// surfaces 4-6 in RGB. Texel (c, r) is grid point (c, r), so texture coordinates are
// (local position + half a cell) / size.
// `pairs` is the same map read a cell at a time, for the low detail shader (one unfiltered tap
// instead of two filtered ones and a sort of seven weights): texel (c, r) is the cell from grid
// point (c, r) to (c + 1, r + 1), R its commonest surface of the four corners, G the next
// (R again if there is none), B and A which corners hold each (bit 0 (c, r), 1 (c + 1, r),
// 2 (c, r + 1), 3 (c + 1, r + 1)); the shader weighs the bits bilinearly, as the weights
// blend. Ties go to the lower surface; a third surface in one cell counts for neither. The
// last row and column, past the map, repeat the corners they have.
struct SurfaceSplat {
  std::shared_ptr<Texture> weights[2];
  std::shared_ptr<Texture> pairs;
  float width = 0, depth = 0;  // metres: columns * cell size, rows * cell size
  float cellSize = 1;
};

// --- Making ----------------------------------------------------------------------------------------
// The process's ground textures, from art::processMaterials() on the first call (which makes
// or reads the materials: the first level's first frame, not the menu's).
std::shared_ptr<GroundTextures> groundTextures();
// Builds them from a library (tests).
std::shared_ptr<GroundTextures> groundTexturesFrom(const art::MaterialImages* materials, int count);
// The splat of `map`, made once per map and kept while the map lives; each of its textures'
// pixels are made (by its refill) when it is first uploaded, and given up once it is.
std::shared_ptr<SurfaceSplat> surfaceSplat(const std::shared_ptr<const world::TerrainMap>& map);
// The same splat with every texture's pixels made.
SurfaceSplat makeSurfaceSplat(const world::TerrainMap& map);
// A splat of one surface everywhere (a shape laid on the ground in that ground's material),
// made once per surface; nullptr for a surface out of range.
std::shared_ptr<SurfaceSplat> uniformSurfaceSplat(int surface);

}  // namespace platform
