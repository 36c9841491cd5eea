// screenshot_file.cpp - the pictures folder and fresh file names in it.
#include "platform/window/screenshot_file.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/files/file_locations.h"

namespace platform {

// Returns a path and touches no disk: newScreenshotPath makes the folder when a picture is taken.
// An unset or empty variable falls through to playerFolder().
std::string screenshotFolder() {
  const char* pictures = std::getenv("XDG_PICTURES_DIR");
  // As with the other XDG folders, a relative value is ignored.
  if (pictures && pictures[0] == '/') return (std::filesystem::path(pictures) / "offroad").string();
  return playerFolder();
}

std::string newScreenshotPath(const std::string& folder, std::time_t now, std::string& error) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec || !std::filesystem::is_directory(folder, ec)) {
    error = "cannot make the folder " + folder + (ec ? ": " + ec.message() : "");
    return "";
  }
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "offroad-%Y%m%d-%H%M%S", &local);
  const std::filesystem::path base = std::filesystem::path(folder) / stamp;
  // The first free name wins: STAMP.png, then STAMP-2.png and so on to STAMP-999.png, after which
  // the call fails.
  for (int n = 1; n < 1000; ++n) {
    std::filesystem::path p = base;
    // += extends the file name itself, where / would start a new path component.
    p += n == 1 ? std::string(".png") : "-" + std::to_string(n) + ".png";
    if (!std::filesystem::exists(p, ec)) return p.string();
  }
  error = "too many pictures of the same second in " + folder;
  return "";
}

}  // namespace platform
