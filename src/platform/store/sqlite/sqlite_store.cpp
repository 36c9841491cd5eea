// sqlite_store.cpp - the SQLite preference store: opening (with the damaged-file path),
// loading into memory, and committed writes.
#include "platform/store/sqlite/sqlite_store.h"

#include <sqlite3.h>

#include <cmath>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <limits>

#include "engine/log.h"
#include "platform/store/sqlite/sqlite_checkpointer.h"

namespace platform {
namespace {

constexpr int kSchemaVersion = 1;
// Only another program holding the file can make a write wait; our own checkpoints never do.
constexpr int kBusyTimeoutMs = 1000;
enum Kind : int { kInt = 0, kFloat = 1, kText = 2 };

constexpr const char* kCreateSql =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID";
constexpr const char* kSelectSql = "SELECT key, kind, value FROM prefs";
constexpr const char* kUpsertSql =
    "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value";

// Keys and texts from a file may hold anything; messages show them printable.
std::string quoted(const std::string& text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c == 0x7f) {
      static const char* hex = "0123456789abcdef";
      out += "\\x";
      out += hex[c >> 4];
      out += hex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

struct StatementDeleter {
  void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

// --- Opening ---------------------------------------------------------------------------------
// One attempt to open the file as a store. Damaged means the file itself is unusable as a store
// and may be replaced; Unusable means we could not get at it (permissions, locks, I/O) and must
// leave it alone.
enum class Outcome { Ok, Damaged, Unusable };

struct Attempt {
  Outcome outcome = Outcome::Unusable;
  std::string reason;
  sqlite3* db = nullptr;
  sqlite3_stmt* upsert = nullptr;
  MemoryStore cache;
};

bool isDamage(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// "file:" URI of a path, for the read-only open flags; characters URIs give a meaning escaped.
std::string fileUri(const std::string& path, const char* query) {
  std::string out = "file:";
  static const char* hex = "0123456789ABCDEF";
  for (unsigned char c : path) {
    if (c == '%' || c == '?' || c == '#' || c < 0x20 || c >= 0x7f) {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "?" + query;
}

class Opener {
 public:
  explicit Opener(const std::string& path) : path_(path) {}

  // Reads the store without writing anything (no WAL set-up, no table made), for a file that
  // cannot be opened for writing. `query` is the URI query: "mode=ro" reads the WAL too;
  // "immutable=1" reads a file whose folder does not even let SQLite make its -shm.
  Attempt readOnly(const char* query) {
    const std::string uri = fileUri(path_, query);
    int rc = sqlite3_open_v2(uri.c_str(), &a_.db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    sqlite3_extended_result_codes(a_.db, 1);
    sqlite3_busy_timeout(a_.db, kBusyTimeoutMs);
    if (!checkIntegrity() || !checkLayout()) return finish();
    if (!fresh_ && !load()) return finish();
    a_.outcome = Outcome::Ok;
    sqlite3_close(a_.db);  // the values are in the cache; nothing more is read
    a_.db = nullptr;
    return finish();
  }

  Attempt run() {
    int rc = sqlite3_open_v2(path_.c_str(), &a_.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    sqlite3_extended_result_codes(a_.db, 1);
    sqlite3_busy_timeout(a_.db, kBusyTimeoutMs);
#ifdef __EMSCRIPTEN__
    // The browser's file system has no shared memory for a WAL's index. One page holds the file,
    // so the index can live in this connection's memory; set before the first read of a WAL.
    sqlite3_exec(a_.db, "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr);
#endif
    // SQLite falls back to reading a file it may not write; every write would then fail.
    if (sqlite3_db_readonly(a_.db, "main") == 1) {
      a_.reason = "the file cannot be written";
      return finish();
    }
    // Until the file proves to be a store, closing must neither checkpoint its WAL into it nor
    // delete that WAL: both belong to whoever looks at the kept-aside copy.
    setLeaveFilesOnClose(true);
    if (!checkIntegrity() || !checkLayout()) return finish();
    // An existing store is read before anything is written to it; a fresh one is made first.
    if (!fresh_ && !(prepare() && load())) return finish();
    setLeaveFilesOnClose(false);
    if (!configure()) return finish();
    if (fresh_ && !prepare()) return finish();
    a_.outcome = Outcome::Ok;
    return finish();
  }

 private:
  Attempt finish() {
    if (a_.outcome != Outcome::Ok) {
      sqlite3_finalize(a_.upsert);
      a_.upsert = nullptr;
      sqlite3_close(a_.db);
      a_.db = nullptr;
    }
    return std::move(a_);
  }

  void setLeaveFilesOnClose(bool leave) {
    int persist = leave ? 1 : 0;
    sqlite3_file_control(a_.db, "main", SQLITE_FCNTL_PERSIST_WAL, &persist);
    sqlite3_db_config(a_.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, leave ? 1 : 0, nullptr);
  }

  Attempt fail(int rc) {
    setFailure(rc);
    return finish();
  }

  bool setFailure(int rc) {
    a_.outcome = isDamage(rc) ? Outcome::Damaged : Outcome::Unusable;
    a_.reason = a_.db ? sqlite3_errmsg(a_.db) : sqlite3_errstr(rc);
    return false;
  }

  bool setDamaged(std::string reason) {
    a_.outcome = Outcome::Damaged;
    a_.reason = std::move(reason);
    return false;
  }

  // Runs a statement expected to give one row; its first column as text.
  bool queryText(const char* sql, std::string* out) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(a_.db, sql, -1, &raw, nullptr);
    Statement stmt(raw);
    if (rc != SQLITE_OK) return setFailure(rc);
    rc = sqlite3_step(stmt.get());
    if (rc == SQLITE_ROW) {
      const unsigned char* text = sqlite3_column_text(stmt.get(), 0);
      *out = text ? reinterpret_cast<const char*>(text) : "";
      return true;
    }
    if (rc == SQLITE_DONE) {
      out->clear();
      return true;
    }
    return setFailure(rc);
  }

  // Reads every page: a truncated or scribbled-over file shows up here rather than later.
  bool checkIntegrity() {
    std::string result;
    if (!queryText("PRAGMA quick_check(1)", &result)) return false;
    if (result != "ok") return setDamaged("integrity check: " + result);
    return true;
  }

  bool checkLayout() {
    std::string version, objects;
    if (!queryText("PRAGMA user_version", &version)) return false;
    if (!queryText("SELECT count(*) FROM sqlite_master", &objects)) return false;
    fresh_ = version == "0" && objects == "0";
    if (fresh_) return true;
    if (version != std::to_string(kSchemaVersion)) {
      return setDamaged(version == "0" ? "an SQLite database of another program"
                                       : "an SQLite database with unknown layout version " + version);
    }
    return true;
  }

  bool exec(const char* sql) {
    int rc = sqlite3_exec(a_.db, sql, nullptr, nullptr, nullptr);
    return rc == SQLITE_OK || setFailure(rc);
  }

  bool configure() {
    // Small pages: a write appends one page to the WAL, and the table is a handful of rows.
    if (fresh_ && !exec("PRAGMA page_size=1024")) return false;
    std::string mode;
    if (!queryText("PRAGMA journal_mode=WAL", &mode)) return false;
    if (mode != "wal") {
      // Still safe (a rollback journal), only slower; say so once.
      eng::warn("progress store " + path_ + ": the WAL journal is not available here (journal mode " + mode + ")");
    }
    if (!exec("PRAGMA synchronous=NORMAL") || !exec("PRAGMA wal_autocheckpoint=0")) return false;
    if (fresh_) {
      const std::string create = std::string("BEGIN IMMEDIATE; ") + kCreateSql + "; PRAGMA user_version=" +
                                 std::to_string(kSchemaVersion) + "; COMMIT;";
      if (!exec(create.c_str())) {
        sqlite3_exec(a_.db, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
      }
    }
    return true;
  }

  bool prepare() {
    int rc = sqlite3_prepare_v3(a_.db, kUpsertSql, -1, SQLITE_PREPARE_PERSISTENT, &a_.upsert, nullptr);
    if (rc == SQLITE_OK) return true;
    if ((rc & 0xff) == SQLITE_ERROR) return setDamaged(std::string("wrong table layout: ") + sqlite3_errmsg(a_.db));
    return setFailure(rc);
  }

  bool load() {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(a_.db, kSelectSql, -1, &raw, nullptr);
    Statement select(raw);
    if (rc != SQLITE_OK) {
      if ((rc & 0xff) == SQLITE_ERROR) return setDamaged(std::string("wrong table layout: ") + sqlite3_errmsg(a_.db));
      return setFailure(rc);
    }
    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) loadRow(select.get());
    return rc == SQLITE_DONE || setFailure(rc);
  }

  // A row that does not hold a value of its kind (a tampered file) is skipped with a warning:
  // the key reads as absent, and the row stays in the file until the game writes that key.
  void loadRow(sqlite3_stmt* row) {
    const unsigned char* keyText = sqlite3_column_text(row, 0);
    std::string key(keyText ? reinterpret_cast<const char*>(keyText) : "",
                    static_cast<size_t>(sqlite3_column_bytes(row, 0)));
    const int kindType = sqlite3_column_type(row, 1);
    const int64_t kind = sqlite3_column_int64(row, 1);
    const int valueType = sqlite3_column_type(row, 2);
    if (kindType == SQLITE_INTEGER && kind == kInt && valueType == SQLITE_INTEGER) {
      const int64_t v = sqlite3_column_int64(row, 2);
      if (v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max()) {
        a_.cache.put(key, static_cast<int32_t>(v));
        return;
      }
      return skip(key, "the integer " + std::to_string(v) + ", beyond 32 bits");
    }
    if (kindType == SQLITE_INTEGER && kind == kFloat &&
        (valueType == SQLITE_FLOAT || valueType == SQLITE_INTEGER || valueType == SQLITE_NULL)) {
      const float v = valueType == SQLITE_NULL ? std::numeric_limits<float>::quiet_NaN()
                                               : static_cast<float>(sqlite3_column_double(row, 2));
      a_.cache.put(key, v);
      return;
    }
    if (kindType == SQLITE_INTEGER && kind == kText) {
      const unsigned char* text = sqlite3_column_text(row, 2);
      a_.cache.put(key, std::string(text ? reinterpret_cast<const char*>(text) : "",
                                    static_cast<size_t>(sqlite3_column_bytes(row, 2))));
      return;
    }
    skip(key, "a value that does not match its kind");
  }

  void skip(const std::string& key, const std::string& what) {
    eng::warn("progress store " + path_ + ": key " + quoted(key) + " holds " + what + "; it reads as absent");
  }

  const std::string& path_;
  Attempt a_;
  bool fresh_ = false;
};

std::string utcStamp() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
  return buf;
}

constexpr const char* kSideFiles[] = {"-wal", "-shm", "-journal"};

bool pathTaken(const std::string& p) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (fs::exists(fs::symlink_status(p, ec))) return true;
  for (const char* side : kSideFiles) {
    if (fs::exists(fs::symlink_status(p + side, ec))) return true;
  }
  return false;
}

// Moves a damaged store and its journal files to a new name; the journals go too, or they would
// be replayed into the fresh store. Returns the new name, or "" with `error` set.
std::string keepAside(const std::string& path, std::string* error) {
  namespace fs = std::filesystem;
  const std::string base = path + ".damaged-" + utcStamp();
  std::string target = base;
  for (int n = 2; pathTaken(target); ++n) target = base + "-" + std::to_string(n);
  std::error_code ec;
  fs::rename(path, target, ec);
  if (ec) {
    *error = ec.message();
    return {};
  }
  for (const char* side : kSideFiles) {
    if (!fs::exists(fs::symlink_status(path + side, ec))) continue;
    fs::rename(path + side, target + side, ec);
    if (ec) {
      *error = "moving " + path + side + ": " + ec.message();
      return {};
    }
  }
  return target;
}

void setNotice(std::string* notice, const std::string& text) {
  if (notice) *notice = text;
}

}  // namespace

// --- SqliteStore -----------------------------------------------------------------------------

std::optional<MemoryStore> SqliteStore::readValues(const std::string& path, std::string* reason) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    if (reason) *reason = "there is no store file to read";
    return std::nullopt;
  }
  Attempt attempt = Opener(path).readOnly("mode=ro");
  if (attempt.outcome != Outcome::Ok) attempt = Opener(path).readOnly("immutable=1");
  if (attempt.outcome != Outcome::Ok) {
    if (reason) *reason = attempt.reason;
    return std::nullopt;
  }
  return std::move(attempt.cache);
}

std::unique_ptr<PrefStore> SqliteStore::open(const std::string& path, std::string* notice) {
  namespace fs = std::filesystem;
  setNotice(notice, "");
  const fs::path folder = fs::path(path).parent_path();
  if (!folder.empty()) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
      setNotice(notice, "progress store " + path + ": cannot create its folder " + folder.string() + " (" +
                            ec.message() + ")");
      return nullptr;
    }
  }

  Attempt attempt = Opener(path).run();
  if (attempt.outcome == Outcome::Damaged) {
    std::string error;
    const std::string keptAs = keepAside(path, &error);
    if (keptAs.empty()) {
      setNotice(notice, "progress store " + path + " could not be read (" + attempt.reason +
                            ") and could not be moved aside (" + error + "); it is left as it is");
      return nullptr;
    }
    const std::string message = "progress store " + path + " could not be read (" + attempt.reason +
                                "); it was kept as " + keptAs + " and a fresh store was started";
    eng::warn(message);
    attempt = Opener(path).run();
    if (attempt.outcome != Outcome::Ok) {
      setNotice(notice, message + ", but the fresh store failed too (" + attempt.reason + ")");
      return nullptr;
    }
    setNotice(notice, message);
  } else if (attempt.outcome == Outcome::Unusable) {
    setNotice(notice, "progress store " + path + " cannot be opened (" + attempt.reason + "); it is left as it is");
    return nullptr;
  }
  return std::unique_ptr<PrefStore>(new SqliteStore(path, attempt.db, attempt.upsert, std::move(attempt.cache)));
}

SqliteStore::SqliteStore(std::string path, sqlite3* db, sqlite3_stmt* upsert, MemoryStore cache)
    : path_(std::move(path)), db_(db), upsert_(upsert), cache_(std::move(cache)) {
  if (sqlite3_threadsafe()) {
    checkpointer_ = std::make_unique<SqliteCheckpointer>(path_);
  } else {
    // Without threads the main connection has to checkpoint for itself.
    sqlite3_exec(db_, "PRAGMA wal_autocheckpoint=1000", nullptr, nullptr, nullptr);
  }
}

SqliteStore::~SqliteStore() {
  checkpointer_.reset();  // last checkpoint and sync, on its own thread
  reportBackgroundError();
  sqlite3_finalize(upsert_);
  sqlite3_close(db_);
}

int SqliteStore::GetInt(const std::string& key) { return cache_.GetInt(key); }
float SqliteStore::GetFloat(const std::string& key) { return cache_.GetFloat(key); }
void SqliteStore::SetInt(const std::string& key, int value) { write(key, int32_t{value}); }
void SqliteStore::SetFloat(const std::string& key, float value) { write(key, value); }
void SqliteStore::SetString(const std::string& key, std::string value) { write(key, std::move(value)); }
std::optional<StoredValue> SqliteStore::lookup(const std::string& key) const { return cache_.lookup(key); }
std::vector<std::string> SqliteStore::keys() const { return cache_.keys(); }

void SqliteStore::write(const std::string& key, StoredValue value) {
  reportBackgroundError();
  sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  sqlite3_bind_int(upsert_, 2, static_cast<int>(value.index()));
  if (const int32_t* i = std::get_if<int32_t>(&value)) {
    sqlite3_bind_int(upsert_, 3, *i);
  } else if (const float* f = std::get_if<float>(&value)) {
    if (std::isnan(*f)) {
      sqlite3_bind_null(upsert_, 3);
    } else {
      sqlite3_bind_double(upsert_, 3, static_cast<double>(*f));
    }
  } else {
    const std::string& text = std::get<std::string>(value);
    sqlite3_bind_text(upsert_, 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
  }
  const int rc = sqlite3_step(upsert_);
  sqlite3_reset(upsert_);
  sqlite3_clear_bindings(upsert_);
  if (rc == SQLITE_DONE) {
    failing_ = false;
    uncheckpointed_ = true;
    if (checkpointer_) checkpointer_->noteWrite();
  } else if (!failing_) {
    // Once per run of failures, not once per write.
    failing_ = true;
    eng::warn("progress store " + path_ + ": could not save key " + quoted(key) + " (" + sqlite3_errmsg(db_) +
              "); new values last only until the game closes");
  }
  cache_.put(key, std::move(value));
}

void SqliteStore::idle() {
  if (checkpointer_ || !uncheckpointed_) return;
  uncheckpointed_ = false;
  int logFrames = 0, copiedFrames = 0;
  const int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logFrames, &copiedFrames);
  if (rc != SQLITE_OK && rc != SQLITE_BUSY)
    eng::warn("progress store " + path_ + ": checkpoint failed (" + sqlite3_errmsg(db_) + ")");
}

void SqliteStore::reportBackgroundError() {
  if (!checkpointer_) return;
  std::string error = checkpointer_->takeError();
  if (!error.empty()) eng::warn(error);
}

}  // namespace platform
