// material_library.h - the procedural materials the game draws with (the ground's, one a
// terrain surface: all the renderer reads), made once per process on first use (the first
// level, not the menu, so the start stays quick).
//
// With a cache file set, a whole cache of the current recipes is read instead of generating;
// a missing or stale one is (re)written after generating. A damaged one (cut short, flipped
// bytes, a wrong checksum) is reported once, naming the file and what is wrong, then the
// materials are generated and the file rewritten: the game never draws from a damaged cache.
// Without a cache file (tests, a run whose progress lives in memory) nothing touches the disk.
#pragma once
#include <array>
#include <memory>
#include <string>

#include "art/material_textures.h"

namespace art {

struct MaterialLibrary {
  std::array<MaterialImages, kGroundMaterialCount> materials;  // by MaterialKind, the ground's
  bool fromCache = false;
  std::string notice;  // what was wrong with the cache, if anything; "" otherwise
};

// --- Making ----------------------------------------------------------------------------------------
// Generates the ground materials (in parallel where there are cores; the same pictures either
// way). The object recipes are not made: nothing draws with them.
MaterialLibrary generateMaterialLibrary();
// Reads `cachePath` when it is whole, else generates and (re)writes it; "" generates only.
// A damaged or unwritable cache is described in `notice` (and in the result's notice).
MaterialLibrary loadMaterialLibrary(const std::string& cachePath);

// --- The process's library ----------------------------------------------------------------------
// Where the process's cache lives ("" for none, the default). Takes effect only before the
// first processMaterials().
void setMaterialCachePath(const std::string& path);
// The library, made on the first call after none was kept (warning once about a damaged
// cache). Thread-safe; the holder keeps its pictures alive.
std::shared_ptr<const MaterialLibrary> processMaterials();
// Lets the process's library go once what was made from it is on the GPU: megabytes of pictures
// the process need not keep. A later processMaterials() reads the cache (or generates) again.
void releaseProcessMaterials();
bool processMaterialsKept();

// `<folder>/generated-art.cache`: the cache's name in a data folder.
std::string materialCacheIn(const std::string& folder);

}  // namespace art
