// The synthesis measured without listening: the engine note's pitch and brightness, silence
// around the engine's run, the live sounds' mixing, every clip's loudness and seamless loops.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/audio/clip_synth.h"
#include "platform/audio/engine_note.h"
#include "platform/audio/live_sounds.h"
#include "platform/audio/loudness.h"
#include "platform/audio/music_loop.h"
#include "support/signal_measures.h"

namespace {

constexpr int kRate = 48000;

// `seconds` of the engine note, after `settle` seconds at the same setting.
std::vector<float> engineNote(float rpm, float throttle, float seconds, float settle = 0.3f) {
  platform::EngineNote note(kRate);
  note.setTarget(true, rpm, throttle);
  std::vector<float> warm(static_cast<size_t>(settle * kRate), 0.0f);
  note.render(warm.data(), warm.size(), 1.0f);
  std::vector<float> out(static_cast<size_t>(seconds * kRate), 0.0f);
  note.render(out.data(), out.size(), 1.0f);
  return out;
}

std::vector<float> mono(const platform::ClipAudio& a) {
  std::vector<float> out;
  for (size_t i = 0; i < a.samples.size(); i += static_cast<size_t>(a.channels))
    out.push_back(static_cast<float>(a.samples[i]) / 32767.0f);
  return out;
}

float peakOf(const std::vector<float>& x) {
  float p = 0.0f;
  for (float v : x) p = std::max(p, std::fabs(v));
  return p;
}

TEST(EngineNote, PitchFollowsTheRevs) {
  // Two firings a revolution: the note's fundamental is rpm / 30 Hz.
  for (float rpm : {850.0f, 1500.0f, 3000.0f, 5200.0f}) {
    SCOPED_TRACE(rpm);
    const std::vector<float> x = engineNote(rpm, 0.5f, 0.25f);
    const float expected = rpm / 30.0f;
    // Searched over more than an octave each way, so a wrong octave would show.
    EXPECT_NEAR(signal_test::fundamentalHz(x, kRate, expected / 2.5f, expected * 2.5f), expected, expected * 0.02f);
  }
}

TEST(EngineNote, BrightnessFollowsTheThrottle) {
  float previous = 0.0f;
  for (float throttle : {0.0f, 0.5f, 1.0f}) {
    SCOPED_TRACE(throttle);
    const float centroid = signal_test::spectralCentroidHz(engineNote(2500.0f, throttle, 0.1f), kRate);
    EXPECT_GT(centroid, previous * 1.2f) << "each step opens the throttle and brightens the note clearly";
    previous = centroid;
  }
  // Same revs, so the same pitch whatever the throttle.
  EXPECT_NEAR(signal_test::fundamentalHz(engineNote(2500.0f, 1.0f, 0.25f), kRate, 40.0f, 200.0f), 2500.0f / 30.0f, 2.0f);
}

TEST(EngineNote, SilentUntilStartedAndAfterItStops) {
  platform::EngineNote note(kRate);
  std::vector<float> x(kRate / 2, 0.0f);
  note.render(x.data(), x.size(), 1.0f);
  EXPECT_EQ(peakOf(x), 0.0f) << "never started";
  note.setTarget(true, 900.0f, 0.0f);
  note.render(x.data(), x.size(), 1.0f);
  EXPECT_GT(signal_test::loudestRms(x, kRate), platform::kClipLoudness * 0.4f) << "idling once started";
  note.setTarget(false, 900.0f, 0.0f);
  std::fill(x.begin(), x.end(), 0.0f);
  note.render(x.data(), x.size(), 1.0f);  // fades out within the half second
  std::vector<float> after(kRate / 4, 0.0f);
  note.render(after.data(), after.size(), 1.0f);
  EXPECT_EQ(peakOf(after), 0.0f) << "stopped";
  EXPECT_FALSE(note.audible());
  // Nonsense targets are clamped, never turned into noise or NaN.
  note.setTarget(true, NAN, INFINITY);
  note.render(x.data(), x.size(), 1.0f);
  for (float v : x) ASSERT_TRUE(std::isfinite(v));
  EXPECT_LT(peakOf(x), 1.0f);
}

TEST(LiveSounds, MixOntoTheChannelsAtTheEffectsVolume) {
  platform::LiveSounds live(kRate);
  std::vector<int16_t> frames(2 * 4800, 1000);
  live.mixInto(frames.data(), 4800, 2);
  EXPECT_EQ(frames, std::vector<int16_t>(2 * 4800, 1000)) << "nothing live: the mix is untouched";

  platform::VehicleSound engine;
  engine.engineRunning = true;
  engine.rpm = 3000.0f;
  engine.throttle = 1.0f;
  live.setVehicle(engine);
  std::vector<float> loud(kRate / 2), quiet(kRate / 2), muted(kRate / 2);
  live.render(loud.data(), loud.size());
  live.setEffectsVolume(0.25f);
  live.render(quiet.data(), quiet.size());
  live.setEffectsVolume(0.0f);
  live.render(muted.data(), muted.size());
  EXPECT_NEAR(signal_test::loudestRms(quiet, kRate) / signal_test::loudestRms(loud, kRate), 0.25f, 0.05f);
  EXPECT_EQ(peakOf(muted), 0.0f);

  // Stereo frames get the same sound on both channels, and a full mix saturates, never wraps.
  live.setEffectsVolume(1.0f);
  std::vector<int16_t> full(2 * 4800, 32000);
  live.mixInto(full.data(), 4800, 2);
  for (size_t i = 0; i < full.size(); i += 2) {
    ASSERT_EQ(full[i], full[i + 1]);
    ASSERT_GT(full[i], 0) << "no wrap-around to negative";
  }
}

TEST(LiveSounds, SkidsRainKnocksAndSplashesSoundAndFallSilentAgain) {
  struct Case {
    const char* name;
    void (*start)(platform::LiveSounds&);
    void (*end)(platform::LiveSounds&);
  } cases[] = {
      {"skid on loose ground", [](platform::LiveSounds& l) { l.setVehicle({false, 0, 0, 0, 0.8f, false}); },
       [](platform::LiveSounds& l) { l.setVehicle({}); }},
      {"skid on rock", [](platform::LiveSounds& l) { l.setVehicle({false, 0, 0, 0, 0.8f, true}); },
       [](platform::LiveSounds& l) { l.setVehicle({}); }},
      {"rain", [](platform::LiveSounds& l) { l.setRain(true); }, [](platform::LiveSounds& l) { l.setRain(false); }},
      {"knock", [](platform::LiveSounds& l) { l.trigger(platform::SoundEvent::Impact, 1.0f); },
       [](platform::LiveSounds&) {}},
      {"splash", [](platform::LiveSounds& l) { l.trigger(platform::SoundEvent::Splash, 1.0f); },
       [](platform::LiveSounds&) {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::LiveSounds live(kRate);
    c.start(live);
    std::vector<float> on(kRate), off(kRate / 2);
    live.render(on.data(), on.size());
    const float level = signal_test::loudestRms(on, kRate);
    EXPECT_GT(level, platform::kClipLoudness * 0.2f) << "heard (the rain, a background, sits lowest)";
    EXPECT_LT(level, platform::kClipLoudness * 3.0f) << "about as loud as a clip, never harsh";
    EXPECT_LT(peakOf(on), 0.95f);
    c.end(live);
    live.render(off.data(), off.size());  // the fade (rain takes a second)
    live.render(off.data(), off.size());
    live.render(off.data(), off.size());
    EXPECT_EQ(peakOf(off), 0.0f) << "gone again";
  }
  // A squeal is a tone (it repeats itself at its period); the hiss of loose ground is noise.
  platform::LiveSounds hiss(kRate), squeal(kRate);
  hiss.setVehicle({false, 0, 0, 0, 1.0f, false});
  squeal.setVehicle({false, 0, 0, 0, 1.0f, true});
  std::vector<float> h(kRate / 4), s(kRate / 4);
  hiss.render(h.data(), h.size());
  squeal.render(s.data(), s.size());
  EXPECT_GT(signal_test::periodicity(s, kRate, 1000.0f, 2000.0f), 0.6f);
  EXPECT_LT(signal_test::periodicity(h, kRate, 1000.0f, 2000.0f), 0.3f);
}

TEST(ClipLoudness, TheGatedMeasureHearsTheSoundNotTheSilenceAround) {
  // A sine of amplitude a is a / sqrt(2) loud, alone or followed by three times as much silence.
  std::vector<float> sine(44100);
  for (size_t i = 0; i < sine.size(); ++i) sine[i] = 0.5f * std::sin(2.0f * 3.14159265f * 441.0f * i / 44100.0f);
  EXPECT_NEAR(platform::gatedLoudness(sine, 44100), 0.5f / std::sqrt(2.0f), 0.002f);
  std::vector<float> padded = sine;
  padded.resize(4 * 44100, 0.0f);
  EXPECT_NEAR(platform::gatedLoudness(padded, 44100), 0.5f / std::sqrt(2.0f), 0.002f);
  // A quiet tail 30 dB down is left out; one 6 dB down counts.
  std::vector<float> tail = sine;
  for (size_t i = 0; i < sine.size(); ++i) tail.push_back(sine[i] * 0.03f);
  EXPECT_NEAR(platform::gatedLoudness(tail, 44100), 0.5f / std::sqrt(2.0f), 0.002f);
  std::vector<float> half = sine;
  for (size_t i = 0; i < sine.size(); ++i) half.push_back(sine[i] * 0.5f);
  EXPECT_NEAR(platform::gatedLoudness(half, 44100), 0.5f / std::sqrt(2.0f) * std::sqrt(0.625f), 0.003f);
  EXPECT_EQ(platform::gatedLoudness(std::vector<float>(100, 0.0f), 44100), 0.0f);
}

TEST(ClipLoudness, EverySoundComesOutEquallyLoud) {
  std::vector<platform::ClipRecipe> recipes;
  for (const std::string& sound : platform::clipSounds()) {
    platform::ClipRecipe r;
    r.name = sound + "Clip";
    r.sound = sound;
    r.tone = 330.0f;
    r.seconds = sound == "music" ? 8.0f : 1.0f;
    r.loop = sound == "music";
    recipes.push_back(r);
  }
  for (platform::Wave w : {platform::Wave::Square, platform::Wave::Noise}) {
    platform::ClipRecipe r;
    r.name = "plain";
    r.tone = 330.0f;
    r.wave = w;
    recipes.push_back(r);
  }
  for (const platform::ClipRecipe& r : recipes) {
    SCOPED_TRACE(r.sound + " " + std::to_string(static_cast<int>(r.wave)));
    const std::vector<float> x = mono(platform::synthesizeClip(r, r.loop, 44100, 2));
    EXPECT_NEAR(platform::gatedLoudness(x, 44100), platform::kClipLoudness, platform::kClipLoudness * 0.05f);
    EXPECT_LE(peakOf(x), platform::kClipPeak + 0.001f);
  }
  // Volume trims from there.
  platform::ClipRecipe coin;
  coin.name = "coin";
  coin.sound = "coin";
  coin.seconds = 0.5f;
  const float full = platform::gatedLoudness(mono(platform::synthesizeClip(coin, false, 44100, 1)), 44100);
  coin.volume = 0.5f;
  EXPECT_NEAR(platform::gatedLoudness(mono(platform::synthesizeClip(coin, false, 44100, 1)), 44100), full * 0.5f, 0.01f);
}

TEST(MusicLoop, BarsFillTheLoopAtAModerateTempo) {
  for (float seconds : {8.0f, 10.0f, 12.0f, 3.0f}) {
    SCOPED_TRACE(seconds);
    const platform::MusicLoopPlan plan = platform::planMusicLoop(seconds);
    EXPECT_NEAR(plan.bars * 4 * 60.0f / plan.beatsPerMinute, seconds, 1e-3f) << "whole bars, exactly the length";
    EXPECT_GE(plan.beatsPerMinute, 80.0f);
    EXPECT_LE(plan.beatsPerMinute, 140.0f);
  }
}

TEST(MusicLoop, RepeatsWithoutASeamAndEachNameIsItsOwnTune) {
  platform::ClipRecipe r;
  r.name = "menuMusic";
  r.sound = "music";
  r.tone = 196.0f;
  r.seconds = 8.0f;
  r.loop = true;
  const platform::ClipAudio a = platform::synthesizeClip(r, true, 44100, 2);
  ASSERT_TRUE(a.repeat);
  EXPECT_EQ(a.playMilliseconds, 0);
  EXPECT_EQ(a.samples.size(), 8u * 44100u * 2u);
  const std::vector<float> x = mono(a);
  // The step from the last sample to the first is no bigger than the steps inside the loop.
  std::vector<float> steps;
  for (size_t i = 1; i < x.size(); ++i) steps.push_back(std::fabs(x[i] - x[i - 1]));
  std::sort(steps.begin(), steps.end());
  const float typicalLarge = steps[steps.size() * 99 / 100];
  EXPECT_LE(std::fabs(x.front() - x.back()), typicalLarge) << "no click at the wrap";
  // The wrapped tail is there: the loop's start already rings with the notes of its end.
  EXPECT_GT(std::fabs(x[10]) + std::fabs(x[20]) + std::fabs(x[30]), 0.0f);

  EXPECT_EQ(platform::synthesizeClip(r, true, 44100, 2).samples, a.samples) << "the same every run";
  platform::ClipRecipe other = r;
  other.name = "overviewMusic";
  EXPECT_NE(platform::synthesizeClip(other, true, 44100, 2).samples, a.samples);
  // Played once it still composes the whole loop and plays it for its length.
  const platform::ClipAudio once = platform::synthesizeClip(r, false, 44100, 2);
  EXPECT_TRUE(once.repeat);
  EXPECT_EQ(once.playMilliseconds, 8000);
  // The key moves the notes.
  platform::ClipRecipe otherKey = r;
  otherKey.tone = 220.0f;
  EXPECT_NE(platform::synthesizeClip(otherKey, true, 44100, 2).samples, a.samples);
}

}  // namespace
