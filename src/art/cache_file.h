// cache_file.h - writing a generated-art cache file whole or not at all.
//
// The caches (materials, level pictures) are remade when they are damaged, but a half-written
// one should never be there to find: the bytes go to "<path>.part" first and are renamed over
// the file only once they are all on disk.
#pragma once
#include <string>

namespace art {

// Writes `bytes` to `path` (its folder made if missing) through a side file; on failure says why
// in `problem`, leaves any earlier file as it was and removes the side file.
bool writeCacheFileWhole(const std::string& path, const std::string& bytes, std::string& problem);

}  // namespace art
