// The SQLite store's file: writes reach it before the call returns, its layout, tampered rows,
// background checkpoints and the missing folder.
#include <chrono>
#include <thread>

#include "platform/store/sqlite/sqlite_store.h"
#include "support/store_test_support.h"

namespace {

using storetest::RawDb;
using storetest::TempDir;
using storetest::WarningCapture;

std::unique_ptr<PrefStore> openAt(const std::string& path) {
  std::string notice;
  auto store = platform::SqliteStore::open(path, &notice);
  EXPECT_EQ(notice, "");
  return store;
}

TEST(SqliteStoreFile, EachWriteIsInTheFileWhenTheCallReturns) {
  TempDir dir;
  auto store = openAt(dir.file("prefs.db"));
  ASSERT_NE(store, nullptr);
  RawDb other(dir.file("prefs.db"));  // a second connection, as a fresh process would see it
  store->SetInt("Coins", 420);
  EXPECT_EQ(other.entry("Coins"), "0|420");
  store->SetFloat("musicVol", 0.25f);
  EXPECT_EQ(other.entry("musicVol"), "1|0.25");
  store->SetString("Weather", "Night");
  EXPECT_EQ(other.entry("Weather"), "2|Night");
  store->SetInt("Weather", 3);
  EXPECT_EQ(other.entry("Weather"), "0|3");
  EXPECT_EQ(other.one("SELECT count(*) FROM prefs"), "3");
}

TEST(SqliteStoreFile, LayoutIsVersionedWalWithOneTable) {
  TempDir dir;
  { openAt(dir.file("prefs.db"))->SetInt("One", 1); }
  RawDb db(dir.file("prefs.db"));
  EXPECT_EQ(db.one("PRAGMA user_version"), "1");
  EXPECT_EQ(db.one("PRAGMA journal_mode"), "wal");
  EXPECT_EQ(db.rows("SELECT name FROM sqlite_master WHERE type = 'table'"), std::vector<std::string>{"prefs"});
  EXPECT_EQ(db.one("PRAGMA integrity_check"), "ok");
}

TEST(SqliteStoreFile, MissingFoldersAreCreated) {
  TempDir dir;
  const std::string path = dir.file("a/b/c/prefs.db");
  {
    auto store = openAt(path);
    ASSERT_NE(store, nullptr);
    store->SetInt("Coins", 9);
  }
  EXPECT_EQ(openAt(path)->GetInt("Coins"), 9);
}

TEST(SqliteStoreFile, ClosingLeavesEverythingInTheDatabaseFile) {
  TempDir dir;
  const std::string path = dir.file("prefs.db");
  {
    auto store = openAt(path);
    for (int i = 0; i < 300; ++i) store->SetInt("UnlockedTruck" + std::to_string(i), 1);
  }
  EXPECT_FALSE(std::filesystem::exists(path + "-wal"));
  RawDb db(path);
  EXPECT_EQ(db.one("SELECT count(*) FROM prefs"), "300");
}

// While the store stays open, the background thread moves writes from the WAL into the database
// file itself, which is what keeps them through a power loss. A copy of the database file
// without its WAL shows what has been moved.
TEST(SqliteStoreFile, BackgroundCheckpointMovesWritesIntoTheDatabaseFile) {
  TempDir dir;
  const std::string path = dir.file("prefs.db");
  auto store = openAt(path);
  store->SetInt("Coins", 1234);
  const std::string copy = dir.file("copy.db");
  std::optional<std::string> seen;
  for (int tries = 0; tries < 100 && seen != "1234"; ++tries) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    for (const char* side : {"", "-wal", "-shm"}) std::filesystem::remove(copy + side);
    std::filesystem::copy_file(path, copy);
    RawDb db(copy);
    seen = db.tryOne("SELECT value FROM prefs WHERE key = 'Coins'");
  }
  EXPECT_EQ(seen, "1234");
  EXPECT_EQ(store->GetInt("Coins"), 1234);
}

// Another program holding the write lock past the wait: the game keeps the value for this run
// and hears of it once, not on every following write; the next write that gets through stores.
TEST(SqliteStoreFile, AWriteThatCannotReachTheFileWarnsOnceAndKeepsTheValue) {
  TempDir dir;
  const std::string path = dir.file("prefs.db");
  auto store = openAt(path);
  store->SetInt("Coins", 100);
  WarningCapture warnings;
  {
    RawDb locker(path);
    locker.exec("BEGIN IMMEDIATE");
    store->SetInt("Coins", 520);
    store->SetInt("SelectedIndex", 2);
    locker.exec("COMMIT");
  }
  EXPECT_EQ(store->GetInt("Coins"), 520);
  EXPECT_EQ(store->GetInt("SelectedIndex"), 2);
  ASSERT_EQ(warnings.lines().size(), 1u) << warnings.all();
  EXPECT_NE(warnings.lines()[0].find("could not save key \"Coins\""), std::string::npos) << warnings.all();
  EXPECT_EQ(RawDb(path).entry("Coins"), "0|100");
  store->SetInt("Coins", 940);
  EXPECT_EQ(RawDb(path).entry("Coins"), "0|940");
}

// Rows a program other than the game put there: each unreadable one reads as absent with a
// warning naming its key; the good rows load, and nothing is deleted from the file.
TEST(SqliteStoreFile, TamperedRowsReadAsAbsentWithAWarning) {
  TempDir dir;
  const std::string path = dir.file("prefs.db");
  {
    auto store = openAt(path);
    store->SetInt("Coins", 500);
    store->SetFloat("musicVol", 0.5f);
  }
  {
    RawDb db(path);
    db.exec(
        "INSERT INTO prefs VALUES ('SelectedIndex', 0, 'two');"
        "INSERT INTO prefs VALUES ('SelectedLevel', 0, 9999999999);"
        "INSERT INTO prefs VALUES ('UnlockedLevels', 7, 3);"
        "INSERT INTO prefs VALUES ('Steering', 1, x'00ff');"
        "INSERT INTO prefs VALUES ('TochScreen', 1, 2);");  // an integer where a float belongs: still a number
  }
  WarningCapture warnings;
  auto store = openAt(path);
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->GetInt("Coins"), 500);
  EXPECT_EQ(store->GetFloat("musicVol"), 0.5f);
  EXPECT_EQ(store->GetFloat("TochScreen"), 2.0f);
  for (const char* key : {"SelectedIndex", "SelectedLevel", "UnlockedLevels", "Steering"}) {
    SCOPED_TRACE(key);
    EXPECT_EQ(store->lookup(key), std::nullopt);
    EXPECT_NE(warnings.all().find(std::string("\"") + key + "\""), std::string::npos) << warnings.all();
  }
  EXPECT_EQ(warnings.lines().size(), 4u) << warnings.all();
  store.reset();
  RawDb db(path);
  EXPECT_EQ(db.one("SELECT count(*) FROM prefs"), "7");
}

}  // namespace
