// clip_recipe.h - what the audio backend needs to know to synthesise one named clip.
//
// The scene's clip table (read by content) is handed over as recipes by whoever owns both, so
// the audio layer never reads scene files. `sound` picks the generator:
//   "tone"       a plain sine, square or noise tone (`wave`, `tone` in Hz)
//   "music"      a short cheerful loop composed from the clip's name; `tone` is its key note
//   "click"      a soft UI tick           "typing"   one key of a typewriter, repeated
//   "coin"       a two-note coin ping     "checkpoint" a rising three-note chime
//   "fanfare"    a short major fanfare    "hoot"     a cartoon monkey call
//   "clunk"      a gearbox clunk
// Every clip comes out at the same loudness; `volume` trims it from there.
#pragma once
#include <string>
#include <vector>

namespace platform {

enum class Wave { Sine, Square, Noise };

struct ClipRecipe {
  std::string name;
  std::string sound = "tone";
  float tone = 0.0f;  // Hz; 0 = the sound's own pitch
  float seconds = 1.0f;
  bool loop = false;
  float volume = 1.0f;
  Wave wave = Wave::Sine;

  bool operator==(const ClipRecipe&) const = default;
};

constexpr float kMaxClipSeconds = 600.0f;
constexpr float kMinTone = 20.0f;
constexpr float kMaxTone = 20000.0f;

// The generators `sound` may name, "tone" first.
const std::vector<std::string>& clipSounds();
bool isClipSound(const std::string& sound);
// Whether the sound is music (the music volume applies to it) rather than an effect.
bool isMusicSound(const std::string& sound);

}  // namespace platform
