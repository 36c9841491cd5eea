// Clips are synthesised from their recipes, and the mixer gives every voice a channel.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <map>
#include <thread>

#include "engine/log.h"
#include "support/trace_capture.h"
#include "platform/audio/clip_synth.h"
#include "platform/audio/loudness.h"
#include "platform/audio/sdl_mixer/mixer_audio_output.h"

namespace {

using platform::ClipAudio;
using platform::Wave;
using ClipSpec = platform::ClipRecipe;

ClipSpec clip(const char* name, float tone, float seconds, Wave wave = Wave::Sine, float volume = 1.0f) {
  ClipSpec c;
  c.name = name;
  c.tone = tone;
  c.seconds = seconds;
  c.wave = wave;
  c.volume = volume;
  return c;
}

// Samples are widened to int before the absolute value is taken, so -32768 gives 32768, which an
// int16_t can't hold.
int peak(const ClipAudio& a) {
  int p = 0;
  for (int16_t s : a.samples) p = std::max(p, std::abs(static_cast<int>(s)));
  return p;
}

// Here frames counts sample frames, not single samples, so the sample array is this times the
// channel count. A playMilliseconds of 0 means the clip sets no time limit: it either plays
// through once or loops until stopped.
struct SynthCase {
  const char* name;
  ClipSpec spec;
  bool loop;
  size_t frames;
  bool repeat;
  int playMilliseconds;
};

TEST(ClipSynth, LengthAndRepetitionFollowTheClip) {
  // At 44100 Hz, 0.5 s gives 22050 frames. An 8 s one-shot is stored as a one-second segment of
  // 44100 frames that repeats for 8000 ms, while the same length as a loop has no limit. A length
  // of 1e9 s is cut to 600000 ms, ten minutes.
  const SynthCase cases[] = {
      {"short one-shot is whole", clip("beep", 440, 0.5f), false, 22050, false, 0},
      {"two seconds is still whole", clip("horn", 300, 2.0f), false, 88200, false, 0},
      {"long one-shot repeats a segment for its length", clip("engine", 110, 8.0f), false, 44100, true, 8000},
      {"loop repeats a segment forever", clip("music", 220, 8.0f), true, 44100, true, 0},
      {"short loop is one segment of its own length", clip("tick", 1000, 0.25f), true, 11025, true, 0},
      {"noise loop", clip("rain", 0, 3.0f, Wave::Noise), true, 44100, true, 0},
      {"length beyond the cap is capped", clip("long", 100, 1e9f), false, 44100, true, 600000},
      {"not-a-number length is one second", clip("nan", 100, NAN), false, 44100, false, 0},
      {"negative length is one frame", clip("neg", 100, -3.0f), false, 1, false, 0},
  };
  for (const SynthCase& c : cases) {
    SCOPED_TRACE(c.name);
    const ClipAudio a = platform::synthesizeClip(c.spec, c.loop, 44100, 2);
    EXPECT_EQ(a.samples.size(), c.frames * 2);
    EXPECT_EQ(a.repeat, c.repeat);
    EXPECT_EQ(a.playMilliseconds, c.playMilliseconds);
    EXPECT_EQ(a.sampleRate, 44100);
  }
}

TEST(ClipSynth, RepeatedSegmentsJoinWithoutAJump) {
  // 233.3 Hz does not fit a second exactly; the segment must still end where a period ends.
  const ClipAudio sine = platform::synthesizeClip(clip("hum", 233.3f, 10.0f), true, 44100, 1);
  ASSERT_TRUE(sine.repeat);
  const int first = sine.samples.front(), second = sine.samples[1], last = sine.samples.back();
  // When the segment repeats, the last sample is followed by the first, so that step may be no
  // larger than an ordinary one within the wave. The 2 allows for rounding to whole sample values.
  // One period here is about 189.03 frames, so whole periods rarely end on a whole frame.
  EXPECT_LE(std::abs(first - last), std::abs(second - first) + 2) << "no bigger a step than between neighbours";
  // A square wave's seam falls on one of its own edges: low half ends, high half begins.
  const ClipAudio square = platform::synthesizeClip(clip("buzz", 233.3f, 10.0f, Wave::Square), true, 44100, 1);
  EXPECT_GT(square.samples.front(), 0);
  EXPECT_LT(square.samples.back(), 0);
}

TEST(ClipSynth, VolumeLeavesHeadroomAndOneShotsFade) {
  const ClipAudio full = platform::synthesizeClip(clip("a", 440, 0.5f), false, 44100, 1);
  const ClipAudio half = platform::synthesizeClip(clip("a", 440, 0.5f, Wave::Sine, 0.5f), false, 44100, 1);
  // The loudness is an RMS level, and the peak of a sine is the square root of two times its RMS;
  // 32767 is full scale for 16-bit samples.
  const int sinePeak = static_cast<int>(platform::kClipLoudness * std::sqrt(2.0f) * 32767.0f);
  EXPECT_NEAR(peak(full), sinePeak, 200) << "a sine at the clips' loudness, well below full scale";
  EXPECT_NEAR(peak(half), sinePeak / 2, 200);
  EXPECT_EQ(full.samples.front(), 0);
  EXPECT_LT(std::abs(full.samples.back()), 200) << "the end fades out instead of clicking";
  const ClipAudio silent = platform::synthesizeClip(clip("s", 440, 0.5f, Wave::Sine, 0.0f), false, 44100, 1);
  EXPECT_EQ(peak(silent), 0);
}

TEST(ClipSynth, PitchAndNoiseAreWhatTheyClaim) {
  // A 441 Hz sine over one second crosses zero upwards 441 times.
  const ClipAudio a = platform::synthesizeClip(clip("a", 441, 1.0f), false, 44100, 1);
  int rising = 0;
  // Adds 1 for each step from below zero to zero or above. The clip starts at zero with no
  // negative sample before it, so the first rise may go uncounted, hence the tolerance of one.
  for (size_t i = 1; i < a.samples.size(); ++i) rising += a.samples[i - 1] < 0 && a.samples[i] >= 0;
  EXPECT_NEAR(rising, 441, 1);
  // Noise is the same for the same name and different for another.
  const ClipAudio n1 = platform::synthesizeClip(clip("rain", 0, 0.1f, Wave::Noise), false, 44100, 1);
  const ClipAudio n2 = platform::synthesizeClip(clip("rain", 0, 0.1f, Wave::Noise), false, 44100, 1);
  const ClipAudio n3 = platform::synthesizeClip(clip("wind", 0, 0.1f, Wave::Noise), false, 44100, 1);
  EXPECT_EQ(n1.samples, n2.samples);
  EXPECT_NE(n1.samples, n3.samples);
  // A tone above half the sample rate is brought down instead of aliasing.
  const ClipAudio high = platform::synthesizeClip(clip("hi", 20000, 0.1f), false, 8000, 1);
  // Sampled directly, 20000 Hz at 8000 Hz advances 2.5 periods per sample, which lands on a zero
  // of the sine each time and gives near silence. A clear peak shows that the tone was lowered.
  EXPECT_GT(peak(high), 1000);
}

// The output looks clips up in the table through a callback, so a test can redefine a clip by
// adding it again under the same name. The table is declared first and so outlives the output that
// reads it.
class MixerOutput : public ::testing::Test {
 protected:
  void SetUp() override {
    // The 0 keeps a driver that is already set in the environment. This has to come before the
    // output is built, because SDL reads the variable when it opens the audio device.
    setenv("SDL_AUDIODRIVER", "dummy", 0);  // no speakers needed: the dummy device mixes too
    add(clip("beep", 440, 0.5f));
    add(clip("music", 220, 8.0f));
    ClipSpec loop = clip("loop", 330, 3.0f);
    loop.loop = true;
    add(loop);
    out = std::make_unique<platform::MixerAudioOutput>([this](const std::string& name) -> std::optional<ClipSpec> {
      auto it = table.find(name);
      if (it == table.end()) return std::nullopt;
      return it->second;
    });
    // Skipping in SetUp also skips the test body, so the tests can use the output without checking
    // it again.
    if (!out->ok()) GTEST_SKIP() << "no SDL audio device, not even the dummy one";
  }
  void add(const ClipSpec& c) { table[c.name] = c; }
  // The map is sorted by name, so the recipes come out as beep, loop, music; the queued preload
  // test counts on that order.
  std::vector<ClipSpec> all() const {
    std::vector<ClipSpec> v;
    for (const auto& [name, c] : table) v.push_back(c);
    return v;
  }
  std::map<std::string, ClipSpec> table;
  std::unique_ptr<platform::MixerAudioOutput> out;
};

TEST_F(MixerOutput, EachVoicePlaysOnItsOwnChannel) {
  out->play(1, "music", 1.0f, true);
  out->play(2, "beep", 0.5f, false);
  EXPECT_TRUE(out->voicePlaying(1));
  EXPECT_TRUE(out->voicePlaying(2));
  EXPECT_NE(out->channelOf(1), out->channelOf(2));
  const int ch = out->channelOf(1);
  out->play(1, "beep", 1.0f, false);
  EXPECT_EQ(out->channelOf(1), ch) << "a voice keeps its channel when it plays again";
  out->stop(1);
  EXPECT_FALSE(out->voicePlaying(1));
  EXPECT_TRUE(out->voicePlaying(2)) << "stopping one voice leaves the others";
}

TEST_F(MixerOutput, ChannelsGrowAndIdleOnesAreReused) {
  // Looping clips never finish, so none of the 40 channels can fall idle and be reused while the
  // voices are still being added.
  for (uint32_t v = 1; v <= 40; ++v) out->play(v, "music", 1.0f, true);
  EXPECT_GE(out->channelCount(), 40);
  EXPECT_LE(out->channelCount(), platform::MixerAudioOutput::kMaxChannels);
  for (uint32_t v = 1; v <= 40; ++v) EXPECT_TRUE(out->voicePlaying(v)) << v;
  out->stop(5);
  // A stopped voice still reports its channel until another voice takes it over; only then does
  // channelOf(5) become -1.
  const int freed = out->channelOf(5);
  out->play(100, "music", 1.0f, true);
  EXPECT_EQ(out->channelOf(100), freed) << "the stopped voice's channel goes to the new one";
  EXPECT_EQ(out->channelOf(5), -1);
}

TEST_F(MixerOutput, ClipsAreSynthesisedOnceAndRenewedWhenRedefined) {
  out->preload(all());
  EXPECT_EQ(out->synthesisedClips(), 3u);
  out->play(1, "beep", 1.0f, false);
  EXPECT_EQ(out->synthesisedClips(), 3u) << "the preloaded one is used";
  // A one-shot fades out at its end and would be heard as a gap when repeated, so the looped form
  // is made and kept beside the one-shot: 3 clips become 4.
  out->play(1, "beep", 1.0f, true);
  EXPECT_EQ(out->synthesisedClips(), 4u) << "played as a loop it needs a seamless segment";
  add(clip("beep", 880, 0.5f));  // another scene defines it differently
  // The lookup now returns a recipe that differs from the one the stored clip was made from, so
  // the clip is made again in its old place.
  out->play(2, "beep", 1.0f, false);
  EXPECT_TRUE(out->voicePlaying(2));
  EXPECT_EQ(out->synthesisedClips(), 4u) << "replaced, not added";
}

TEST_F(MixerOutput, AQueuedPreloadMakesOneClipAStepAndAPlayDoesNotWaitForItsTurn) {
  out->queuePreload(all());  // beep, loop, music
  EXPECT_EQ(out->synthesisedClips(), 0u) << "queuing makes nothing yet";
  out->play(1, "music", 1.0f, false);
  EXPECT_TRUE(out->voicePlaying(1)) << "played before its turn, it is made at once";
  EXPECT_EQ(out->synthesisedClips(), 1u);
  // One a step in the table's order; the one already played is not made again.
  for (const size_t expected : {2u, 3u, 3u}) {
    // The play above made music, so the count starts at 1. The steps then make beep (2) and loop
    // (3), and the third only passes over music: it still returns true, because an entry was taken
    // from the queue, but the count stays at 3.
    EXPECT_TRUE(out->preloadNext());
    EXPECT_EQ(out->synthesisedClips(), expected);
  }
  EXPECT_FALSE(out->preloadNext()) << "nothing left";
  out->queuePreload({clip("other", 550, 0.2f)});
  out->queuePreload({clip("late", 660, 0.2f)});  // the next scene's queue replaces the last's
  // Only "late" is left in the queue, so a single step empties it and the total goes from 3 to 4;
  // "other" is never made.
  EXPECT_TRUE(out->preloadNext());
  EXPECT_FALSE(out->preloadNext());
  EXPECT_EQ(out->synthesisedClips(), 4u);
}

TEST_F(MixerOutput, MusicStreamsOnItsChannelAndStopsRestartsAndRenewsLikeAClip) {
  ClipSpec song = clip("song", 220, 8.0f);
  // This field is what sets the song apart from the plain clips: it is streamed, so
  // streamedFrames() reports a position for its voice instead of -1.
  song.sound = "music";
  song.loop = true;
  add(song);
  out->preload(all());
  out->play(1, "song", 0.8f, false);
  out->play(2, "beep", 1.0f, false);
  ASSERT_TRUE(out->voicePlaying(1));
  EXPECT_EQ(out->streamedFrames(2), -1) << "a plain clip plays its samples";
  // The dummy device mixes in real time: the music is read while it plays.
  for (int i = 0; i < 100 && out->streamedFrames(1) < 4096; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // The wait above gives up after 100 rounds of 10 ms, about a second, so a device that reads
  // nothing fails here instead of hanging the test.
  EXPECT_GE(out->streamedFrames(1), 4096);
  EXPECT_TRUE(out->voicePlaying(1)) << "a loop plays on";
  // The count has passed 4096 by now, so a smaller value straight after this call can only come
  // from a restart.
  out->play(1, "song", 0.8f, true);
  EXPECT_LT(out->streamedFrames(1), 4096) << "played again, it starts over";
  out->play(1, "beep", 1.0f, false);
  EXPECT_EQ(out->streamedFrames(1), -1) << "the voice's channel no longer streams";
  out->play(3, "song", 1.0f, true);
  ASSERT_TRUE(out->voicePlaying(3));
  out->stop(3);
  EXPECT_FALSE(out->voicePlaying(3));
  out->play(3, "song", 1.0f, true);
  song.tone = 330;  // another scene's song of the same name
  add(song);
  // Playing the name again is what brings in the new definition. Voice 3 was still on the old song
  // and is stopped, although this call is for voice 4.
  out->play(4, "song", 1.0f, true);
  EXPECT_FALSE(out->voicePlaying(3)) << "the old song stops with its definition";
  EXPECT_TRUE(out->voicePlaying(4));
}

TEST_F(MixerOutput, UnknownClipsAndOddVolumesDoNotBreakAnything) {
  // This setting outlives the test, so it is turned back on the last line. The checks in between
  // are EXPECTs, which don't return early and skip that.
  eng::setWarningsQuiet(true);
  out->play(1, "nope", 1.0f, false);
  EXPECT_EQ(out->channelOf(1), -1);
  out->play(1, "nope", 1.0f, false);  // warned once only; still nothing
  out->play(2, "beep", NAN, false);
  out->setVolume(2, 7.0f);
  // Voice 99 has never played, so it has no channel; changing its volume or stopping it must
  // simply do nothing.
  out->setVolume(99, 0.5f);
  out->stop(99);
  // Live sounds with nonsense values are clamped on their way to the audio thread.
  out->setVehicleSound({true, NAN, 7.0f, 3, -1.0f, true});
  out->soundEvent(platform::SoundEvent::Impact, 40.0f);
  out->setRain(true);
  out->setEffectsVolume(NAN);
  EXPECT_TRUE(out->voicePlaying(2));
  eng::setWarningsQuiet(false);
}

TEST(BrokenAudioDevice, LeavesTheGameSilentWithOneWarning) {
  const char* before = std::getenv("SDL_AUDIODRIVER");
  // Copied at once, because setenv may invalidate the pointer that getenv returned.
  const std::string kept = before ? before : "";
  // Overwrites, unlike the fixture above, because an earlier test in the same process may already
  // have chosen the dummy driver.
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  frametest::TraceCapture trace;
  {
    // The inner block destroys the output before the warnings are counted, so the single warning
    // allowed covers its whole life, shutdown included.
    platform::MixerAudioOutput out([](const std::string&) { return std::optional<ClipSpec>(clip("beep", 440, 0.5f)); });
    EXPECT_FALSE(out.ok());
    out.preload({clip("beep", 440, 0.5f)});
    out.play(1, "beep", 1.0f, false);
    out.setVolume(1, 0.5f);
    out.stop(1);
    out.setVehicleSound({true, 3000.0f, 1.0f, 2, 0.5f, true});
    out.soundEvent(platform::SoundEvent::Splash, 1.0f);
    out.setRain(true);
    out.setEffectsVolume(0.5f);
    EXPECT_FALSE(out.voicePlaying(1));
    EXPECT_EQ(out.synthesisedClips(), 0u) << "nothing is made for a device that is not there";
  }
  const auto warnings = trace.events("warning");
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].dump().find("silent"), std::string::npos) << warnings[0].dump();
  // Puts the variable back as it was, unset included. MixerOutput's SetUp doesn't overwrite an
  // existing value, so a leftover bad driver would make its tests skip.
  if (before)
    setenv("SDL_AUDIODRIVER", kept.c_str(), 1);
  else
    unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
