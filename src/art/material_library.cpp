// material_library.cpp - generating, caching and sharing the materials.
#include "art/material_library.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "art/material_cache.h"
#include "engine/log.h"

namespace art {
namespace {

// Supplies the ground materials, from the cache file when it holds exactly the expected set and
// otherwise by generating them and rewriting the file. Both routes end in fromBases, which builds
// the mip chains the cache does not store. One library is shared by the process: gMutex guards
// both the path and the pointer, and the library is made lazily by processMaterials() and dropped
// by releaseProcessMaterials().
std::mutex gMutex;
std::string gCachePath;
std::shared_ptr<const MaterialLibrary> gLibrary;

// Whether `bases` hold exactly the library's materials at their sizes.
bool complete(const std::vector<MaterialBase>& bases) {
  if (bases.size() != static_cast<size_t>(kGroundMaterialCount)) return false;
  for (int i = 0; i < kGroundMaterialCount; ++i) {
    const MaterialBase& b = bases[static_cast<size_t>(i)];
    const int side = materialSize(static_cast<MaterialKind>(i));
    // Kind must equal position, so duplicates and reordered lists fail as well as wrong sizes.
    if (static_cast<int>(b.kind) != i || b.colour.width != side || b.normal.width != side) return false;
  }
  return true;
}

std::vector<MaterialBase> generateBases() {
  // Sized before any worker starts and never resized, so each worker can fill its own element
  // without a lock.
  std::vector<MaterialBase> bases(kGroundMaterialCount);
  auto make = [&bases](int i) {
    MaterialBase& b = bases[static_cast<size_t>(i)];
    b.kind = static_cast<MaterialKind>(i);
    generateMaterialBase(b.kind, materialSize(b.kind), b.colour, b.normal);
  };
  const unsigned cores = std::thread::hardware_concurrency();
  // hardware_concurrency() may return 0 when the count is unknown; that also takes the
  // single-threaded path.
  if (cores < 2) {
    for (int i = 0; i < kGroundMaterialCount; ++i) make(i);
    return bases;
  }
  // Each material is independent: one worker a core, taking the next material in turn.
  std::vector<std::thread> workers;
  std::mutex next;
  int taken = 0;
  for (unsigned w = 0; w < std::min<unsigned>(cores, kGroundMaterialCount); ++w)
    workers.emplace_back([&] {
      while (true) {
        int i;
        {
          std::lock_guard<std::mutex> lock(next);
          // Only the taking of an index is locked, so the pictures are made in parallel. Each
          // worker stops on its first index past the end.
          i = taken++;
        }
        if (i >= kGroundMaterialCount) return;
        make(i);
      }
    });
  // The workers hold references to this function's locals, so all must finish before it returns.
  for (std::thread& t : workers) t.join();
  return bases;
}

MaterialLibrary fromBases(std::vector<MaterialBase> bases) {
  MaterialLibrary library;
  // Indexed by kind into an array with room for the ground kinds only. The decoder accepts other
  // kinds too, so cached bases must pass complete() first.
  for (MaterialBase& b : bases)
    library.materials[static_cast<size_t>(b.kind)] = materialFromBase(std::move(b.colour), std::move(b.normal));
  return library;
}

}  // namespace

MaterialLibrary generateMaterialLibrary() { return fromBases(generateBases()); }

MaterialLibrary loadMaterialLibrary(const std::string& cachePath) {
  if (cachePath.empty()) return generateMaterialLibrary();
  std::vector<MaterialBase> bases;
  std::string problem;
  const CacheRead read = readMaterialCache(cachePath, bases, problem);
  if (read == CacheRead::Read && complete(bases)) {
    MaterialLibrary library = fromBases(std::move(bases));
    library.fromCache = true;
    return library;
  }
  std::string notice;
  // Missing and Stale leave the notice empty. A sound file with the wrong set of materials has no
  // `problem` text, hence the fallback wording.
  if (read == CacheRead::Damaged || (read == CacheRead::Read && !complete(bases)))
    notice = "generated-art cache " + cachePath + " is damaged (" +
             (problem.empty() ? std::string("its materials are not the game's") : problem) + "); making the textures again";
  bases = generateBases();
  std::string why;
  // Written before fromBases() moves the pictures out of `bases`. A failed write only adds to the
  // notice; the library is still returned.
  if (!writeMaterialCache(cachePath, bases, why)) {
    if (!notice.empty()) notice += "; ";
    notice += "generated-art cache: " + why + " (the textures are made again on each start)";
  }
  MaterialLibrary library = fromBases(std::move(bases));
  library.notice = notice;
  return library;
}

void setMaterialCachePath(const std::string& path) {
  // The path is read only when a library is made, so a change while one is kept waits until after
  // a release.
  std::lock_guard<std::mutex> lock(gMutex);
  gCachePath = path;
}

std::shared_ptr<const MaterialLibrary> processMaterials() {
  // Held through loading or generating, so simultaneous first callers wait and share one library
  // instead of each making their own.
  std::lock_guard<std::mutex> lock(gMutex);
  if (!gLibrary) {
    gLibrary = std::make_shared<const MaterialLibrary>(loadMaterialLibrary(gCachePath));
    if (!gLibrary->notice.empty()) eng::warn(gLibrary->notice);
  }
  return gLibrary;
}

void releaseProcessMaterials() {
  std::lock_guard<std::mutex> lock(gMutex);
  // Drops only the process's own reference; pictures still held by a caller live until that caller
  // lets go.
  gLibrary.reset();
}

bool processMaterialsKept() {
  std::lock_guard<std::mutex> lock(gMutex);
  return gLibrary != nullptr;
}

std::string materialCacheIn(const std::string& folder) {
  if (folder.empty()) return "generated-art.cache";
  // Both "data" and "data/" give "data/generated-art.cache"; an empty folder gives the bare name,
  // relative to the working directory.
  return folder.back() == '/' ? folder + "generated-art.cache" : folder + "/generated-art.cache";
}

}  // namespace art
