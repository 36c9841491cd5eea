// Backend choice and the default location of the store.
#include <cstdlib>
#include <optional>

#include "platform/store/memory_store.h"
#include "platform/store/sqlite/open_store.h"
#include "support/store_test_support.h"

namespace {

using storetest::TempDir;

// Sets or clears an environment variable for one scope.
class ScopedEnv {
 public:
  // A null `value` clears the variable. The old value is copied before the change, because setenv
  // and unsetenv may invalidate the pointer getenv returned.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  // An empty `old_` means the variable was not set, which is restored by unsetting it; one that
  // was set to "" gets "" back.
  ~ScopedEnv() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  // Only the pointer is kept, so the name must outlive this object; the tests pass literals.
  const char* name_;
  std::optional<std::string> old_;
};

TEST(DefaultStorePath, FollowsTheUsersDataFolder) {
  struct Case {
    const char* xdg;
    const char* home;
    const char* expected;
  };
  const Case cases[] = {
      {"/data/me", "/home/me", "/data/me/offroad/prefs.db"},
      {nullptr, "/home/me", "/home/me/.local/share/offroad/prefs.db"},
      {"", "/home/me", "/home/me/.local/share/offroad/prefs.db"},
      {"relative/dir", "/home/me", "/home/me/.local/share/offroad/prefs.db"},  // ignored, as the XDG rules say
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
    ScopedEnv home("HOME", c.home);
    EXPECT_EQ(platform::defaultStorePath(), c.expected);
  }
}

TEST(OpenStore, MemoryPathGivesAStoreThatWritesNoFile) {
  TempDir dir;
  // Working from the empty folder means that a file literally called ":memory:" would show up in
  // the last check. The old directory is restored before the ASSERT, which can leave the test
  // early.
  const auto before = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  // Starts non-empty to show that a successful open clears it.
  std::string notice = "stale";
  auto store = platform::openStore(":memory:", &notice);
  std::filesystem::current_path(before);
  ASSERT_NE(dynamic_cast<platform::MemoryStore*>(store.get()), nullptr);
  EXPECT_EQ(notice, "");
  store->SetInt("Coins", 1);
  EXPECT_EQ(store->GetInt("Coins"), 1);
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST(OpenStore, FilePathGivesAPersistentStore) {
  TempDir dir;
  // The offroad folder does not exist yet, so opening has to create it.
  const std::string path = dir.file("offroad/prefs.db");
  std::string notice;
  platform::openStore(path, &notice)->SetInt("SelectedLevel", 3);
  EXPECT_EQ(notice, "");
  EXPECT_EQ(platform::openStore(path, &notice)->GetInt("SelectedLevel"), 3);
}

}  // namespace
