// audio_source.h - a sound emitter on a scene object: play, stop, volume, current clip.
#pragma once
#include "engine/component.h"
#include "engine/values.h"

namespace platform {

class AudioSource : public eng::Component {
 public:
  eng::ClipRef clip;
  float volume = 1.0f;
  bool loop = false;
  bool playOnAwake = false;

  // Plays the current clip from its start (traced with clip and volume).
  void Play();
  void Stop();
  bool isPlaying() const { return playing_; }
  // Volume is clamped to 0..1, like a mixer channel.
  void setVolume(float v);
  void setClip(const eng::ClipRef& c) { clip = c; }

  void awake() override;
  void onDisable() override;

 private:
  bool playing_ = false;
};

}  // namespace platform
