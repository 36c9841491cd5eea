// music_loop.cpp - chords, melody, bass and drums rendered into a circular buffer.
#include "platform/audio/music_loop.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/audio/clip_recipe.h"
#include "platform/audio/synth_parts.h"

namespace platform {
namespace {

using synth::Noise;
using synth::Rotor;

constexpr std::array<int, 7> kMajor = {0, 2, 4, 5, 7, 9, 11};
constexpr std::array<int, 5> kPentatonic = {0, 2, 4, 7, 9};  // semitones above the key
// Chord roots as scale degrees (0 = I), one chord a bar.
constexpr std::array<std::array<int, 4>, 4> kProgressions = {{{0, 4, 5, 3}, {0, 3, 4, 3}, {0, 5, 3, 4}, {0, 3, 0, 4}}};
// Eighth-note rhythms of a melody bar: 1 a note, 0 a rest.
constexpr std::array<std::array<int, 8>, 4> kRhythms = {
    {{1, 0, 1, 1, 1, 0, 1, 0}, {1, 1, 1, 0, 1, 0, 1, 1}, {1, 0, 1, 0, 1, 1, 1, 0}, {1, 0, 0, 1, 1, 0, 1, 0}}};

// Semitones above the key of scale degree `d` (any integer; octaves wrap).
int degreeSemitones(int d) {
  const int octave = (d >= 0 ? d / 7 : (d - 6) / 7);
  return kMajor[static_cast<size_t>(d - octave * 7)] + 12 * octave;
}
float pitch(float key, int semitones) { return key * std::exp2(static_cast<float>(semitones) / 12.0f); }

class Score {
 public:
  Score(size_t frames, int rate) : buf_(frames, 0.0f), rate_(static_cast<float>(rate)) {}

  // A tone of a few harmonics (`partials` amplitudes) with a quick attack and an exponential
  // decay of time constant `tau` seconds, cut after `length` seconds.
  template <size_t N>
  void tone(double start, float hz, float length, float tau, float gain, const std::array<float, N>& partials) {
    const size_t frames = static_cast<size_t>(length * rate_);
    const size_t attack = static_cast<size_t>(0.004f * rate_) + 1;
    const size_t release = static_cast<size_t>(0.01f * rate_) + 1;
    std::array<Rotor, N> osc;
    for (size_t k = 0; k < N; ++k) osc[k] = Rotor(std::min(hz * static_cast<float>(k + 1), rate_ * 0.45f), rate_);
    const float decay = std::exp(-1.0f / (tau * rate_));
    float env = gain;
    const size_t first = static_cast<size_t>(start);
    for (size_t n = 0; n < frames; ++n, env *= decay) {
      float v = 0.0f;
      for (size_t k = 0; k < N; ++k) v += partials[k] * osc[k].next();
      float shape = env;
      if (n < attack) shape *= static_cast<float>(n) / static_cast<float>(attack);
      if (frames - n < release) shape *= static_cast<float>(frames - n) / static_cast<float>(release);
      add(first + n, v * shape);
    }
  }

  // A kick: a sine falling from 120 Hz to 45 Hz.
  void kick(double start, float gain) {
    const size_t frames = static_cast<size_t>(0.22f * rate_);
    double phase = 0.0;
    for (size_t n = 0; n < frames; ++n) {
      const float t = static_cast<float>(n) / rate_;
      const float hz = 45.0f + 75.0f * std::exp(-t / 0.03f);
      phase += hz / rate_;
      const float env = std::exp(-t / 0.07f) * std::min(1.0f, static_cast<float>(n) / (0.002f * rate_));
      add(static_cast<size_t>(start) + n, gain * env * std::sin(synth::kTwoPi * static_cast<float>(phase)));
    }
  }

  // Noise through a band-pass at `hz`: a clap (low `hz`, longer) or a hi-hat (high, short).
  void noiseHit(double start, float hz, float tau, float gain, Noise& noise) {
    const size_t frames = static_cast<size_t>(tau * 5.0f * rate_);
    synth::StateVariable f;
    f.tune(hz, rate_, 0.7f);
    const float decay = std::exp(-1.0f / (tau * rate_));
    float env = gain;
    const float attack = 0.001f * rate_;
    for (size_t n = 0; n < frames; ++n, env *= decay)
      add(static_cast<size_t>(start) + n, env * std::min(1.0f, static_cast<float>(n) / attack) * f.step(noise.next()));
  }

  std::vector<float> take() { return std::move(buf_); }

 private:
  void add(size_t i, float v) { buf_[i % buf_.size()] += v; }  // wraps: the loop has no seam
  std::vector<float> buf_;
  float rate_;
};

}  // namespace

MusicLoopPlan planMusicLoop(float seconds) {
  MusicLoopPlan plan;
  seconds = std::clamp(std::isfinite(seconds) ? seconds : 8.0f, 0.5f, kMaxMusicSeconds);
  plan.bars = std::max(1, static_cast<int>(std::lround(seconds * kMusicTempo / 240.0f)));
  plan.beatsPerMinute = static_cast<float>(plan.bars) * 240.0f / seconds;
  return plan;
}

std::vector<float> composeMusicLoop(std::string_view name, float keyHz, size_t frames, int rate) {
  frames = std::max<size_t>(frames, 1);
  Score score(frames, rate);
  Noise rng(synth::nameSeed(name));
  Noise hiss(synth::nameSeed(name) ^ 0x9e3779b9u);

  float key = keyHz >= kMinTone ? keyHz : 220.0f;
  while (key > 262.0f) key *= 0.5f;
  while (key < 131.0f) key *= 2.0f;

  const float seconds = static_cast<float>(frames) / static_cast<float>(rate);
  const MusicLoopPlan plan = planMusicLoop(seconds);
  const double beat = static_cast<double>(frames) / (plan.bars * 4);
  const double eighth = beat / 2.0;
  const float beatSeconds = 60.0f / plan.beatsPerMinute;
  const auto& progression = kProgressions[static_cast<size_t>(rng.below(4))];

  constexpr std::array<float, 3> kPluck = {1.0f, 0.35f, 0.12f};
  constexpr std::array<float, 2> kBass = {1.0f, 0.3f};
  constexpr std::array<float, 2> kSoft = {1.0f, 0.2f};

  // The melody's motif: two bars of pentatonic steps, played twice per four bars, the second
  // time with its last bar varied; the last bar of the loop comes home to the key note.
  const auto& rhythmA = kRhythms[static_cast<size_t>(rng.below(4))];
  const auto& rhythmB = kRhythms[static_cast<size_t>(rng.below(4))];
  std::array<int, 16> motif{};
  int step = 5 + rng.below(3);  // index into two octaves of the pentatonic scale
  for (int& note : motif) {
    step = std::clamp(step + rng.below(5) - 2, 2, 10);
    note = step;
  }

  for (int bar = 0; bar < plan.bars; ++bar) {
    const double barStart = bar * 4 * beat;
    const int root = progression[static_cast<size_t>(bar % 4)];
    const std::array<int, 3> chord = {degreeSemitones(root), degreeSemitones(root + 2), degreeSemitones(root + 4)};

    // Bass: the root on beats 1 and 3, the fifth leading on beat 4's off-beat.
    score.tone(barStart, pitch(key, chord[0] - 12), beatSeconds * 1.8f, 0.35f, 0.45f, kBass);
    score.tone(barStart + 2 * beat, pitch(key, chord[0] - 12), beatSeconds * 1.3f, 0.3f, 0.4f, kBass);
    score.tone(barStart + 3.5 * beat, pitch(key, chord[2] - 24), beatSeconds * 0.45f, 0.15f, 0.3f, kBass);

    // Arpeggio of the chord in eighths, an octave up.
    for (int e = 0; e < 8; ++e)
      score.tone(barStart + e * eighth, pitch(key, chord[static_cast<size_t>((e % 4 == 3) ? 1 : e % 3)] + 12),
                 beatSeconds * 0.5f, 0.12f, 0.12f, kSoft);

    // Melody.
    const bool lastBar = bar == plan.bars - 1;
    const auto& rhythm = (bar % 2 == 0) ? rhythmA : rhythmB;
    for (int e = 0; e < 8; ++e) {
      if (!rhythm[static_cast<size_t>(e)]) continue;
      int idx = motif[static_cast<size_t>((bar % 2) * 8 + e)];
      if (bar % 4 == 3 && e >= 4) idx = std::clamp(idx + 1, 2, 10);  // the variation
      int semis = kPentatonic[static_cast<size_t>(idx % 5)] + 12 * (idx / 5);
      if (e % 4 == 0) {  // strong beats land on a chord tone
        int best = chord[0], bestDistance = 1000;
        for (int c : chord)
          for (int o = 0; o <= 24; o += 12)
            if (std::abs(c + o - semis) < bestDistance) best = c + o, bestDistance = std::abs(c + o - semis);
        semis = best;
      }
      if (lastBar && e >= 4) {  // home
        if (e > 4) continue;
        semis = 12;
      }
      const float length = (lastBar && e == 4) ? beatSeconds * 1.9f : beatSeconds * 0.6f;
      score.tone(barStart + e * eighth, pitch(key, semis + 12), length, 0.28f, 0.3f, kPluck);
    }

    // Drums.
    score.kick(barStart, 0.55f);
    score.kick(barStart + 2 * beat, 0.5f);
    score.noiseHit(barStart + beat, 1500.0f, 0.05f, 0.35f, hiss);
    score.noiseHit(barStart + 3 * beat, 1500.0f, 0.05f, 0.35f, hiss);
    for (int e = 0; e < 8; ++e) score.noiseHit(barStart + e * eighth, 6500.0f, 0.015f, (e % 2) ? 0.12f : 0.2f, hiss);
  }
  return score.take();
}

}  // namespace platform
