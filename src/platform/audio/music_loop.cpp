// music_loop.cpp - chords, melody, bass and drums written as notes, and rendered whole.
#include "platform/audio/music_loop.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/audio/clip_recipe.h"
#include "platform/audio/music_score.h"
#include "platform/audio/synth_parts.h"

namespace platform {
namespace {

using synth::Noise;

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

// Writes the notes down in the order they are summed; the voices play them (music_score.h).
class Score {
 public:
  Score(size_t frames, int rate) : rate_(static_cast<float>(rate)) {
    out_.frames = frames;
    out_.rate = rate;
  }

  // A tone of a few harmonics (`partials` amplitudes) with a quick attack and an exponential
  // decay of time constant `tau` seconds, cut after `length` seconds.
  template <size_t N>
  void tone(double start, float hz, float length, float tau, float gain, const std::array<float, N>& partials) {
    static_assert(N <= 3);
    MusicNote& note = add(MusicNote::Kind::Tone, start, static_cast<size_t>(length * rate_), gain);
    note.hz = hz;
    note.decay = std::exp(-1.0f / (tau * rate_));
    std::copy(partials.begin(), partials.end(), note.partials.begin());
    note.partialCount = static_cast<int>(N);
  }

  // A kick: a sine falling from 120 Hz to 45 Hz.
  void kick(double start, float gain) { add(MusicNote::Kind::Kick, start, static_cast<size_t>(0.22f * rate_), gain); }

  // Noise through a band-pass at `hz`: a clap (low `hz`, longer) or a hi-hat (high, short).
  void noiseHit(double start, float hz, float tau, float gain, Noise& noise) {
    MusicNote& note = add(MusicNote::Kind::NoiseHit, start, static_cast<size_t>(tau * 5.0f * rate_), gain);
    note.hz = hz;
    note.decay = std::exp(-1.0f / (tau * rate_));
    note.noise = noise.state;
    for (size_t n = 0; n < note.frames; ++n) noise.next();  // what the note draws
  }

  MusicScore take() { return std::move(out_); }

 private:
  MusicNote& add(MusicNote::Kind kind, double start, size_t frames, float gain) {
    MusicNote& note = out_.notes.emplace_back();
    note.kind = kind;
    note.start = static_cast<size_t>(start) % out_.frames;
    note.frames = frames;
    note.gain = gain;
    out_.longestNote = std::max(out_.longestNote, frames);
    return note;
  }
  MusicScore out_;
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

MusicScore composeMusicScore(std::string_view name, float keyHz, size_t frames, int rate) {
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

std::vector<float> composeMusicLoop(std::string_view name, float keyHz, size_t frames, int rate) {
  return renderMusicScore(composeMusicScore(name, keyHz, frames, rate));
}

std::vector<float> renderMusicScore(const MusicScore& score) {
  std::vector<float> buf(score.frames, 0.0f);
  const float r = static_cast<float>(score.rate);
  MusicVoice voice;
  // Note by note; what rings past the loop's end is folded onto its start, so it has no seam.
  for (const MusicNote& note : score.notes) {
    voice.begin(note, r);
    for (size_t n = 0, i = note.start; n < note.frames; ++n, i = i + 1 == buf.size() ? 0 : i + 1)
      buf[i] += voice.next(note, r);
  }
  return buf;
}

}  // namespace platform
