// clip_synth.cpp - picks the generator, fits the length, fades, normalises and writes frames.
#include "platform/audio/clip_synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/audio/effect_clips.h"
#include "platform/audio/loudness.h"
#include "platform/audio/music_loop.h"
#include "platform/audio/music_stream.h"
#include "platform/audio/synth_parts.h"

namespace platform {
namespace {

constexpr float kFadeSeconds = 0.005f;

const std::vector<std::string> kSounds = {"tone", "music", "click", "typing", "coin",
                                          "checkpoint", "fanfare", "hoot", "clunk"};

// `frames` samples of a plain tone (noise ignores `tone`).
std::vector<float> renderTone(const ClipRecipe& r, float tone, size_t frames, float rate) {
  std::vector<float> out(frames);
  synth::Noise noise(synth::nameSeed(r.name));
  for (size_t i = 0; i < frames; ++i) {
    const double phase = std::fmod(static_cast<double>(i) * tone / rate, 1.0);
    switch (r.wave) {
      case Wave::Square: out[i] = phase < 0.5 ? 1.0f : -1.0f; break;
      case Wave::Noise: out[i] = noise.next(); break;
      case Wave::Sine:
      default: out[i] = static_cast<float>(std::sin(2.0 * std::numbers::pi * phase)); break;
    }
  }
  return out;
}

// The recipe's values brought into range.
struct FittedRecipe {
  float seconds, tone, volume;
  std::string sound;
};
FittedRecipe fitRecipe(const ClipRecipe& recipe, float rate) {
  FittedRecipe f;
  f.seconds = std::isfinite(recipe.seconds) ? recipe.seconds : 1.0f;
  f.seconds = std::clamp(f.seconds, 1.0f / rate, kMaxClipSeconds);
  f.tone = std::isfinite(recipe.tone) && recipe.tone > 0.0f ? recipe.tone : 440.0f;
  f.tone = std::clamp(f.tone, kMinTone, std::min(kMaxTone, rate * 0.5f - 1.0f));
  f.volume = std::isfinite(recipe.volume) ? std::clamp(recipe.volume, 0.0f, 1.0f) : 1.0f;
  f.sound = isClipSound(recipe.sound) ? recipe.sound : "tone";
  return f;
}

size_t framesIn(float seconds, float rate) { return std::max<size_t>(1, static_cast<size_t>(std::lround(seconds * rate))); }

}  // namespace

const std::vector<std::string>& clipSounds() { return kSounds; }
bool isClipSound(const std::string& sound) { return std::find(kSounds.begin(), kSounds.end(), sound) != kSounds.end(); }
bool isMusicSound(const std::string& sound) { return sound == "music"; }

ClipAudio synthesizeClip(const ClipRecipe& recipe, bool loop, int sampleRate, int channels) {
  ClipAudio out;
  out.sampleRate = std::max(8000, sampleRate);
  out.channels = std::clamp(channels, 1, 8);
  const float rate = static_cast<float>(out.sampleRate);
  const FittedRecipe fitted = fitRecipe(recipe, rate);
  const float seconds = fitted.seconds;
  float tone = fitted.tone;
  const float volume = fitted.volume;
  const std::string& sound = fitted.sound;
  auto framesOf = [rate](float s) { return framesIn(s, rate); };

  std::vector<float> mono;
  bool whole = false;
  if (sound == "music") {
    // A loop composed whole; a long one repeats its first kMaxMusicSeconds.
    out.repeat = loop || seconds > kWholeClipSeconds;
    mono = composeMusicLoop(recipe.name, recipe.tone, framesOf(std::min(seconds, kMaxMusicSeconds)), out.sampleRate);
    whole = !out.repeat;
  } else if (sound != "tone") {
    // Effects are drawn whole; a looping one (typing) repeats at its length.
    out.repeat = loop;
    mono = renderEffect(sound, framesOf(std::min(seconds, kWholeClipSeconds * 4.0f)), out.sampleRate,
                        synth::nameSeed(recipe.name));
    whole = !loop;
  } else if (!loop && seconds <= kWholeClipSeconds) {
    whole = true;
    mono = renderTone(recipe, tone, framesOf(seconds), rate);
  } else {
    // A segment of whole periods, so that repeating it leaves no seam.
    out.repeat = true;
    const float segment = std::min(seconds, kSegmentSeconds);
    const size_t frames = framesOf(segment);
    if (recipe.wave != Wave::Noise) {
      const long periods = std::max(1L, std::lround(segment * tone));
      tone = static_cast<float>(periods) * rate / static_cast<float>(frames);  // nudged to fit exactly
    }
    mono = renderTone(recipe, tone, frames, rate);
  }
  if (out.repeat && !loop) out.playMilliseconds = static_cast<int>(std::lround(seconds * 1000.0f));

  // Fades go on before the loudness is measured, so they take none away afterwards. Effects
  // shape their own start; a plain tone or music fades in too.
  const size_t frames = mono.size();
  if (whole) {
    const size_t fadeFrames = std::min(frames / 2, static_cast<size_t>(kFadeSeconds * rate));
    for (size_t i = 0; i < fadeFrames; ++i) {
      const float g = static_cast<float>(i) / static_cast<float>(fadeFrames);
      mono[frames - 1 - i] *= g;
      if (sound == "tone" || sound == "music") mono[i] *= g;
    }
  }
  normaliseLoudness(mono, out.sampleRate);
  out.samples.resize(frames * static_cast<size_t>(out.channels));
  for (size_t i = 0; i < frames; ++i) {
    const auto sample = static_cast<int16_t>(std::lround(std::clamp(mono[i] * volume * 32767.0f, -32767.0f, 32767.0f)));
    for (int c = 0; c < out.channels; ++c) out.samples[i * static_cast<size_t>(out.channels) + c] = sample;
  }
  return out;
}

std::shared_ptr<const MusicTrack> streamedMusic(const ClipRecipe& recipe, bool loop, int sampleRate, int channels,
                                                ClipAudio& audio) {
  audio = ClipAudio{};
  audio.sampleRate = std::max(8000, sampleRate);
  audio.channels = std::clamp(channels, 1, 8);
  const float rate = static_cast<float>(audio.sampleRate);
  const FittedRecipe fitted = fitRecipe(recipe, rate);
  // Only what synthesizeClip makes a repeating music loop; a short one-shot keeps its fades.
  if (fitted.sound != "music" || !(loop || fitted.seconds > kWholeClipSeconds)) return nullptr;
  const size_t frames = framesIn(std::min(fitted.seconds, kMaxMusicSeconds), rate);
  auto track = std::make_shared<MusicTrack>(recipe.name, recipe.tone, frames, audio.sampleRate, fitted.volume);
  // A loop shorter than one of its notes would fold a note onto itself: kept whole instead.
  if (track->score().longestNote > track->score().frames) return nullptr;
  audio.repeat = true;
  if (!loop) audio.playMilliseconds = static_cast<int>(std::lround(fitted.seconds * 1000.0f));
  return track;
}

}  // namespace platform
