// The whole game killed at random moments: the real program plays a session on a file store
// (free coins earned from rewarded videos, a vehicle bought, a level completed and the next one
// unlocked) and is SIGKILLed at a random moment of it, again and again. After each kill the store
// passes SQLite's integrity check and holds every value the run's trace shows as written (the
// trace records each write just before the store receives it, so only the last traced write
// may be missing). OFFROAD_KILL_ROUNDS sets the number of kills (`make soak` asks for 2,000).
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <map>
#include <random>
#include <thread>

#include <nlohmann/json.hpp>

#include "platform/store/sqlite/sqlite_store.h"
#include "support/store_test_support.h"

namespace {

using storetest::RawDb;
using storetest::TempDir;

struct Write {
  std::string key;
  StoredValue value;
  bool operator==(const Write& o) const { return key == o.key && value == o.value; }
};

// The store writes a trace shows, in order; a line the kill cut short is left out.
std::vector<Write> tracedWrites(const std::string& tracePath) {
  std::vector<Write> out;
  std::ifstream in(tracePath);
  std::string line;
  while (std::getline(in, line)) {
    const auto ev = nlohmann::json::parse(line, nullptr, false);
    if (ev.is_discarded() || ev.value("ev", "") != "storeWrite") continue;
    Write w{ev["key"].get<std::string>(), int32_t{0}};
    const std::string kind = ev["kind"];
    if (kind == "int") w.value = ev["value"].get<int32_t>();
    if (kind == "float") w.value = ev["value"].is_number() ? ev["value"].get<float>() : NAN;
    if (kind == "string") w.value = ev["value"].get<std::string>();
    out.push_back(std::move(w));
  }
  return out;
}

bool sameValue(const StoredValue& a, const StoredValue& b) {
  if (a.index() != b.index()) return false;
  if (const float* f = std::get_if<float>(&a)) {
    const float g = std::get<float>(b);
    return (std::isnan(*f) && std::isnan(g)) || std::fabs(*f - g) <= 1e-5f;
  }
  return a == b;
}

// Starts the game on the session script; its output goes nowhere.
pid_t startSession(const std::string& prefs, const std::string& trace) {
  const std::string runner = std::getenv("OFFROAD_RUNNER") ? std::getenv("OFFROAD_RUNNER") : "";
  const std::string source = OFFROAD_SOURCE_DIR;
  const std::string script = source + "/tests/scenarios/game/free_coins_and_purchase.script";
  const std::string scenes = source + "/scenes";
  const pid_t pid = fork();
  if (pid == 0) {
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    execl(runner.c_str(), runner.c_str(), "--headless", "--scenes", scenes.c_str(), "--scene", "MainMenu", "--prefs",
          prefs.c_str(), "--script", script.c_str(), "--trace", trace.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  return pid;
}

// After a kill: the store passes the integrity check and holds, per key, the last traced value
// or a later one of the session (for the write traced last, also the value before it: the kill
// may have come between the trace line and the write).
void checkAfterKill(const std::string& prefs, const std::string& trace, const std::vector<Write>& session) {
  const std::vector<Write> traced = tracedWrites(trace);
  ASSERT_LE(traced.size(), session.size());
  ASSERT_TRUE(std::equal(traced.begin(), traced.end(), session.begin())) << "a session writes the same values each time";
  if (traced.empty()) return;
  {
    std::error_code ec;
    if (!std::filesystem::exists(prefs, ec)) {
      ASSERT_EQ(traced.size(), 1u) << "writes were traced but no store file exists";
      return;
    }
    RawDb raw(prefs);
    ASSERT_EQ(raw.one("PRAGMA integrity_check"), "ok");
  }
  // The trace reaches its file in buffered lumps, so the store may already hold later writes of
  // the session than the trace shows: any value of the key from its last traced write on will do.
  std::map<std::string, std::vector<std::optional<StoredValue>>> allowed;
  for (size_t i = 0; i < traced.size(); ++i) {
    auto& options = allowed[traced[i].key];
    options.clear();
    if (i + 1 == traced.size()) {
      std::optional<StoredValue> before;
      for (size_t j = 0; j < i; ++j)
        if (traced[j].key == traced[i].key) before = traced[j].value;
      options.push_back(before);
    }
    for (size_t j = i; j < session.size(); ++j)
      if (session[j].key == traced[i].key) options.push_back(session[j].value);
  }
  auto store = platform::SqliteStore::open(prefs, nullptr);
  ASSERT_NE(store, nullptr);
  for (const auto& [key, options] : allowed) {
    const std::optional<StoredValue> held = store->lookup(key);
    bool ok = false;
    for (const auto& o : options) ok = ok || (!o && !held) || (o && held && sameValue(*o, *held));
    EXPECT_TRUE(ok) << "key " << key << " after " << traced.size() << " traced writes";
  }
}

TEST(ProgramKill, EveryTracedWriteSurvivesAKillAtAnyMoment) {
  ASSERT_NE(std::getenv("OFFROAD_RUNNER"), nullptr) << "the test runs the game named by OFFROAD_RUNNER";
  const char* roundsText = std::getenv("OFFROAD_KILL_ROUNDS");
#if defined(__SANITIZE_ADDRESS__)
  const int defaultRounds = 40;  // the sanitized game runs several times slower; the release tree kills 200 times
#else
  const int defaultRounds = 200;
#endif
  const int rounds = roundsText ? std::atoi(roundsText) : defaultRounds;

  // A whole session first: its writes, and how long it takes.
  TempDir ref;
  const auto started = std::chrono::steady_clock::now();
  int status = 0;
  waitpid(startSession(ref.file("prefs.db"), ref.file("trace")), &status, 0);
  const auto length = std::chrono::steady_clock::now() - started;
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the session script fails on its own";
  const std::vector<Write> session = tracedWrites(ref.file("trace"));
  ASSERT_GE(session.size(), 10u);

  std::mt19937 random(20261224);
  // The window the kill moments are drawn from starts at the measured session length and
  // shrinks whenever a session ends before its kill: the reference run may have met a busier
  // machine than the killed runs, and kills after the end test nothing.
  long long window = std::chrono::duration_cast<std::chrono::microseconds>(length).count();
  int killedMidSession = 0;
  // Two sessions at a time, each killed at its own moment.
  for (int round = 0; round < rounds; round += 2) {
    TempDir dirs[2];
    std::uniform_int_distribution<long long> moment(0, window);
    long long delays[2] = {moment(random), moment(random)};
    pid_t pids[2];
    for (int i = 0; i < 2; ++i) pids[i] = startSession(dirs[i].file("prefs.db"), dirs[i].file("trace"));
    const int first = delays[0] <= delays[1] ? 0 : 1;
    std::this_thread::sleep_for(std::chrono::microseconds(delays[first]));
    kill(pids[first], SIGKILL);
    std::this_thread::sleep_for(std::chrono::microseconds(delays[1 - first] - delays[first]));
    kill(pids[1 - first], SIGKILL);
    for (int i = 0; i < 2; ++i) {
      waitpid(pids[i], &status, 0);
      if (WIFSIGNALED(status)) ++killedMidSession;
      else window = std::max<long long>(window * 7 / 8, 1000);
    }
    for (int i = 0; i < 2; ++i) {
      SCOPED_TRACE("round " + std::to_string(round + i));
      checkAfterKill(dirs[i].file("prefs.db"), dirs[i].file("trace"), session);
    }
  }
  // The moments spread over the whole session, so most kills land in the middle of it.
  EXPECT_GT(killedMidSession, rounds / 4) << killedMidSession << " of " << rounds << " kills came mid-session";
}

}  // namespace
