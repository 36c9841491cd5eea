// material_textures.h - the game's procedural materials: a colour texture and a normal map
// each, both tiling, both with their mip chain.
//
// Ground materials (track dirt to water) carry their own colour, close to the flat colour the
// ground has without textures; object materials (bark to rubber) are light and nearly grey,
// for the object's own colour to tint. The colour texture's alpha is the material's height
// (0..1), with which the terrain blends one ground into the next: stones of a track stand out
// of the grass around them before the grass takes over.
#pragma once
#include <cstdint>
#include <vector>

#include "art/image.h"

namespace art {

enum class MaterialKind : uint8_t {
  TrackDirt, Grass, Mud, Sand, Rock, Water, Snow,  // in world::Surface order
  Bark, Leaves, PaintedMetal, Rubber
};
constexpr int kMaterialKindCount = 11;
constexpr int kGroundMaterialCount = 7;  // the first seven, one per terrain surface
const char* materialName(MaterialKind kind);

struct MaterialImages {
  std::vector<Image> colour;  // RGBA mip chain: sRGB colour, alpha the height
  std::vector<Image> normal;  // RGBA mip chain: tangent-space normals (image.h)
};

// --- Generating -------------------------------------------------------------------------------
// The base level (size x size; size a power of two from 8 up) of each picture, from fixed seeds:
// the same for the same size on every run and machine.
void generateMaterialBase(MaterialKind kind, int size, Image& colour, Image& normal);
// The base levels and their mip chains.
MaterialImages generateMaterial(MaterialKind kind, int size);
// Mip chains for base levels made earlier (or read from a cache).
MaterialImages materialFromBase(Image colour, Image normal);

// The side of each material's base level the game uses.
int materialSize(MaterialKind kind);

}  // namespace art
