// Where the game finds its files: the default locator, an installed one, and the paths the
// rest of the game takes from it (scenes, settings, fonts, the store, screenshots).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "game/game_settings.h"
#include "platform/files/file_locations.h"
#include "platform/store/sqlite/open_store.h"
#include "platform/window/screenshot_file.h"

namespace fs = std::filesystem;

namespace {

class FixedLocator : public platform::FileLocator {
 public:
  std::string gameFolder() const override { return "/game"; }
  std::string playerFolder() const override { return "/player/me"; }
};

TEST(FileLocations, ByDefaultTheGameFolderIsTheProgramsOwn) {
  platform::installFileLocator(nullptr);
  const fs::path exe = fs::read_symlink("/proc/self/exe");
  EXPECT_EQ(platform::programFolder(), exe.parent_path().string());
  EXPECT_EQ(platform::gameFolder(), exe.parent_path().string());
  // The build puts the game's scenes and settings beside its programs.
  EXPECT_TRUE(fs::is_regular_file(fs::path(platform::scenesFolder()) / "MainMenu.json")) << platform::scenesFolder();
  EXPECT_TRUE(fs::is_regular_file(platform::gameSettingsFile())) << platform::gameSettingsFile();
}

TEST(FileLocations, AnInstalledLocatorNamesEveryFileUntilTakenAway) {
  FixedLocator fixed;
  platform::installFileLocator(&fixed);
  const char* pictures = std::getenv("XDG_PICTURES_DIR");
  const std::string oldPictures = pictures ? pictures : "";
  unsetenv("XDG_PICTURES_DIR");
  EXPECT_EQ(platform::scenesFolder(), "/game/scenes");
  EXPECT_EQ(platform::gameSettingsFile(), "/game/settings/game.json");
  EXPECT_EQ(frame::defaultGameSettingsPath(), "/game/settings/game.json");
  EXPECT_EQ(platform::fontsFolder(), "/game/fonts");
  EXPECT_EQ(platform::defaultStorePath(), "/player/me/prefs.db");
  EXPECT_EQ(platform::screenshotFolder(), "/player/me");
  EXPECT_TRUE(platform::fileLocator().playerFilesKept());
  platform::installFileLocator(nullptr);
  if (pictures) setenv("XDG_PICTURES_DIR", oldPictures.c_str(), 1);
  EXPECT_NE(platform::scenesFolder(), "/game/scenes");
}

}  // namespace
