// material_cache.h - the generated materials kept in one file, so later starts read them
// instead of making them again.
//
// File layout (little-endian):
//   bytes 0-3   magic "ORMC"
//   4-7         recipe version (kMaterialRecipeVersion when written)
//   8-11        material count
//   then each material: kind (u8), three zero bytes, side (u32), side*side RGBA colour bytes,
//   side*side RGBA normal bytes (base levels only: the mip chains are rebuilt on reading)
//   last 8      FNV-1a 64 of every byte before them
// A file whose bytes do not add up, whose checksum differs or whose materials are not the
// game's is damaged; one of an older recipe version is merely stale.
#pragma once
#include <string>
#include <vector>

#include "art/material_textures.h"

namespace art {

// Raised whenever a recipe changes what it makes, or the library what it holds (4: the ground
// alone), so caches of the old pictures are remade without a warning.
constexpr uint32_t kMaterialRecipeVersion = 4;

struct MaterialBase {
  MaterialKind kind = MaterialKind::TrackDirt;
  Image colour, normal;
};

// --- Writing ----------------------------------------------------------------------------------
// The file's bytes for `materials` (base levels of the same side each, RGBA).
std::string encodeMaterialCache(const std::vector<MaterialBase>& materials);
// Written to a side file and renamed over `path` (its folder made as needed), so a crash
// mid-write never leaves a half file under the real name. False with `problem` on failure.
bool writeMaterialCache(const std::string& path, const std::vector<MaterialBase>& materials, std::string& problem);

// --- Reading ----------------------------------------------------------------------------------
enum class CacheRead { Read, Missing, Stale, Damaged };
// Parses a cache file's bytes; on Stale or Damaged, `problem` says what is wrong.
CacheRead decodeMaterialCache(const std::string& bytes, std::vector<MaterialBase>& out, std::string& problem);
CacheRead readMaterialCache(const std::string& path, std::vector<MaterialBase>& out, std::string& problem);

}  // namespace art
