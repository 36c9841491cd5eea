// The audio's costs: the live sounds (engine note, a skid, rain) as the mixer callback makes
// them, per second of 48 kHz stereo (the "coreShare" counter is the processor time one
// second of sound takes, printed as a time: at most 50 ms, 5 % of one core), synthesising every clip a scene declares
// whole, and what the window does with them when the scene loads (music as notes only; MainMenu
// is on the way to the first menu frame), then a streamed music block and a loop's loudness.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/clip_table.h"
#include "platform/audio/clip_synth.h"
#include "platform/audio/live_sounds.h"
#include "platform/audio/music_stream.h"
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

// What the mixer does when a scene loads: music loops only written as notes (streamed while
// they play), every other clip synthesised whole. "pcm_kb" is what the scene's clips keep as
// samples; the whole synthesis above keeps the music's samples too.
void BM_PrepareSceneClips(benchmark::State& state, const std::string& scene) {
  const std::vector<platform::ClipRecipe> clips = sceneClips(scene);
  if (clips.empty()) return state.SkipWithError(("no clips in " + scene).c_str());
  size_t kept = 0;
  for (auto _ : state) {
    kept = 0;
    for (const platform::ClipRecipe& c : clips) {
      platform::ClipAudio audio;
      auto track = platform::streamedMusic(c, c.loop, 44100, 2, audio);
      if (!track) audio = platform::synthesizeClip(c, c.loop, 44100, 2);
      kept += audio.samples.size() * sizeof(int16_t);
      benchmark::DoNotOptimize(track);
    }
  }
  state.counters["pcm_kb"] = static_cast<double>(kept) / 1024.0;
}
BENCHMARK_CAPTURE(BM_PrepareSceneClips, GamePlay, std::string("GamePlay"))->Unit(benchmark::kMillisecond);

// A level's music loop as the scenes ask for one: 8 s at 220 Hz.
platform::ClipRecipe levelLoopRecipe() {
  platform::ClipRecipe r;
  r.name = "track1";
  r.sound = "music";
  r.tone = 220;
  r.seconds = 8;
  r.loop = true;
  return r;
}

// One 1024-frame block of a streamed level loop, as the channel's effect reads it on the audio
// thread (the first read also measures the loop's loudness: that one is timed apart).
void BM_StreamMusicBlock(benchmark::State& state) {
  const platform::ClipRecipe r = levelLoopRecipe();
  platform::ClipAudio audio;
  auto track = platform::streamedMusic(r, true, 44100, 2, audio);
  if (!track) return state.SkipWithError("not streamed");
  track->gain();
  platform::MusicStream stream(track, 2);
  std::vector<int16_t> block(kCallbackFrames * 2);
  for (auto _ : state) stream.read(block.data(), kCallbackFrames);
}
BENCHMARK(BM_StreamMusicBlock)->Unit(benchmark::kMicrosecond);

void BM_MeasureMusicLoudness(benchmark::State& state) {
  const platform::ClipRecipe r = levelLoopRecipe();
  for (auto _ : state) {
    platform::ClipAudio audio;
    auto track = platform::streamedMusic(r, true, 44100, 2, audio);
    benchmark::DoNotOptimize(track->gain());
  }
}
BENCHMARK(BM_MeasureMusicLoudness)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
