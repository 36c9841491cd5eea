// music_stream.cpp - a loop's notes rendered block by block, voices carried across the blocks.
#include "platform/audio/music_stream.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/loudness.h"
#include "platform/audio/music_loop.h"

namespace platform {
namespace {

// Upper bound on the frames mixed in one step of read(), and the size of its scratch buffer. A
// request of 3000 frames is served as 1024, 1024 and 952 when the loop's end does not fall inside
// it.
constexpr size_t kStreamBlockFrames = 1024;

// In a loop of 1000 frames, a note starting at 900 and lasting 200 ends at 1100, so it rings on.
// One ending exactly at 1000 does not.
bool ringsPastTheEnd(const MusicNote& note, size_t loopFrames) { return note.start + note.frames > loopFrames; }

}  // namespace

MusicTrack::MusicTrack(const std::string& name, float keyHz, size_t frames, int rate, float volume)
    : score_(composeMusicScore(name, keyHz, frames, rate)), volume_(volume) {}

float MusicTrack::gain() const {
  // Threads that arrive during the first measurement wait for it to finish, which is why gain_ can
  // then be read without a lock.
  std::call_once(measured_, [this] { gain_ = normalisingGain(renderMusicScore(score_), score_.rate); });
  return gain_;
}

MusicStream::MusicStream(std::shared_ptr<const MusicTrack> track, int channels)
    : track_(std::move(track)), channels_(std::clamp(channels, 1, 8)) {
  restart();
}

void MusicStream::restart() {
  const MusicScore& s = track_->score();
  const float rate = static_cast<float>(s.rate);
  position_ = 0;
  head_.assign(s.notes.size(), MusicVoice());
  tail_.assign(s.notes.size(), MusicVoice());
  for (size_t i = 0; i < s.notes.size(); ++i) {
    const MusicNote& note = s.notes[i];
    head_[i].begin(note, rate);
    if (!ringsPastTheEnd(note, s.frames)) continue;
    // As if the loop had played once already: the note's end rings into this first pass.
    tail_[i].begin(note, rate);
    // The samples are discarded; only the voice's state matters. The note at 900 in a 1000-frame
    // loop is advanced 100 samples, so the tail's next sample belongs to frame 0.
    for (size_t n = note.start; n < s.frames; ++n) tail_[i].next(note, rate);
  }
}

void MusicStream::wrapToStart() {
  const MusicScore& s = track_->score();
  const float rate = static_cast<float>(s.rate);
  for (size_t i = 0; i < s.notes.size(); ++i) {
    // The copy must come before begin(): head_ has just played up to the loop's last frame, and
    // that state is where the tail has to continue.
    if (ringsPastTheEnd(s.notes[i], s.frames)) tail_[i] = head_[i];
    head_[i].begin(s.notes[i], rate);
  }
  position_ = 0;
}

// The caller keeps position_ + count within the loop and advances position_ itself. Voices can
// only step forward, so each frame must be rendered once and in order.
void MusicStream::renderBlock(float* mix, size_t count) {
  const MusicScore& s = track_->score();
  const float rate = static_cast<float>(s.rate);
  const size_t from = position_, to = position_ + count;
  std::fill(mix, mix + count, 0.0f);
  // Note by note in score order, as the whole rendering sums them.
  for (size_t i = 0; i < s.notes.size(); ++i) {
    const MusicNote& note = s.notes[i];
    if (ringsPastTheEnd(note, s.frames)) {
      // With 200 frames from 900 in a loop of 1000, the tail covers frames 0 to 99; a block
      // starting later gets an empty range.
      const size_t tailEnd = std::min(to, note.start + note.frames - s.frames);
      for (size_t p = from; p < tailEnd; ++p) mix[p - from] += tail_[i].next(note, rate);
    }
    const size_t headFrom = std::max(from, note.start);
    const size_t headTo = std::min({to, note.start + note.frames, s.frames});
    for (size_t p = headFrom; p < headTo; ++p) mix[p - from] += head_[i].next(note, rate);
  }
}

void MusicStream::read(int16_t* out, size_t frames) {
  const MusicScore& s = track_->score();
  const float gain = track_->gain();
  const float volume = track_->volume();
  block_.resize(kStreamBlockFrames);
  while (frames > 0) {
    // Three limits: the request, the loop's end and the buffer. At frame 9500 of 10000, a request
    // for 2000 runs as 500, a wrap, then 1024 and 476.
    const size_t count = std::min({frames, s.frames - position_, kStreamBlockFrames});
    renderBlock(block_.data(), count);
    for (size_t j = 0; j < count; ++j) {
      // The peak limit comes before the volume, so turning the music down does not change how its
      // peaks are shaped.
      const float mono = softPeakLimit(block_[j] * gain);
      const auto sample = static_cast<int16_t>(std::lround(std::clamp(mono * volume * 32767.0f, -32767.0f, 32767.0f)));
      for (int c = 0; c < channels_; ++c) *out++ = sample;
    }
    frames -= count;
    position_ += count;
    framesRead_.fetch_add(count, std::memory_order_relaxed);
    if (position_ >= s.frames) wrapToStart();
  }
}

}  // namespace platform
