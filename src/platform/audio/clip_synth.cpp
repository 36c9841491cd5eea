// clip_synth.cpp - sine, square and noise synthesis in whole-period segments.
#include "platform/audio/clip_synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform {
namespace {

constexpr float kFadeSeconds = 0.005f;
constexpr float kHeadroom = 0.5f;

uint32_t nameSeed(const std::string& name) {
  uint32_t h = 2166136261u;  // FNV-1a
  for (unsigned char c : name) h = (h ^ c) * 16777619u;
  return h ? h : 1u;
}

}  // namespace

ClipAudio synthesizeClip(const content::ClipSpec& spec, bool loop, int sampleRate, int channels) {
  ClipAudio out;
  out.sampleRate = std::max(8000, sampleRate);
  out.channels = std::clamp(channels, 1, 8);
  const float rate = static_cast<float>(out.sampleRate);

  float seconds = std::isfinite(spec.seconds) ? spec.seconds : 1.0f;
  seconds = std::clamp(seconds, 1.0f / rate, content::ClipTable::kMaxClipSeconds);
  float tone = std::isfinite(spec.tone) ? spec.tone : 440.0f;
  tone = std::clamp(tone, content::ClipTable::kMinTone, std::min(content::ClipTable::kMaxTone, rate * 0.5f - 1.0f));
  float volume = std::isfinite(spec.volume) ? std::clamp(spec.volume, 0.0f, 1.0f) : 1.0f;
  const float amplitude = volume * kHeadroom * 32767.0f;

  size_t frames;
  const bool whole = !loop && seconds <= kWholeClipSeconds;
  if (whole) {
    frames = std::max<size_t>(1, static_cast<size_t>(std::lround(seconds * rate)));
  } else {
    // A segment of whole periods, so that repeating it leaves no seam.
    out.repeat = true;
    const float segment = std::min(seconds, kSegmentSeconds);
    if (spec.wave == content::Wave::Noise) {
      frames = std::max<size_t>(1, static_cast<size_t>(std::lround(segment * rate)));
    } else {
      const long periods = std::max(1L, std::lround(segment * tone));
      frames = std::max<size_t>(1, static_cast<size_t>(std::lround(segment * rate)));
      tone = static_cast<float>(periods) * rate / static_cast<float>(frames);  // nudged to fit exactly
    }
    out.playMilliseconds = loop ? 0 : static_cast<int>(std::lround(seconds * 1000.0f));
  }

  out.samples.resize(frames * static_cast<size_t>(out.channels));
  uint32_t noise = nameSeed(spec.name);
  const size_t fadeFrames = whole ? std::min(frames / 2, static_cast<size_t>(kFadeSeconds * rate)) : 0;
  for (size_t i = 0; i < frames; ++i) {
    const double phase = std::fmod(static_cast<double>(i) * tone / rate, 1.0);
    float v;
    switch (spec.wave) {
      case content::Wave::Square: v = phase < 0.5 ? 0.6f : -0.6f; break;  // squares sound louder
      case content::Wave::Noise:
        noise ^= noise << 13, noise ^= noise >> 17, noise ^= noise << 5;  // xorshift32
        v = static_cast<float>(noise) / 2147483648.0f - 1.0f;
        break;
      case content::Wave::Sine:
      default: v = static_cast<float>(std::sin(2.0 * std::numbers::pi * phase)); break;
    }
    float gain = 1.0f;
    if (fadeFrames > 0) {
      gain = std::min(1.0f, std::min(static_cast<float>(i), static_cast<float>(frames - 1 - i)) /
                                static_cast<float>(fadeFrames));
    }
    const auto sample = static_cast<int16_t>(std::lround(std::clamp(v * gain * amplitude, -32767.0f, 32767.0f)));
    for (int c = 0; c < out.channels; ++c) out.samples[i * static_cast<size_t>(out.channels) + c] = sample;
  }
  return out;
}

}  // namespace platform
