// mixer_audio_output.h - audio through SDL_mixer: clips synthesised from their recipes, and
// the live sounds (engine, skids, knocks, splashes, rain) mixed in after the channels.
//
// Each voice (an audio source) gets a mixer channel of its own for as long as it plays; idle
// channels are handed to new voices, and the channel count grows up to kMaxChannels. A clip is
// synthesised the first time it is played or preloaded (the window preloads a scene's clips one
// a frame) and kept; a later table that defines the
// same name differently gets a fresh synthesis. Music loops are kept as notes, not samples, and
// streamed (music_stream.h): the channel plays a short silent chunk on repeat and an effect on
// the channel writes the music over it, a block at a time on the audio thread, so a scene's load
// composes nothing and a loop costs kilobytes, not megabytes. Looping is the source's loop flag or the clip's.
// With no audio device (opening fails) the output is silent and says so once; it never fails
// the game. Clip names that the table does not know are warned about once each. The live
// sounds are synthesised in the mixer's post-mix callback, on the audio thread.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/audio/audio_output.h"
#include "platform/audio/clip_recipe.h"
#include "platform/audio/clip_synth.h"
#include "platform/audio/live_sounds.h"
#include "platform/audio/music_stream.h"

struct Mix_Chunk;

namespace platform {

class MixerAudioOutput : public AudioOutput {
 public:
  static constexpr int kInitialChannels = 16;
  static constexpr int kMaxChannels = 64;
  using ClipLookup = std::function<std::optional<ClipRecipe>(const std::string& name)>;

  // --- Lifetime -------------------------------------------------------------------------------------
  // Opens the default audio device at 44.1 kHz. `lookup` finds a clip by name in the current
  // scene's table (nothing when it has none).
  explicit MixerAudioOutput(ClipLookup lookup);
  ~MixerAudioOutput() override;
  MixerAudioOutput(const MixerAudioOutput&) = delete;
  MixerAudioOutput& operator=(const MixerAudioOutput&) = delete;
  bool ok() const { return open_; }

  // --- Clips ----------------------------------------------------------------------------------------
  // Synthesises every clip ahead of its first play, now.
  void preload(const std::vector<ClipRecipe>& clips);
  // The same a clip at a time: queued here (replacing what was queued), made one per
  // preloadNext() (a frame's worth of work, so a scene's load does not stall on its sounds).
  // A clip played before its turn is made then. preloadNext is false once the queue is empty.
  void queuePreload(const std::vector<ClipRecipe>& clips);
  bool preloadNext();
  size_t synthesisedClips() const { return chunks_.size(); }

  // --- AudioOutput ----------------------------------------------------------------------------------
  void play(uint32_t voice, const std::string& clip, float volume, bool loop) override;
  void stop(uint32_t voice) override;
  void setVolume(uint32_t voice, float volume) override;
  void setVehicleSound(const VehicleSound& sound) override;
  void soundEvent(SoundEvent event, float strength) override;
  void setRain(bool on) override;
  void setEffectsVolume(float volume) override;

  // --- State for tests ------------------------------------------------------------------------------
  int channelOf(uint32_t voice) const;  // -1 when the voice holds none
  bool voicePlaying(uint32_t voice) const;
  int channelCount() const { return static_cast<int>(owners_.size()); }
  // Frames the voice's music stream has been read by the mixer; -1 when its clip is not streamed.
  int64_t streamedFrames(uint32_t voice) const;

 private:
  struct Chunk {
    ClipRecipe spec;
    bool loop = false;
    ClipAudio audio;
    Mix_Chunk* chunk = nullptr;  // the silent carrier for a streamed clip
    std::shared_ptr<const MusicTrack> track;  // set: streamed
  };
  Chunk* chunkFor(const ClipRecipe& spec, bool loop);
  int claimChannel(uint32_t voice);
  void freeChunk(Chunk& c);

  ClipLookup lookup_;
  bool open_ = false;
  int sampleRate_ = 44100;
  int channels_ = 2;
  std::map<std::pair<std::string, bool>, std::unique_ptr<Chunk>> chunks_;
  std::map<uint32_t, int> voiceChannel_;
  std::vector<uint32_t> owners_;  // voice per channel, 0 for none
  std::set<std::string> warnedClips_;
  std::vector<ClipRecipe> queued_;  // preloads still to make, the next last
  bool warnedFull_ = false;
  std::unique_ptr<LiveSounds> live_;  // null while the device is closed
  std::vector<int16_t> silence_;       // the carrier's samples; empty: music is synthesised whole
  Mix_Chunk* carrier_ = nullptr;
  std::vector<std::unique_ptr<MusicStream>> streams_;  // per channel, read by its effect
};

}  // namespace platform
