// The audio's costs: the live sounds (engine note, a skid, rain) as the mixer callback makes
// them, per second of 48 kHz stereo (the "coreShare" counter is the processor time one
// second of sound takes, printed as a time: at most 50 ms, 5 % of one core), and synthesising every clip a scene declares, which
// the window does when the scene loads (MainMenu is on the way to the first menu frame).
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/clip_table.h"
#include "platform/audio/clip_synth.h"
#include "platform/audio/live_sounds.h"
#include "platform/window/sdl/clip_recipes.h"

namespace {

constexpr int kRate = 48000;
constexpr size_t kCallbackFrames = 1024;

void BM_LiveSoundsOneSecond(benchmark::State& state) {
  platform::LiveSounds live(kRate);
  platform::VehicleSound sound;
  sound.engineRunning = true;
  sound.rpm = 3200.0f;
  sound.throttle = 0.8f;
  sound.skid = state.range(0) ? 0.6f : 0.0f;
  live.setVehicle(sound);
  live.setRain(state.range(0) != 0);
  std::vector<int16_t> buffer(kCallbackFrames * 2);
  for (auto _ : state) {
    for (size_t done = 0; done < static_cast<size_t>(kRate); done += kCallbackFrames) {
      std::fill(buffer.begin(), buffer.end(), int16_t{0});
      live.mixInto(buffer.data(), kCallbackFrames, 2);
      benchmark::DoNotOptimize(buffer.data());
    }
  }
  state.counters["coreShare"] = benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate |
                                                            benchmark::Counter::kInvert);
}
// 0: the engine alone; 1: the engine with a skid and rain.
BENCHMARK(BM_LiveSoundsOneSecond)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

std::vector<platform::ClipRecipe> sceneClips(const std::string& scene) {
  std::ifstream in(std::string(OFFROAD_SOURCE_DIR) + "/scenes/" + scene + ".json");
  const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
  content::ClipTable table;
  std::vector<std::string> errors;
  if (doc.is_object() && doc.contains("clips")) content::ClipTable::read(doc["clips"], scene, table, errors);
  return platform::clipRecipes(&table);
}

void BM_SynthesiseSceneClips(benchmark::State& state, const std::string& scene) {
  const std::vector<platform::ClipRecipe> clips = sceneClips(scene);
  if (clips.empty()) return state.SkipWithError(("no clips in " + scene).c_str());
  for (auto _ : state)
    for (const platform::ClipRecipe& c : clips) benchmark::DoNotOptimize(platform::synthesizeClip(c, c.loop, 44100, 2));
  state.counters["clips"] = static_cast<double>(clips.size());
}
BENCHMARK_CAPTURE(BM_SynthesiseSceneClips, MainMenu, std::string("MainMenu"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SynthesiseSceneClips, GamePlay, std::string("GamePlay"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SynthesiseSceneClips, OverView, std::string("OverView"))->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
