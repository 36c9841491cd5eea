// audio_output.h - where audio sources send their sound. The headless backend plays nothing
// (the sources trace what they are asked); the window backend mixes synthesised clips.
#pragma once
#include <cstdint>
#include <string>

namespace platform {

class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  // `voice` identifies the source (its component handle stamp); one clip per voice.
  virtual void play(uint32_t voice, const std::string& clip, float volume, bool loop) = 0;
  virtual void stop(uint32_t voice) = 0;
  virtual void setVolume(uint32_t voice, float volume) = 0;
};

class NullAudioOutput : public AudioOutput {
 public:
  void play(uint32_t, const std::string&, float, bool) override {}
  void stop(uint32_t) override {}
  void setVolume(uint32_t, float) override {}
};

}  // namespace platform
