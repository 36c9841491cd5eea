// audio_source.cpp - audio source behaviour and registration.
#include "platform/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/object.h"
#include "engine/registry.h"
#include "engine/trace.h"
#include "platform/audio/audio_output.h"
#include "platform/services.h"

namespace platform {

void AudioSource::Play() {
  playing_ = true;
  eng::trace().event("audio", {{"path", object().path()}, {"action", "play"}, {"clip", eng::FieldBinder<eng::ClipRef>::dump(clip)}, {"volume", volume}});
  if (!clip.empty()) audio().play(handle().stamp, clip.name, volume, loop);
}

void AudioSource::Stop() {
  bool was = playing_;
  playing_ = false;
  eng::trace().event("audio", {{"path", object().path()}, {"action", "stop"}, {"wasPlaying", was}});
  audio().stop(handle().stamp);
}

void AudioSource::setVolume(float v) {
  if (std::isnan(v)) v = 0.0f;
  v = std::clamp(v, 0.0f, 1.0f);
  if (v == volume) return;
  volume = v;
  eng::trace().event("audio", {{"path", object().path()}, {"action", "volume"}, {"volume", v}});
  audio().setVolume(handle().stamp, v);
}

void AudioSource::awake() {
  if (playOnAwake) Play();
}

void AudioSource::onDisable() {
  // A disabled source falls silent, as players expect of a hidden object's sound.
  if (playing_) audio().stop(handle().stamp);
  playing_ = false;
}

}  // namespace platform

using platform::AudioSource;

OFFROAD_COMPONENT(AudioSource) {
  t.field("clip", &AudioSource::clip);
  t.field("volume", &AudioSource::volume);
  t.field("loop", &AudioSource::loop);
  t.field("playOnAwake", &AudioSource::playOnAwake);
}

namespace platform {

// The service table's audio: the installed output, else one that plays nothing.
AudioOutput& audio() {
  static NullAudioOutput fallback;
  return services().audio ? *services().audio : fallback;
}

}  // namespace platform
