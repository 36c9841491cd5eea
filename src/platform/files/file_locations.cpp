// file_locations.cpp - the installed locator, its default, and the game's files in its folders.
#include "platform/files/file_locations.h"

#include <filesystem>
#include <system_error>

#include "platform/files/data_folder.h"

namespace platform {
namespace {

// Answers where the game's files are by asking one locator: the installed one or, while that
// pointer is null, a default built on programFolder() and dataFolder(). The folder functions look
// the locator up on each call, so installing another takes effect at once. Paths handed out
// earlier do not change.
class DefaultLocator final : public FileLocator {
 public:
  std::string gameFolder() const override { return programFolder(); }
  std::string playerFolder() const override { return dataFolder(); }
};

DefaultLocator& defaultLocator() {
  static DefaultLocator locator;
  return locator;
}

// Returns a reference to the pointer itself, so installFileLocator can assign through it. Being a
// local static, it is ready whenever it is first used.
FileLocator*& installed() {
  static FileLocator* locator = nullptr;
  return locator;
}

std::string in(const std::string& folder, const char* name) { return (std::filesystem::path(folder) / name).string(); }

}  // namespace

void installFileLocator(FileLocator* locator) { installed() = locator; }

FileLocator& fileLocator() { return installed() ? *installed() : defaultLocator(); }

std::string gameFolder() { return fileLocator().gameFolder(); }
std::string playerFolder() { return fileLocator().playerFolder(); }
std::string scenesFolder() { return in(gameFolder(), "scenes"); }
std::string gameSettingsFile() { return in(in(gameFolder(), "settings"), "game.json"); }
std::string fontsFolder() { return in(gameFolder(), "fonts"); }

std::string programFolder() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec || exe.empty() || !exe.has_parent_path()) {
    // This call resets ec, so the test below concerns only the current folder, not the failed
    // link.
    const std::filesystem::path here = std::filesystem::current_path(ec);
    return ec ? std::string(".") : here.string();
  }
  return exe.parent_path().string();
}

}  // namespace platform
