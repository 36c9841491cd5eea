// music_score.h - a music loop as a list of notes (music_loop.h composes it), and the voice
// that plays one note a sample at a time.
//
// The loop is written as notes rather than samples so that it can be rendered whole (once, to
// measure its loudness) or a block at a time while it plays (music_stream.h) with the same
// result to the last bit: a note's samples depend only on the note and how far into it the
// voice is, never on where a block begins. The hi-hats and claps draw their noise from one
// generator in score order; each such note keeps the generator's state at its start.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/audio/synth_parts.h"

namespace platform {

struct MusicNote {
  enum class Kind : uint8_t { Tone, Kick, NoiseHit };
  Kind kind = Kind::Tone;
  size_t start = 0;   // frame of the loop it begins on
  size_t frames = 0;  // how long it sounds
  float hz = 0.0f;    // Tone: the fundamental; NoiseHit: the band's centre
  float decay = 1.0f;  // Tone, NoiseHit: the envelope's factor a sample
  float gain = 0.0f;
  std::array<float, 3> partials{};  // Tone: harmonic amplitudes
  int partialCount = 0;
  uint32_t noise = 1u;  // NoiseHit: the noise generator's state at the note's start
};

struct MusicScore {
  size_t frames = 1;  // the loop's length
  int rate = 44100;
  std::vector<MusicNote> notes;  // in the order their samples are summed
  size_t longestNote = 0;
};

// One note being played: its oscillators, envelope and filter, `n` samples in.
struct MusicVoice {
  size_t n = 0;
  float env = 0.0f;
  std::array<synth::Rotor, 3> osc{};
  double phase = 0.0;
  synth::StateVariable filter;
  synth::Noise noise;

  // --- Playing a note -------------------------------------------------------------------------------
  // Ready for the note's first sample.
  void begin(const MusicNote& note, float rate);
  // The note's next sample (n must be below note.frames); advances the voice.
  float next(const MusicNote& note, float rate);
};

}  // namespace platform
