// music_stream.h - a music loop played a block at a time instead of kept whole as samples.
//
// A MusicTrack is a loop's notes (music_score.h), its loudness gain and volume: a few kilobytes
// where the loop's samples are megabytes, and cheap to make, so a scene's load composes no
// audio. The gain is measured the first time a stream reads (one whole rendering, dropped
// afterwards): on the audio thread in the game, off the game's frame. A MusicStream is one
// playing of a track: it renders each block from the notes sounding in it, carrying their
// voices across blocks and across the loop's end, so its samples equal the clip synthesised
// whole (clip_synth.h) byte for byte, wherever the blocks begin. Used by one thread at a time.
#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/audio/music_score.h"

namespace platform {

class MusicTrack {
 public:
  // --- Making -------------------------------------------------------------------------------------
  // The loop music_loop.h composes for `name` and `keyHz`, `frames` long at `rate`, scaled by
  // `volume` after its loudness is brought to the clips' level.
  MusicTrack(const std::string& name, float keyHz, size_t frames, int rate, float volume);

  const MusicScore& score() const { return score_; }
  float volume() const { return volume_; }
  // The loudness gain (measured on first use; thread-safe).
  float gain() const;

 private:
  MusicScore score_;
  float volume_ = 1.0f;
  mutable std::once_flag measured_;
  mutable float gain_ = 1.0f;
};

class MusicStream {
 public:
  // --- Playing ------------------------------------------------------------------------------------
  // At the loop's start, `channels` interleaved samples a frame (each the same).
  MusicStream(std::shared_ptr<const MusicTrack> track, int channels);
  // Back to the loop's start, as a fresh play.
  void restart();
  // The next `frames` frames into `out` (frames * channels samples), looping forever.
  void read(int16_t* out, size_t frames);

  int channels() const { return channels_; }
  // Frames read since it was made, from any thread (the mixer reads it on the audio thread).
  uint64_t framesRead() const { return framesRead_.load(std::memory_order_relaxed); }
  size_t position() const { return position_; }  // the loop's frame the next read begins at
  const MusicTrack& track() const { return *track_; }
  const std::shared_ptr<const MusicTrack>& trackHandle() const { return track_; }

 private:
  // Mono mixed samples of loop frames [position_, position_ + count), all within one pass.
  void renderBlock(float* mix, size_t count);
  void wrapToStart();

  std::shared_ptr<const MusicTrack> track_;
  int channels_ = 2;
  size_t position_ = 0;
  // Per note: `head` plays it from its start; `tail` the part that rings past the loop's end,
  // heard at the start of the next pass.
  std::vector<MusicVoice> head_, tail_;
  std::vector<float> block_;
  std::atomic<uint64_t> framesRead_{0};
};

}  // namespace platform
