// cache_file.cpp - writing a generated-art cache file through a side file and a rename.
#include "art/cache_file.h"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace art {

bool writeCacheFileWhole(const std::string& path, const std::string& bytes, std::string& problem) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path target(path);
  if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
  const std::string side = path + ".part";
  {
    std::ofstream out(side, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Flushing before the test brings out write errors that would otherwise stay hidden in the
    // stream's buffer.
    out.flush();
    if (!out) {
      problem = "cannot write " + side;
      out.close();
      fs::remove(side, ec);
      return false;
    }
  }
  // The stream's block has closed the side file by now, so the rename moves a finished file.
  fs::rename(side, target, ec);
  if (ec) {
    // The message is put together before the removal, which reuses `ec` and would overwrite the
    // reason.
    problem = "cannot rename " + side + " to " + path + ": " + ec.message();
    fs::remove(side, ec);
    return false;
  }
  return true;
}

}  // namespace art
