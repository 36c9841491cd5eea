// Fuzzes the store's readers over tampered files: the input describes rows of the prefs table
// (any key, any kind number, any SQLite value type), written into a store file with SQLite
// directly; the store then opens it and every clamped reader reads every key.
#include <fuzzer/FuzzedDataProvider.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/log.h"
#include "game/progress_keys.h"
#include "platform/store/sqlite/open_store.h"

namespace {

// Names that rows built by `writeRows` often carry, so game keys meet odd kinds and values far
// more often than random strings alone would allow.
const char* const kGameKeys[] = {"Coins", "SelectedIndex", "UnlockedTruck1", "SelectedLevel", "UnlockedLevels",
                                 "UnlockedLevels2", "Mode", "Weather", "musicVol", "sfxVol", "control type"};

// Built once and kept for the life of the process; the process id in the name keeps harnesses
// running side by side off each other's file. `/dev/shm` is memory-backed on Linux, which suits a
// file remade for every input.
std::string storePath() {
  static const std::string path = [] {
    std::error_code ec;
    const std::filesystem::path shm("/dev/shm");
    const auto dir = std::filesystem::is_directory(shm, ec) ? shm : std::filesystem::temp_directory_path();
    return (dir / ("offroad-fuzz-store-" + std::to_string(getpid()) + ".db")).string();
  }();
  return path;
}

// The empty suffix removes the database itself. The side files must go too, since SQLite could
// apply a leftover journal or write-ahead log to the next database made at the same path. Files
// that do not exist are passed over.
void removeStore(const std::string& path) {
  for (const char* side : {"", "-wal", "-shm", "-journal"}) std::remove((path + side).c_str());
}

void writeRows(const std::string& path, FuzzedDataProvider& in) {
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  // The page size has to be set before the first table is created, as it is fixed from then on.
  sqlite3_exec(db,
               "PRAGMA page_size=1024; CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) "
               "WITHOUT ROWID; PRAGMA user_version=1;",
               nullptr, nullptr, nullptr);
  sqlite3_stmt* insert = nullptr;
  // With OR REPLACE a repeated key overwrites its earlier row instead of failing on the primary
  // key.
  sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs(key, kind, value) VALUES(?1, ?2, ?3)", -1, &insert, nullptr);
  // At most 16 rows. A row begun on the last bytes still completes, because an exhausted provider
  // gives the lowest value of a range.
  for (int row = 0; row < 16 && in.remaining_bytes() > 0; ++row) {
    const std::string key = in.ConsumeBool() ? kGameKeys[in.ConsumeIntegralInRange<size_t>(0, std::size(kGameKeys) - 1)]
                                             : in.ConsumeRandomLengthString(24);
    // SQLITE_TRANSIENT makes SQLite copy the bytes; the text and blob strings below are gone
    // before the step runs.
    sqlite3_bind_text(insert, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    // One branch stays within kinds 0 to 2, the other draws from the full 64-bit range.
    if (in.ConsumeBool()) {
      sqlite3_bind_int(insert, 2, in.ConsumeIntegralInRange<int>(0, 2));
    } else {
      sqlite3_bind_int64(insert, 2, in.ConsumeIntegral<int64_t>());
    }
    switch (in.ConsumeIntegralInRange<int>(0, 4)) {
      case 0: sqlite3_bind_int64(insert, 3, in.ConsumeIntegral<int64_t>()); break;
      case 1: sqlite3_bind_double(insert, 3, in.ConsumeFloatingPoint<double>()); break;
      case 2: {
        const std::string text = in.ConsumeRandomLengthString(32);
        sqlite3_bind_text(insert, 3, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        break;
      }
      case 3: {
        const std::string blob = in.ConsumeRandomLengthString(32);
        sqlite3_bind_blob(insert, 3, blob.data(), static_cast<int>(blob.size()), SQLITE_TRANSIENT);
        break;
      }
      default: sqlite3_bind_null(insert, 3); break;
    }
    sqlite3_step(insert);
    // Reset readies the statement for another row but keeps its bindings, so every pass binds all
    // three parameters again, null included.
    sqlite3_reset(insert);
  }
  // Finalized first, because `sqlite3_close` refuses to close a connection that still has
  // statements.
  sqlite3_finalize(insert);
  sqlite3_close(db);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  eng::setWarningsQuiet(true);
  FuzzedDataProvider in(data, size);
  const std::string path = storePath();
  removeStore(path);
  writeRows(path, in);
  {
    std::string notice;
    auto store = platform::openStore(path, &notice);
    for (const std::string& key : store->keys()) {
      frame::readIndexClamped(*store, key, 5);
      frame::readNonNegative(*store, key);
      frame::readClamped(*store, key, 1, 2);
      frame::readClampedFloat(*store, key, 0.0f, 1.0f);
      frame::readVolume(*store, key);
      frame::readVolume(*store, key, 0.0f);
    }
    frame::forgetReportedValues();
  }
  // The block above has ended, so `store` is destroyed before its files are deleted.
  removeStore(path);
  return 0;
}
