// Where the screenshot key saves: the pictures folder or the data folder, never over a picture
// already there, and a folder that cannot be made is reported, not written around.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/window/screenshot_file.h"

namespace {

namespace fs = std::filesystem;

struct ScopedEnv {
  std::string name;
  std::optional<std::string> old;
  ScopedEnv(const char* n, const char* value) : name(n) {
    if (const char* v = std::getenv(n)) old = v;
    if (value)
      setenv(n, value, 1);
    else
      unsetenv(n);
  }
  ~ScopedEnv() {
    if (old)
      setenv(name.c_str(), old->c_str(), 1);
    else
      unsetenv(name.c_str());
  }
};

TEST(ScreenshotFolder, PicturesFolderWhenAbsoluteElseTheDataFolder) {
  ScopedEnv data("XDG_DATA_HOME", "/data/home");
  {
    ScopedEnv pictures("XDG_PICTURES_DIR", "/home/p/Pictures");
    EXPECT_EQ(platform::screenshotFolder(), "/home/p/Pictures/offroad");
  }
  for (const char* ignored : {"Pictures", "", static_cast<const char*>(nullptr)}) {
    ScopedEnv pictures("XDG_PICTURES_DIR", ignored);
    EXPECT_EQ(platform::screenshotFolder(), "/data/home/offroad") << (ignored ? ignored : "unset");
  }
}

TEST(ScreenshotFolder, NewPathsNeverNameAnExistingPicture) {
  // A folder of this run's own: two test runs at once must not clear each other's.
  const fs::path folder = fs::path(testing::TempDir()) / ("offroad-shots-" + std::to_string(getpid())) / "offroad";
  fs::remove_all(folder.parent_path());
  std::string error;
  const std::time_t now = 1700000000;
  const std::string first = platform::newScreenshotPath(folder.string(), now, error);
  ASSERT_FALSE(first.empty()) << error;
  EXPECT_TRUE(fs::is_directory(folder));  // made on the way
  EXPECT_EQ(fs::path(first).extension(), ".png");
  std::ofstream(first) << "taken";
  const std::string second = platform::newScreenshotPath(folder.string(), now, error);
  EXPECT_NE(second, first);
  EXPECT_NE(second.find("-2.png"), std::string::npos) << second;
  fs::remove_all(folder.parent_path());
}

TEST(ScreenshotFolder, AFolderThatCannotBeMadeIsAnError) {
  const fs::path blocker = fs::path(testing::TempDir()) / ("offroad-shots-blocker-" + std::to_string(getpid()));
  std::ofstream(blocker) << "a file where the folder should go";
  std::string error;
  EXPECT_EQ(platform::newScreenshotPath((blocker / "offroad").string(), 0, error), "");
  EXPECT_NE(error.find("cannot make the folder"), std::string::npos) << error;
  fs::remove(blocker);
}

}  // namespace
