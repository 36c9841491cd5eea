// The whole game, headless: the career scenario against its game time, process start to the
// first frame of "MainMenu", the load of "GamePlay" with each career level, and the peak
// resident memory of a career run. Goals on the development machine: the career at least 300x
// faster than real time, start-up and level load under 50 ms each (median), peak memory under
// 100 MB. Run on one core:  taskset -c 2 build/bench_game
//
// The process benchmarks run the real `offroad` program beside this one in the build folder;
// the others call the runner and the engine in this process.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "run/command_line.h"
#include "content/scene_library.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/object.h"
#include "run/headless_runner.h"
#include "platform/vehicle/bullet/install_physics.h"
#include "run/service_setup.h"
#include "world/scenery_list.h"
#include "world/terrain_map.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const std::string kSource = OFFROAD_SOURCE_DIR;
const std::string kScenes = kSource + "/scenes";
const std::string kCareer = kSource + "/tests/scenarios/game/career.script";

// A private folder for stores and traces, removed when the program ends.
struct WorkDir {
  fs::path path = fs::temp_directory_path() / ("offroad-bench-game-" + std::to_string(::getpid()));
  WorkDir() { fs::create_directories(path); }
  ~WorkDir() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

const fs::path& workDir() {
  static const WorkDir dir;
  return dir.path;
}

void removeStore(const fs::path& db) {
  std::error_code ec;
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) fs::remove(db.string() + suffix, ec);
}

runner::Options careerOptions(const fs::path& store, const std::string& trace) {
  runner::Options o;
  o.headless = true;
  o.scenesDir = kScenes;
  o.scene = "MainMenu";
  o.prefs = store.string();
  o.script = kCareer;
  o.trace = trace;
  return o;
}

// Game and wall-clock seconds that the career script plays, read once from a traced run.
struct CareerLength {
  double gameSeconds = 0;
  double scriptSeconds = 0;
  bool ok = false;
  std::string error;
};

const CareerLength& careerLength() {
  static const CareerLength length = [] {
    CareerLength l;
    const fs::path trace = workDir() / "career-length.jsonl";
    const fs::path store = workDir() / "career-length.db";
    removeStore(store);
    eng::setLogEnabled(true);
    std::ostringstream errors;
    const int status = runner::runHeadless(careerOptions(store, trace.string()), errors);
    std::ifstream in(trace);
    std::string line, last;
    while (std::getline(in, line))
      if (!line.empty()) last = line;
    if (status != 0 || last.empty()) {
      l.error = "the career script failed (status " + std::to_string(status) + "): " + errors.str();
      return l;
    }
    const nlohmann::json end = nlohmann::json::parse(last);
    l.gameSeconds = end["t"].get<double>();
    l.scriptSeconds = end["rt"].get<double>();
    l.ok = true;
    return l;
  }();
  return length;
}

// The offroad program of this build.
std::string runnerProgram() {
  return (fs::read_symlink("/proc/self/exe").parent_path() / "offroad").string();
}

struct ChildRun {
  int status = -1;
  double seconds = 0;
  long maxRssKb = 0;
};

// Runs the program with `args`, output discarded; wall time from spawn to reaped exit.
ChildRun runChild(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  const std::string program = runnerProgram();
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);

  ChildRun run;
  const Clock::time_point begin = Clock::now();
  pid_t pid = 0;
  if (posix_spawn(&pid, program.c_str(), &files, nullptr, argv.data(), environ) != 0) {
    posix_spawn_file_actions_destroy(&files);
    return run;
  }
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  run.seconds = std::chrono::duration<double>(Clock::now() - begin).count();
  posix_spawn_file_actions_destroy(&files);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.maxRssKb = usage.ru_maxrss;
  return run;
}

// --- The career --------------------------------------------------------------------------------

// The career in this process, trace off, on a fresh store file each time. "x_realtime" is game
// seconds played per second of wall-clock time.
void BM_CareerInProcess(benchmark::State& state) {
  eng::setWarningsQuiet(true);
  const CareerLength& length = careerLength();
  if (!length.ok) {
    state.SkipWithError(length.error.c_str());
    return;
  }
  const fs::path store = workDir() / "career.db";
  for (auto _ : state) {
    state.PauseTiming();
    removeStore(store);
    eng::setLogEnabled(true);
    state.ResumeTiming();
    std::ostringstream errors;
    if (runner::runHeadless(careerOptions(store, ""), errors) != 0) {
      state.SkipWithError(("the career failed: " + errors.str()).c_str());
      break;
    }
  }
  state.counters["game_s"] = length.gameSeconds;
  state.counters["x_realtime"] =
      benchmark::Counter(length.gameSeconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CareerInProcess)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3)->Repetitions(5);

// The career as the program runs it, start-up and exit included, with its peak resident memory.
void BM_CareerProcess(benchmark::State& state) {
  const CareerLength& length = careerLength();
  if (!length.ok) {
    state.SkipWithError(length.error.c_str());
    return;
  }
  const fs::path store = workDir() / "career-process.db";
  long peakKb = 0;
  for (auto _ : state) {
    state.PauseTiming();
    removeStore(store);
    state.ResumeTiming();
    const ChildRun run = runChild({"--headless", "--scenes", kScenes, "--prefs", store.string(), "--script", kCareer});
    if (run.status != 0) {
      state.SkipWithError("offroad failed on the career script");
      break;
    }
    peakKb = std::max(peakKb, run.maxRssKb);
  }
  state.counters["game_s"] = length.gameSeconds;
  state.counters["x_realtime"] =
      benchmark::Counter(length.gameSeconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["peak_rss_MB"] = static_cast<double>(peakKb) / 1024.0;
}
BENCHMARK(BM_CareerProcess)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3)->Repetitions(3);

// --- Start-up --------------------------------------------------------------------------------

// From the program's start to the end of its first frame of "MainMenu" (exit included, so this
// is an upper bound), for a returning player: the store file already exists.
void BM_StartToFirstMenuFrame(benchmark::State& state) {
  const fs::path store = workDir() / "start.db";
  removeStore(store);
  const std::vector<std::string> args = {"--headless", "--scenes", kScenes, "--prefs", store.string(), "--frames", "1"};
  if (runChild(args).status != 0) {
    state.SkipWithError("offroad --headless --frames 1 failed");
    return;
  }
  for (auto _ : state) {
    const ChildRun run = runChild(args);
    if (run.status != 0) {
      state.SkipWithError("offroad --headless --frames 1 failed");
      break;
    }
    state.SetIterationTime(run.seconds);
  }
}
BENCHMARK(BM_StartToFirstMenuFrame)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5)
    ->Repetitions(11)
    ->ReportAggregatesOnly(true);

// --- Loading a level ---------------------------------------------------------------------------

// From the menu's load request to the end of the level's first frame (start-up steps, the
// vehicle on its start point, the first physics step): the frame that applies the load, then
// the level's first frame, its terrain file read too for a first read. Arguments: the level index; 1 for a scene folder read for the first
// time (the first level of a run), 0 for a scene the library has already checked (restart,
// next level).
void BM_GamePlayLoad(benchmark::State& state) {
  eng::setWarningsQuiet(true);
  const int level = static_cast<int>(state.range(0));
  const bool firstRead = state.range(1) != 0;
  runner::Options options;
  options.headless = true;
  options.prefs = ":memory:";
  runner::RunServices services;
  eng::Engine engine;
  std::ostringstream errors;
  if (!services.setUpHeadless(engine, options, errors)) {
    state.SkipWithError(errors.str().c_str());
    return;
  }
  auto library = std::make_shared<content::SceneLibrary>(kScenes);
  engine.setSceneBuilder(content::makeSceneBuilder(library));
  std::unique_ptr<platform::PhysicsInstallation> physics = platform::installPhysics(engine);
  services.store()->SetInt("One", 1);
  services.store()->SetInt("SelectedIndex", 0);
  services.store()->SetInt("SelectedLevel", level);
  const double dt = 1.0 / 60.0;
  std::string error;
  if (!engine.loadSceneNow("GamePlay", &error)) {  // checks the scene once before timing
    state.SkipWithError(error.c_str());
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    if (firstRead) {
      world::forgetTerrainMaps();
      world::forgetSceneryLists();
      library = std::make_shared<content::SceneLibrary>(kScenes);
      engine.setSceneBuilder(content::makeSceneBuilder(library));
    }
    if (!engine.loadSceneNow("MainMenu", &error)) {
      state.SkipWithError(error.c_str());
      break;
    }
    engine.step(dt);
    state.ResumeTiming();
    engine.loadScene("GamePlay");
    engine.step(dt);
    engine.step(dt);
    if (engine.sceneName() != "GamePlay" || !engine.loadError().empty()) {
      state.SkipWithError(("GamePlay did not load: " + engine.loadError()).c_str());
      break;
    }
  }
  // The figure counts only if the level really started: its root is the one switched on.
  const eng::GameObject* root = engine.find("Levels/Level" + std::to_string(level + 1));
  if (!root || !root->activeInHierarchy()) state.SkipWithError("the selected level root is not active after the load");
}
BENCHMARK(BM_GamePlayLoad)
    ->ArgsProduct({{0, 1, 2, 3, 4}, {1, 0}})
    ->ArgNames({"level", "firstRead"})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
