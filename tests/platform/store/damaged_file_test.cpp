// Store files that cannot serve as a store. A damaged one is kept aside under a new name and a
// fresh store starts; one we merely cannot get at is left alone and progress stays in memory.
#include <random>

#include "platform/store/memory_store.h"
#include "platform/store/sqlite/open_store.h"
#include "platform/store/sqlite/sqlite_store.h"
#include "support/store_test_support.h"

namespace {

using storetest::RawDb;
using storetest::readBytes;
using storetest::TempDir;
using storetest::writeBytes;
namespace fs = std::filesystem;

// Puts something unusable at the store's path and checks what openStore makes of it. The
// parameterised test writes one kind of damage, opens the path, then looks for the kept bytes, the
// message and a working new store; the other tests damage one path repeatedly, put a directory
// there, or hold the file locked. The type of the returned store tells the outcomes apart: a
// MemoryStore means the path was left alone. Original bytes have to be read before openStore runs,
// because afterwards the path holds the fresh store.
std::string randomBytes(size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  std::string out(n, '\0');
  for (auto& c : out) c = static_cast<char>(rng() & 0xff);
  return out;
}

// The store is closed when this returns, so callers can cut or alter the file without an open
// connection on it.
void makeStoreWithKeys(const std::string& path, int count) {
  std::string notice;
  auto store = platform::SqliteStore::open(path, &notice);
  for (int i = 0; i < count; ++i) store->SetString("UnlockedTruck" + std::to_string(i), std::string(100, 'x'));
}

// Returns bare file names, not paths, and includes -wal and -shm files kept beside a copy, since
// they share the prefix. Sorted because directory iteration has no fixed order.
std::vector<std::string> damagedCopies(const std::string& dir) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    if (name.rfind("prefs.db.damaged-", 0) == 0) out.push_back(name);
  }
  std::sort(out.begin(), out.end());
  return out;
}

// `make` must leave the damaged file at the given path with its own connections closed. `name`
// becomes part of the test's name, so it has to be unique and made of letters and digits.
struct DamageCase {
  const char* name;
  std::function<void(const std::string& path)> make;
  bool withWal;  // a -wal file is left beside it
};

const DamageCase kDamageCases[] = {
    {"Garbage", [](const std::string& p) { writeBytes(p, randomBytes(16384, 1)); }, false},
    {"GarbageAfterAnSqliteHeader",
     [](const std::string& p) { writeBytes(p, std::string("SQLite format 3\0", 16) + randomBytes(8192, 2)); }, false},
    {"Truncated",
     [](const std::string& p) {
       // The values alone come to 2,000 x 100 = 200,000 bytes, so halving the file drops whole
       // pages while its header stays intact.
       makeStoreWithKeys(p, 2000);
       fs::resize_file(p, fs::file_size(p) / 2);
     },
     false},
    {"TextFile", [](const std::string& p) { writeBytes(p, "Coins=500\nSelectedIndex=2\n"); }, false},
    {"AnotherProgramsDatabase",
     [](const std::string& p) {
       // This is a sound SQLite file, so only its contents show that it is not a store.
       RawDb db(p, true);
       db.exec("CREATE TABLE scores(name TEXT, points INTEGER); INSERT INTO scores VALUES ('a', 1);");
     },
     false},
    {"UnknownLayoutVersion",
     [](const std::string& p) {
       makeStoreWithKeys(p, 3);
       // The temporary connection closes at the end of this statement. A fresh store has version
       // 1, as the test below checks, so 7 is a layout the store does not know.
       RawDb(p).exec("PRAGMA user_version = 7");
     },
     false},
    {"PrefsTableOfAnotherShape",
     [](const std::string& p) {
       // The version matches a real store's here, so the wrong columns are what must give the file
       // away.
       RawDb db(p, true);
       db.exec("CREATE TABLE prefs(a, b); PRAGMA user_version = 1;");
     },
     false},
    {"GarbageWithItsWal",
     [](const std::string& p) {
       writeBytes(p, randomBytes(8192, 3));
       writeBytes(p + "-wal", randomBytes(4096, 4));
     },
     true},
};

// GoogleTest finds this by argument lookup and prints the case's name in failures instead of the
// raw bytes of the struct.
void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

class DamagedStoreFile : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamagedStoreFile, IsKeptAsideAndAFreshStoreStarts) {
  TempDir dir;
  const std::string path = dir.file("prefs.db");
  GetParam().make(path);
  const std::string original = readBytes(path);
  const std::string originalWal = GetParam().withWal ? readBytes(path + "-wal") : "";

  std::string notice;
  ::testing::internal::CaptureStderr();
  auto store = platform::openStore(path, &notice);
  const std::string err = ::testing::internal::GetCapturedStderr();

  ASSERT_NE(store, nullptr);
  // openStore can also answer with a memory store, so a non-null result alone would not prove that
  // a file store was started.
  EXPECT_EQ(dynamic_cast<platform::MemoryStore*>(store.get()), nullptr) << "expected a file store, got memory";
  EXPECT_TRUE(store->keys().empty());

  // The original bytes are kept, under one new name.
  std::vector<std::string> copies = damagedCopies(dir.path());
  // A kept -wal or -shm belongs to its database copy, so it is dropped here to count one damaged
  // file once.
  std::erase_if(copies, [](const std::string& n) { return n.ends_with("-wal") || n.ends_with("-shm"); });
  ASSERT_EQ(copies.size(), 1u);
  const std::string keptAs = dir.file(copies[0]);
  // (compared as a flag: the bytes themselves would only flood the log)
  EXPECT_TRUE(readBytes(keptAs) == original) << "kept copy differs from the damaged file";
  // SQLite finds a log by the database's name plus -wal, so the kept pair must share the new name
  // to still belong together.
  if (GetParam().withWal) {
    EXPECT_TRUE(readBytes(keptAs + "-wal") == originalWal) << "kept -wal differs from the damaged file's";
  }

  // The message names the file and where it went, on standard error and in the notice.
  EXPECT_NE(notice.find(path), std::string::npos) << notice;
  EXPECT_NE(notice.find("kept as " + keptAs), std::string::npos) << notice;
  EXPECT_NE(notice.find("fresh store"), std::string::npos) << notice;
  EXPECT_NE(err.find(notice), std::string::npos) << err;

  // The fresh store is a working file store.
  store->SetInt("Coins", 420);
  // Closed before reopening, so the 420 read below has to come from the file. The empty notice
  // then shows that the second start found nothing to complain about.
  store.reset();
  std::string again;
  auto reopened = platform::openStore(path, &again);
  EXPECT_EQ(again, "");
  EXPECT_EQ(reopened->GetInt("Coins"), 420);
  // Released first so that the raw connection is the only one on the file while it is checked.
  reopened.reset();
  RawDb db(path);
  EXPECT_EQ(db.one("PRAGMA integrity_check"), "ok");
  EXPECT_EQ(db.one("PRAGMA user_version"), "1");
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedStoreFile, ::testing::ValuesIn(kDamageCases),
                         [](const ::testing::TestParamInfo<DamageCase>& tested) { return std::string(tested.param.name); });

// Each pass overwrites the fresh store left by the pass before with new damage at the same path.
// Three passes must therefore leave three copies with distinct names.
TEST(DamagedStoreFileNames, AnOlderKeptCopyIsNeverOverwritten) {
  TempDir dir;
  const std::string path = dir.file("prefs.db");
  const std::vector<std::string> contents = {"first damaged file", "second damaged file", "third damaged file"};
  for (const auto& c : contents) {
    writeBytes(path, c);
    std::string notice;
    ::testing::internal::CaptureStderr();
    auto store = platform::openStore(path, &notice);
    ::testing::internal::GetCapturedStderr();
    ASSERT_FALSE(notice.empty());
  }
  const std::vector<std::string> copies = damagedCopies(dir.path());
  ASSERT_EQ(copies.size(), contents.size());
  std::vector<std::string> kept;
  for (const auto& name : copies) kept.push_back(readBytes(dir.file(name)));
  // The order of the copies' names need not follow the order of damage, so the contents are sorted
  // and compared as a set. The expected texts are already in alphabetical order.
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(kept, (std::vector<std::string>{"first damaged file", "second damaged file", "third damaged file"}));
}

// A path that is not a file at all: nothing is moved, and the run keeps progress in memory.
TEST(UnusableStoreFile, ADirectoryIsLeftAloneAndProgressStaysInMemory) {
  TempDir dir;
  const std::string path = dir.file("prefs.db");
  fs::create_directory(path);
  // A file inside lets the test notice if the directory was emptied or replaced, not just renamed.
  writeBytes(path + "/inside", "keep me");
  std::string notice;
  ::testing::internal::CaptureStderr();
  auto store = platform::openStore(path, &notice);
  const std::string err = ::testing::internal::GetCapturedStderr();
  ASSERT_NE(dynamic_cast<platform::MemoryStore*>(store.get()), nullptr);
  EXPECT_NE(notice.find(path), std::string::npos) << notice;
  EXPECT_NE(notice.find("in memory only"), std::string::npos) << notice;
  EXPECT_NE(err.find(notice), std::string::npos) << err;
  EXPECT_TRUE(damagedCopies(dir.path()).empty());
  EXPECT_EQ(readBytes(path + "/inside"), "keep me");
  // The fallback store must still take and return values during the run.
  store->SetInt("Coins", 3);
  EXPECT_EQ(store->GetInt("Coins"), 3);
}

// Another program holding the file locked is no damage: the file and its progress stay.
TEST(UnusableStoreFile, AFileLockedByAnotherProgramIsNotMoved) {
  TempDir dir;
  const std::string path = dir.file("prefs.db");
  { platform::SqliteStore::open(path, nullptr)->SetInt("Coins", 777); }
  {
    RawDb locker(path);
    // WHERE 0 matches no row, so the update changes no data. The exclusive locking mode matters if
    // the database uses a WAL, where BEGIN EXCLUSIVE alone would still let readers in.
    locker.exec("PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; UPDATE prefs SET value = value WHERE 0;");
    std::string notice;
    ::testing::internal::CaptureStderr();
    auto store = platform::openStore(path, &notice);
    ::testing::internal::GetCapturedStderr();
    EXPECT_NE(dynamic_cast<platform::MemoryStore*>(store.get()), nullptr);
    EXPECT_NE(notice.find("in memory only"), std::string::npos) << notice;
    EXPECT_TRUE(damagedCopies(dir.path()).empty());
    // In exclusive locking mode a commit does not give up the file lock; that happens when
    // `locker` closes at the end of this block, before the path is opened again.
    locker.exec("COMMIT");
  }
  auto store = platform::openStore(path, nullptr);
  EXPECT_EQ(store->GetInt("Coins"), 777);
}

}  // namespace
