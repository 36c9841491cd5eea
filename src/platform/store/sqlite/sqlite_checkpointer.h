// sqlite_checkpointer.h - moves the store's write-ahead log into the database file, off the
// main thread.
//
// The main connection commits every write into the WAL with synchronous=NORMAL, which survives
// a killed process but not a power loss, and never checkpoints itself (wal_autocheckpoint=0).
// This thread owns a second connection and runs PASSIVE checkpoints: they sync the WAL, copy it
// into the database, sync that, and never take the writer's lock, so the game's writes are not
// held up. It checkpoints when the store opens (folding in a WAL a killed run left), about once
// a second while writes arrive, and a last time when the store closes.
#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

struct sqlite3;

namespace platform {

class SqliteCheckpointer {
 public:
  explicit SqliteCheckpointer(std::string path);
  // Runs the final checkpoint and joins the thread.
  ~SqliteCheckpointer();
  SqliteCheckpointer(const SqliteCheckpointer&) = delete;
  SqliteCheckpointer& operator=(const SqliteCheckpointer&) = delete;

  // Main thread, after each committed write. Only an atomic add.
  void noteWrite();

  // Main thread: a failure the thread ran into since the last call, or "" (the thread never
  // logs itself; the engine's log belongs to the main thread).
  std::string takeError();

 private:
  void run();
  bool checkpoint(sqlite3* db);
  void recordError(std::string message);

  const std::string path_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  std::atomic<uint64_t> writes_{1};  // starts dirty: opening may have written the schema
  std::atomic<bool> hasError_{false};
  std::string error_;  // guarded by mutex_
  std::thread thread_;
};

}  // namespace platform
