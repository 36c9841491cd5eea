// clip_synth.h - turns a clip recipe (clip_recipe.h) into 16-bit samples.
//
// Plain tones are periodic, so a long one is synthesised as one short seamless segment of
// whole periods (about a second) that the mixer repeats: a looping clip forever, a long
// one-shot clip until its length has played. Music loops (up to kMaxMusicSeconds, repeated
// the same way) are composed whole here, or streamed from their notes by the mixer. Short one-shot clips (up to kWholeClipSeconds) and effects are
// synthesised whole, with a few milliseconds of fade at both ends so they do not click. Noise
// comes from a generator seeded by the clip's name, so a clip sounds the same every run.
// Every clip is brought to the same loudness (loudness.h), then scaled by its volume; the
// source's volume is applied by the mixer.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/clip_recipe.h"

namespace platform {

class MusicTrack;

struct ClipAudio {
  std::vector<int16_t> samples;  // interleaved, `channels` samples a frame
  int sampleRate = 0;
  int channels = 0;
  // The samples are one seamless segment to repeat; otherwise they play once.
  bool repeat = false;
  // With `repeat` on a one-shot clip: how long the repetition plays. 0 = forever (a loop).
  int playMilliseconds = 0;
};

constexpr float kWholeClipSeconds = 2.0f;
constexpr float kSegmentSeconds = 1.0f;

// `loop` is whether the clip is played as a loop (by its source or its own setting).
// Out-of-range values in the recipe (negative or huge lengths, tones beyond hearing or beyond
// half the sample rate, an unknown sound) are clamped or replaced rather than trusted.
ClipAudio synthesizeClip(const ClipRecipe& recipe, bool loop, int sampleRate, int channels);
// The same clip as a track to stream (music_stream.h), when it is a repeating music loop:
// `audio` says how it repeats and holds no samples; a MusicStream of the track reads exactly
// synthesizeClip's samples. nullptr for every other clip (synthesise it whole).
std::shared_ptr<const MusicTrack> streamedMusic(const ClipRecipe& recipe, bool loop, int sampleRate, int channels,
                                                ClipAudio& audio);

}  // namespace platform
