// A writer process killed at random moments loses no write that had returned, and never leaves
// a damaged file behind. One file serves every round, so each writer also starts from whatever
// the previous kill left (a WAL full of frames, a half-made schema, a checkpoint cut short).
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <thread>

#include "platform/store/sqlite/sqlite_store.h"
#include "support/store_test_support.h"

namespace {

using storetest::RawDb;
using storetest::TempDir;

constexpr int kRounds = 200;
constexpr int kSlots = 64;

// Write number n goes to key "slot<n % kSlots>", as an integer, a float or a text by turns.
std::string slotKey(int n) { return "slot" + std::to_string(n % kSlots); }
int kindOf(int n) { return n % 3; }

// The child: writes n = start, start + 1, ... and reports each n once its write has returned.
[[noreturn]] void runWriter(const std::string& path, int start, int reportFd) {
  auto store = platform::SqliteStore::open(path, nullptr);
  if (!store) _exit(3);
  for (int n = start;; ++n) {
    switch (kindOf(n)) {
      case 0: store->SetInt(slotKey(n), n); break;
      case 1: store->SetFloat(slotKey(n), static_cast<float>(n)); break;
      default: store->SetString(slotKey(n), std::to_string(n)); break;
    }
    if (write(reportFd, &n, sizeof n) != static_cast<ssize_t>(sizeof n)) _exit(4);
  }
}

// Makes sure no writer outlives a failed round, and closes the report pipe.
struct WriterGuard {
  pid_t pid = -1;
  int reportFd = -1;
  ~WriterGuard() {
    if (pid > 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    if (reportFd >= 0) close(reportFd);
  }
};

// "kind|n" as the file holds it (texts hold digits, so the cast serves all three kinds).
std::string expectedEntry(int n) { return std::to_string(kindOf(n)) + "|" + std::to_string(n); }

TEST(StoreKill, NoReturnedWriteIsLostAcrossKills) {
  TempDir dir;
  const std::string path = dir.file("prefs.db");
  std::mt19937 rng(20240611);
  std::vector<std::string> expected(kSlots);  // "" = never written
  int start = 0;
  int killedMidWrites = 0;
  long confirmedTotal = 0;
  const auto began = std::chrono::steady_clock::now();

  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(fds[0]);
      runWriter(path, start, fds[1]);
    }
    close(fds[1]);
    WriterGuard guard{pid, fds[0]};

    // One round in five kills at any moment of the start (opening, recovering the last
    // round's WAL, making the schema); the others wait for the first returned write and then
    // kill somewhere in the stream of writes, however fast this machine runs.
    int last = start - 1;
    int n = 0;
    const bool duringWrites = rng() % 5 != 0;
    if (duringWrites) {
      ASSERT_EQ(read(fds[0], &n, sizeof n), static_cast<ssize_t>(sizeof n)) << "the writer died before writing";
      ASSERT_EQ(n, start);
      last = n;
    }
    const int micros = static_cast<int>(rng() % (duringWrites ? 6000 : 3000));
    std::this_thread::sleep_for(std::chrono::microseconds(micros));
    kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    guard.pid = -1;
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the writer stopped on its own, exit status " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);

    while (read(fds[0], &n, sizeof n) == static_cast<ssize_t>(sizeof n)) {
      ASSERT_EQ(n, last + 1);
      last = n;
    }
    confirmedTotal += last - (start - 1);
    if (last >= start) ++killedMidWrites;
    for (int w = std::max(start, last - kSlots + 1); w <= last; ++w) expected[w % kSlots] = expectedEntry(w);

    // Every returned write is there; the one in flight (last + 1) may or may not be.
    // Every other round the check leaves the WAL as the kill left it, so the next writer starts
    // from a crashed file; the rounds between fold it in, or back-to-back writers that never
    // pause would grow it without end.
    RawDb db(path, false, round % 2 ? RawDb::OnClose::LeaveWal : RawDb::OnClose::Checkpoint);
    ASSERT_EQ(db.one("PRAGMA integrity_check"), "ok");
    const auto schema = db.tryOne("SELECT count(*) FROM sqlite_master WHERE name = 'prefs'");
    if (schema != "1") {
      // Killed before the store had made its table: then nothing can have been confirmed.
      ASSERT_EQ(confirmedTotal, 0);
      continue;
    }
    for (int s = 0; s < kSlots; ++s) {
      auto rows = db.rows("SELECT kind, CAST(value AS INTEGER) FROM prefs WHERE key = ?1", "slot" + std::to_string(s),
                          true);
      const std::string actual = rows.empty() ? "" : rows.front();
      if (s == (last + 1) % kSlots && actual == expectedEntry(last + 1)) {
        expected[s] = actual;
        continue;
      }
      ASSERT_EQ(actual, expected[s]) << "slot " << s << ", last returned write " << last;
    }
    start = last + 2;
  }

  // The store itself reads back the same values.
  auto store = platform::SqliteStore::open(path, nullptr);
  ASSERT_NE(store, nullptr);
  for (int s = 0; s < kSlots; ++s) {
    if (expected[s].empty()) continue;
    const int n = std::stoi(expected[s].substr(2));
    switch (kindOf(n)) {
      case 0: EXPECT_EQ(store->GetInt(slotKey(n)), n); break;
      case 1: EXPECT_EQ(store->GetFloat(slotKey(n)), static_cast<float>(n)); break;
      default: EXPECT_EQ(store->lookup(slotKey(n)), StoredValue(std::to_string(n))); break;
    }
  }

  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  std::printf("kill test: %d kills, %d during writes, %ld returned writes checked, %.1f s\n", kRounds,
              killedMidWrites, confirmedTotal, seconds);
  RecordProperty("kills", kRounds);
  RecordProperty("killsDuringWrites", killedMidWrites);
  RecordProperty("returnedWrites", static_cast<int>(confirmedTotal));
  // Most rounds must really cut into a stream of writes, or the test proves little.
  EXPECT_GE(killedMidWrites, kRounds / 2);
}

}  // namespace
