// music_score.cpp - the three kinds of note a music loop is made of, a sample at a time.
#include "platform/audio/music_score.h"

#include <algorithm>
#include <cmath>

namespace platform {

void MusicVoice::begin(const MusicNote& note, float rate) {
  n = 0;
  env = note.gain;
  phase = 0.0;
  switch (note.kind) {
    case MusicNote::Kind::Tone:
      for (int k = 0; k < note.partialCount; ++k)
        osc[static_cast<size_t>(k)] = synth::Rotor(std::min(note.hz * static_cast<float>(k + 1), rate * 0.45f), rate);
      break;
    case MusicNote::Kind::NoiseHit:
      filter = synth::StateVariable{};
      filter.tune(note.hz, rate, 0.7f);
      noise = synth::Noise(note.noise);
      break;
    case MusicNote::Kind::Kick: break;
  }
}

float MusicVoice::next(const MusicNote& note, float rate) {
  float out = 0.0f;
  switch (note.kind) {
    case MusicNote::Kind::Tone: {
      // A quick attack, an exponential decay, a short release before the cut.
      const size_t attack = static_cast<size_t>(0.004f * rate) + 1;
      const size_t release = static_cast<size_t>(0.01f * rate) + 1;
      float v = 0.0f;
      for (int k = 0; k < note.partialCount; ++k)
        v += note.partials[static_cast<size_t>(k)] * osc[static_cast<size_t>(k)].next();
      float shape = env;
      if (n < attack) shape *= static_cast<float>(n) / static_cast<float>(attack);
      if (note.frames - n < release) shape *= static_cast<float>(note.frames - n) / static_cast<float>(release);
      out = v * shape;
      env *= note.decay;
      break;
    }
    case MusicNote::Kind::Kick: {
      // A sine falling from 120 Hz to 45 Hz.
      const float t = static_cast<float>(n) / rate;
      const float hz = 45.0f + 75.0f * std::exp(-t / 0.03f);
      phase += hz / rate;
      const float shape = std::exp(-t / 0.07f) * std::min(1.0f, static_cast<float>(n) / (0.002f * rate));
      out = note.gain * shape * std::sin(synth::kTwoPi * static_cast<float>(phase));
      break;
    }
    case MusicNote::Kind::NoiseHit: {
      // Noise through a band-pass: a clap (low, longer) or a hi-hat (high, short).
      const float attack = 0.001f * rate;
      out = env * std::min(1.0f, static_cast<float>(n) / attack) * filter.step(noise.next());
      env *= note.decay;
      break;
    }
  }
  ++n;
  return out;
}

}  // namespace platform
