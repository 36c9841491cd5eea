// Whether the windowed frame holds its budget: for each level, the autopilot drives it in a
// window at the fixed step while the resolution controller picks the 3D scale, and the same
// with the view pinned at full resolution beside it. Each reports the scale the frames settled
// at, frame time p50 / p99 (a frame's start to its present, the GPU finished by the frame
// fence), draw calls and triangles. Then the program as a player starts it: the time from
// launch to the first main-menu frame presented (first start, whose quality probe times the
// frames after it, and a later one; the game prints its start-up steps with --start-times),
// the peak resident memory of a windowed drive, and the install size (the stripped program,
// its scenes, settings and fonts).
// Goals: p99 <= 16.7 ms at a scale >= 0.5, <= 200 draw calls, cold start <= 0.6 s,
// peak RSS <= 150 MB, install <= 35 MB. Run it as
//   LP_NUM_THREADS=2 taskset -c A,B build/bench_frame_budget
// Draws off screen (SDL_VIDEODRIVER=offscreen) unless a driver is chosen.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "content/clip_table.h"
#include "bench_window.h"
#include "windowed_game.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "platform/store/pref_store.h"
#include "platform/window/run_windowed.h"
#include "run/command_line.h"
#include "run/level_autopilot.h"
#include "run/service_setup.h"

namespace {

namespace fs = std::filesystem;

using bench::percentile;
using bench::WindowedGame;

// Level range(0) (0-based) driven by the autopilot; range(1) 0 lets the controller choose the
// scale, 100 pins full resolution.
void BM_DriveLevel(benchmark::State& state) {
  eng::setWarningsQuiet(true);
  eng::setLogEnabled(false);
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  const int level = static_cast<int>(state.range(0));
  const bool pinned = state.range(1) != 0;
  // The level's start (until the engine start takes a press), a second of driving to settle,
  // then the measured drive: fewer frames pinned, as each is dear.
  constexpr int kMostStartFrames = 6000;  // intros run their own game time; longer fails the case
  constexpr int kStartFrames = 30;
  const int measured = pinned ? 30 : 90;
  std::vector<double> ms, scales;
  std::vector<double> drawCalls, triangles;
  int status = 0;
  for (auto _ : state) {
    WindowedGame game;
    if (!game.setUp(level)) return state.SkipWithError(game.error.c_str());
    platform::WindowOptions window = game.windowOptions("GamePlay");
    window.sceneScale = pinned ? 1.0f : 0.0f;
    window.fixedStep = 1.0 / 30.0;
    int frame = 0;
    window.afterPresent = [&](const platform::WindowOptions::FrameFigures& f) {
      if (++frame <= kStartFrames) return;
      ms.push_back(f.seconds * 1e3);
      scales.push_back(f.sceneScale);
      drawCalls.push_back(f.drawCalls);
      triangles.push_back(static_cast<double>(f.triangles));
    };
    // As a player drives: the engine start pressed once it takes a press, then the route; the
    // frames until then are not counted.
    runner::LevelAutopilot pilot(game.engine, level + 1);
    window.scripted = [&](const platform::ScriptedFrames& frames) {
      for (int i = 0; pilot.stage() != runner::LevelAutopilot::Stage::Driving; ++i) {
        if (i == kMostStartFrames || !frames.step()) return 1;
        frame = 0;
      }
      for (int i = 0; i < kStartFrames + measured; ++i)
        if (!frames.step()) return 1;
      return 0;
    };
    status = game.run(window);
  }
  if (status != 0 || ms.empty()) return state.SkipWithError("the windowed drive failed");
  state.counters["scale"] = percentile(scales, 0.5);
  state.counters["scale_end"] = scales.back();
  state.counters["p50_ms"] = percentile(ms, 0.5);
  state.counters["p99_ms"] = percentile(ms, 0.99);
  state.counters["drawCalls"] = percentile(drawCalls, 1.0);
  state.counters["triangles"] = percentile(triangles, 0.5);
}
BENCHMARK(BM_DriveLevel)
    ->ArgsProduct({{0, 1, 2, 3, 4}, {0, 100}})
    ->ArgNames({"level", "pinned"})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

std::string programBeside(const char* name) {
  return (fs::read_symlink("/proc/self/exe").parent_path() / name).string();
}

struct ChildRun {
  double seconds = 0;
  long peakKb = 0;
  int status = -1;
  // Seconds from the launch to the end of each start-up step the game printed (--start-times).
  std::map<std::string, double> steps;
};

// Runs the game with `args`, its errors discarded: wall time to its exit, peak resident memory,
// and the start-up steps it printed on the steady clock, which this process shares.
ChildRun runGame(const std::vector<std::string>& args) {
  ChildRun r;
  const std::string program = programBeside("offroad");
  int out[2];
  if (pipe(out) != 0) return r;
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    dup2(out[1], STDOUT_FILENO);
    close(out[0]);
    close(out[1]);
    freopen("/dev/null", "w", stderr);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  close(out[1]);
  std::string printed;
  char buffer[4096];
  for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) printed.append(buffer, static_cast<size_t>(n));
  close(out[0]);
  int wstatus = 0;
  rusage usage{};
  if (pid > 0 && wait4(pid, &wstatus, 0, &usage) == pid) {
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    r.peakKb = usage.ru_maxrss;
    r.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
  }
  const double launched = std::chrono::duration<double>(start.time_since_epoch()).count();
  std::istringstream lines(printed);
  for (std::string word, step; lines >> word;) {
    double at = 0;
    if (word == "start-up" && lines >> step >> at) r.steps[step] = at - launched;
  }
  return r;
}

// Launch to the first main-menu frame presented: a first start on a fresh store, run for a
// few frames so its quality probe (which times frames after the first) stores the graphics
// settings, and a later start that reads them and stops after its first frame. Also the later
// start's launch to exit, and the first start's launch to its probe's choice.
void BM_ColdStart(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  const fs::path prefs = fs::temp_directory_path() / ("offroad_bench_start_" + std::to_string(getpid()) + ".db");
  ChildRun first, later;
  for (auto _ : state) {
    fs::remove(prefs);
    first = runGame({"--prefs", prefs.string(), "--frames", "8", "--start-times"});
    later = runGame({"--prefs", prefs.string(), "--frames", "1", "--start-times"});
  }
  for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(prefs.string() + suffix);
  if (first.status != 0 || later.status != 0) return state.SkipWithError("the game did not start");
  if (!first.steps.count("first-frame") || !later.steps.count("first-frame"))
    return state.SkipWithError("the game printed no first-frame step");
  if (!first.steps.count("probe") || later.steps.count("probe"))
    return state.SkipWithError("the first start did not store the graphics settings the later one reads");
  state.counters["first_start_s"] = first.steps["first-frame"];
  state.counters["first_probe_s"] = first.steps["probe"];
  state.counters["later_start_s"] = later.steps["first-frame"];
  state.counters["later_exit_s"] = later.seconds;
}
BENCHMARK(BM_ColdStart)->Iterations(1)->Unit(benchmark::kSecond);

// Peak resident memory of a windowed session: the main menu for a second, then the biggest
// level (level 5) driven by the autopilot for 250 frames (20 s of play at the fixed step).
void BM_PeakMemory(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  const fs::path script = fs::temp_directory_path() / ("offroad_bench_drive_" + std::to_string(getpid()) + ".script");
  std::ofstream(script) << "wait 1\npref One 1\npref Two 1\npref SelectedLevel 4\nload GamePlay\n"
                           "await active GamePlay.enginestartBtn 60\npress GamePlay.enginestartBtn\n"
                           "drive auto\nframes 250\n";
  ChildRun run;
  for (auto _ : state) run = runGame({"--prefs", ":memory:", "--dt", "0.08", "--script", script.string()});
  fs::remove(script);
  if (run.status != 0) return state.SkipWithError("the windowed drive failed");
  state.counters["peak_rss_mb"] = static_cast<double>(run.peakKb) / 1024.0;
}
BENCHMARK(BM_PeakMemory)->Iterations(1)->Unit(benchmark::kSecond);

uint64_t folderBytes(const fs::path& folder) {
  uint64_t bytes = 0;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec))
    if (it->is_regular_file()) bytes += it->file_size();
  return bytes;
}

// What a player installs: the program without its debug information, its scenes, settings and
// fonts.
void BM_InstallSize(benchmark::State& state) {
  const fs::path stripped = fs::temp_directory_path() / ("offroad_bench_stripped_" + std::to_string(getpid()));
  uint64_t program = 0, data = 0;
  for (auto _ : state) {
    const std::string command = "strip -o '" + stripped.string() + "' '" + programBeside("offroad") + "'";
    if (std::system(command.c_str()) != 0) return state.SkipWithError("strip failed");
    program = fs::file_size(stripped);
    fs::remove(stripped);
    data = folderBytes(fs::path(OFFROAD_SOURCE_DIR) / "scenes") + folderBytes(fs::path(OFFROAD_SOURCE_DIR) / "settings") +
           folderBytes(fs::read_symlink("/proc/self/exe").parent_path() / "fonts");
  }
  state.counters["program_mb"] = static_cast<double>(program) / 1e6;
  state.counters["data_mb"] = static_cast<double>(data) / 1e6;
  state.counters["install_mb"] = static_cast<double>(program + data) / 1e6;
}
BENCHMARK(BM_InstallSize)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
