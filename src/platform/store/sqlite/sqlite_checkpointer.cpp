// sqlite_checkpointer.cpp - background PASSIVE checkpoints of the store's WAL.
#include "platform/store/sqlite/sqlite_checkpointer.h"

#include <sqlite3.h>

#include <chrono>

namespace platform {
namespace {
// Also the longest a write may wait before it would survive a power loss. Not sooner after a
// burst of writes: a checkpoint's syncs can stall a write that lands at the same moment, and
// under back-to-back writes the WAL could not restart from its start anyway.
constexpr auto kInterval = std::chrono::milliseconds(1000);
}  // namespace

SqliteCheckpointer::SqliteCheckpointer(std::string path) : path_(std::move(path)) {
  thread_ = std::thread([this] { run(); });
}

SqliteCheckpointer::~SqliteCheckpointer() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

void SqliteCheckpointer::noteWrite() { writes_.fetch_add(1, std::memory_order_relaxed); }

std::string SqliteCheckpointer::takeError() {
  if (!hasError_.load(std::memory_order_acquire)) return {};
  std::lock_guard<std::mutex> lock(mutex_);
  hasError_.store(false, std::memory_order_relaxed);
  std::string error = std::move(error_);
  error_.clear();
  return error;
}

void SqliteCheckpointer::recordError(std::string message) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (error_.empty()) error_ = std::move(message);
  hasError_.store(true, std::memory_order_release);
}

void SqliteCheckpointer::run() {
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    recordError("progress store " + path_ + ": background checkpoints unavailable (" +
                (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)) +
                "); writes still survive a crash but may not survive a power loss");
    sqlite3_close(db);
    return;
  }
  // NORMAL: the WAL is synced before each checkpoint and the database after it.
  sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);

  // The first round runs at once: a WAL left by a killed run gets synced and folded in now.
  uint64_t done = 0;
  bool stopping = false;
  for (;;) {
    const uint64_t seen = writes_.load(std::memory_order_relaxed);
    if (seen != done && checkpoint(db)) done = seen;
    if (stopping) break;  // that was the last round, after the store's last write
    std::unique_lock<std::mutex> lock(mutex_);
    wake_.wait_for(lock, kInterval, [&] { return stopping_; });
    stopping = stopping_;
  }
  sqlite3_close(db);
}

// True when the whole WAL made it into the database file.
bool SqliteCheckpointer::checkpoint(sqlite3* db) {
  int logFrames = 0;
  int copiedFrames = 0;
  int rc = sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logFrames, &copiedFrames);
  if (rc == SQLITE_BUSY) return false;  // another process is checkpointing; try again later
  if (rc != SQLITE_OK) {
    recordError("progress store " + path_ + ": checkpoint failed (" + sqlite3_errmsg(db) + ")");
    return false;
  }
  return copiedFrames >= logFrames;
}

}  // namespace platform
