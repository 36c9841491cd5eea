// sqlite_store.h - the preference store kept in one SQLite file.
//
// Layout: PRAGMA user_version = 1 and one table
//   prefs(key TEXT PRIMARY KEY, kind INTEGER, value) WITHOUT ROWID, 1 KiB pages
// kind: 0 integer, 1 float, 2 text; a float NaN is stored as NULL, since SQLite has no NaN.
// One b-tree and small pages keep a write down to one small page appended to the WAL. The whole table is read into memory
// when the store opens; reads are served from there. Each write is its own committed
// transaction in the WAL before the call returns, so a killed game loses nothing; the syncs that
// make writes survive a power loss run on a background thread (SqliteCheckpointer).
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "platform/store/memory_store.h"
#include "platform/store/pref_store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

class SqliteCheckpointer;

class SqliteStore final : public PrefStore {
 public:
  // Opens or creates the store at `path`, creating its folder when missing.
  // A file that is not a usable store (not a database, damaged, another layout) is kept aside
  // as "<path>.damaged-<UTC time>" together with its -wal/-shm/-journal files, never replacing
  // an older one, and a fresh store starts in its place; this is reported through eng::warn
  // (which reaches standard error) and the same text goes to `notice`. When no store file can
  // be used at all (no permission, locked by another program, the folder cannot be made),
  // returns null, leaves the file untouched and puts the reason into `notice` without
  // reporting it: openStore() reports it together with what it does instead.
  // `notice` is optional and receives "" when all went well.
  static std::unique_ptr<PrefStore> open(const std::string& path, std::string* notice);

  // The values of the store file at `path`, read without writing to the file or its folder
  // (for a store that open() cannot use: a read-only file or folder, a full disk). Rows of the
  // wrong kind are skipped with a warning as open() does. Nothing, with `reason` set, when the
  // file does not exist or cannot be read as a store either.
  static std::optional<MemoryStore> readValues(const std::string& path, std::string* reason);

  ~SqliteStore() override;
  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

  int GetInt(const std::string& key) override;
  float GetFloat(const std::string& key) override;
  void SetInt(const std::string& key, int value) override;
  void SetFloat(const std::string& key, float value) override;
  void SetString(const std::string& key, std::string value) override;

  std::optional<StoredValue> lookup(const std::string& key) const override;
  std::vector<std::string> keys() const override;
  // Without the checkpoint thread (a build without threads): a PASSIVE checkpoint of what was
  // written since the last one.
  void idle() override;

 private:
  SqliteStore(std::string path, sqlite3* db, sqlite3_stmt* upsert, MemoryStore cache);
  void write(const std::string& key, StoredValue value);
  void reportBackgroundError();

  std::string path_;
  sqlite3* db_;
  sqlite3_stmt* upsert_;
  MemoryStore cache_;
  std::unique_ptr<SqliteCheckpointer> checkpointer_;
  bool failing_ = false;  // the last write did not reach the file
  bool uncheckpointed_ = false;  // no thread: writes since the last idle() checkpoint
};

}  // namespace platform
