// Music played a block at a time from its notes: the same bytes as the loop synthesised whole,
// wherever the blocks begin and however many times it loops; a restart plays it from its start.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/clip_synth.h"
#include "platform/audio/music_stream.h"

namespace {

using platform::ClipAudio;
using platform::ClipRecipe;
using platform::MusicStream;
using platform::MusicTrack;

ClipRecipe music(const std::string& name, float tone, float seconds, bool loop, float volume = 1.0f) {
  ClipRecipe r;
  r.name = name;
  r.sound = "music";
  r.tone = tone;
  r.seconds = seconds;
  r.loop = loop;
  r.volume = volume;
  return r;
}

// `total` frames read from `stream` in blocks of `block` frames.
std::vector<int16_t> readInBlocks(MusicStream& stream, size_t total, size_t block, int channels) {
  std::vector<int16_t> out(total * static_cast<size_t>(channels));
  for (size_t done = 0; done < total;) {
    const size_t n = std::min(block, total - done);
    stream.read(out.data() + done * static_cast<size_t>(channels), n);
    done += n;
  }
  return out;
}

// The whole clip's samples, repeated to `total` frames.
std::vector<int16_t> repeated(const ClipAudio& whole, size_t total) {
  std::vector<int16_t> out;
  while (out.size() < total * static_cast<size_t>(whole.channels))
    out.insert(out.end(), whole.samples.begin(), whole.samples.end());
  out.resize(total * static_cast<size_t>(whole.channels));
  return out;
}

size_t firstDifference(const std::vector<int16_t>& a, const std::vector<int16_t>& b) {
  return static_cast<size_t>(std::mismatch(a.begin(), a.end(), b.begin(), b.end()).first - a.begin());
}

struct StreamCase {
  const char* what;
  ClipRecipe recipe;
  bool loop;
  int rate;
  int channels;
};

TEST(MusicStream, EqualsTheWholeSynthesisByteForByteAcrossBlockEdgesAndLoops) {
  const StreamCase cases[] = {
      {"a level's loop", music("track1", 220, 8.0f, true), true, 44100, 2},
      {"a loop at another rate, mono, quieter", music("cutscene", 175, 10.0f, true, 0.6f), true, 48000, 1},
      {"a long one-shot repeats its loop for its length", music("menuMusic", 196, 3.0f, false), false, 22050, 2},
      {"a short loop: its notes ring past its end", music("jingle", 262, 0.75f, true), true, 22050, 2},
  };
  for (const StreamCase& c : cases) {
    SCOPED_TRACE(c.what);
    const ClipAudio whole = platform::synthesizeClip(c.recipe, c.loop, c.rate, c.channels);
    ClipAudio streamed;
    const std::shared_ptr<const MusicTrack> track =
        platform::streamedMusic(c.recipe, c.loop, c.rate, c.channels, streamed);
    ASSERT_TRUE(track);
    EXPECT_TRUE(streamed.samples.empty()) << "a streamed clip keeps no samples";
    EXPECT_EQ(streamed.repeat, whole.repeat);
    EXPECT_EQ(streamed.playMilliseconds, whole.playMilliseconds);
    EXPECT_EQ(streamed.channels, whole.channels);
    const size_t loopFrames = whole.samples.size() / static_cast<size_t>(whole.channels);
    ASSERT_EQ(track->score().frames, loopFrames);
    // Over two and a half passes, so the loop's end and the tails it folds onto its start are read
    // by both a first pass and a later one. Blocks of one frame, of odd sizes, of the mixer's
    // size, and of more than the whole loop.
    const size_t total = loopFrames * 5 / 2;
    const std::vector<int16_t> expected = repeated(whole, total);
    for (size_t block : {size_t{1}, size_t{7}, size_t{441}, size_t{1024}, size_t{4093}, loopFrames + 13}) {
      if (block == 1 && loopFrames > 100000) continue;  // one frame a call over megasamples: slow, no new edge
      SCOPED_TRACE("block " + std::to_string(block));
      MusicStream stream(track, c.channels);
      const std::vector<int16_t> got = readInBlocks(stream, total, block, c.channels);
      ASSERT_EQ(firstDifference(got, expected), expected.size());
      EXPECT_EQ(stream.position(), total % loopFrames);
    }
  }
}

TEST(MusicStream, ARestartOrASecondPlayingBeginsAtTheLoopsStart) {
  const ClipRecipe r = music("track2", 247, 8.0f, true);
  ClipAudio audio;
  const auto track = platform::streamedMusic(r, true, 22050, 2, audio);
  ASSERT_TRUE(track);
  const size_t loopFrames = track->score().frames;
  MusicStream first(track, 2);
  const std::vector<int16_t> opening = readInBlocks(first, 5000, 512, 2);
  // Somewhere past the loop's end, then back to the start.
  readInBlocks(first, loopFrames + 777, 1024, 2);
  EXPECT_EQ(first.position(), (5000 + loopFrames + 777) % loopFrames);
  first.restart();
  EXPECT_EQ(first.position(), 0u);
  EXPECT_EQ(readInBlocks(first, 5000, 300, 2), opening);
  // Another playing of the same track (two sources at once) keeps its own place.
  MusicStream second(track, 2);
  EXPECT_EQ(readInBlocks(second, 5000, 1000, 2), opening);
  EXPECT_NE(readInBlocks(first, 5000, 1000, 2), opening) << "the first went on from where it was";
}

TEST(MusicStream, OnlyRepeatingMusicIsStreamed) {
  struct Case {
    const char* what;
    ClipRecipe recipe;
    bool loop;
    bool streamed;
  };
  ClipRecipe tone;
  tone.name = "hum";
  tone.seconds = 8.0f;
  ClipRecipe coin;
  coin.name = "coin";
  coin.sound = "coin";
  const Case cases[] = {
      {"a music loop", music("m", 220, 8.0f, false), true, true},
      {"music played once but longer than a whole clip", music("m", 220, 6.0f, false), false, true},
      {"short music played once keeps its fades, whole", music("m", 220, 1.5f, false), false, false},
      {"a loop shorter than its own notes", music("m", 220, 0.05f, true), true, false},
      {"a plain tone", tone, true, false},
      {"an effect", coin, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClipAudio audio;
    EXPECT_EQ(platform::streamedMusic(c.recipe, c.loop, 44100, 2, audio) != nullptr, c.streamed);
  }
}

}  // namespace
