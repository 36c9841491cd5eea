// clip_table.h - the audio clips a scene declares; the audio backend synthesises them by name.
//
// A scene file's "clips" object maps a name to a sound:
//   "music1": {"sound": "music", "tone": 220, "seconds": 8, "loop": true}
//   "beep":   {"tone": 880, "seconds": 0.2, "volume": 0.6, "wave": "square"}
// "sound" names the generator (kClipSounds; the audio backend's recipes, clip_recipe.h) and
// defaults to "tone", a plain tone of "wave" ("sine", "square" or "noise", default "sine").
// "seconds" is required; "tone" (Hz) is required for a sine or square tone and for music is
// its key; "loop" defaults to false and "volume" (0..1, a trim: every clip is synthesised at
// the same loudness) to 1. Lengths are capped at kMaxClipSeconds and tones kept within hearing
// so that a typo cannot make the backend synthesise hours of audio.
#pragma once
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace content {

enum class Wave { Sine, Square, Noise };
const char* waveName(Wave w);

struct ClipSpec {
  std::string name;
  float tone = 440.0f;  // Hz
  float seconds = 1.0f;
  bool loop = false;
  float volume = 1.0f;
  Wave wave = Wave::Sine;
  std::string sound = "tone";
};

// The sounds a clip may name, "tone" first.
const std::vector<std::string>& clipSounds();

class ClipTable {
 public:
  static constexpr float kMaxClipSeconds = 600.0f;
  static constexpr float kMinTone = 20.0f;
  static constexpr float kMaxTone = 20000.0f;

  // --- Contents -------------------------------------------------------------------------------
  // Lookup by name; nullptr when the table has no such clip.
  const ClipSpec* find(const std::string& name) const;
  bool contains(const std::string& name) const { return find(name) != nullptr; }
  size_t size() const { return clips_.size(); }
  bool empty() const { return clips_.empty(); }
  // Every clip, by name.
  const std::map<std::string, ClipSpec>& all() const { return clips_; }
  void add(ClipSpec spec);

  // --- Reading --------------------------------------------------------------------------------
  // Reads a "clips" object. Every fault is recorded as "<file>: clips: <name>.<key>: message";
  // clips with faults are left out. Returns whether there was none.
  static bool read(const nlohmann::json& clips, const std::string& file, ClipTable& out,
                   std::vector<std::string>& errors);

 private:
  std::map<std::string, ClipSpec> clips_;
};

}  // namespace content
