// music_volume.cpp - MusicVolume and its registration.
#include "game/music_volume.h"

#include "engine/object.h"
#include "engine/registry.h"
#include "game/progress_keys.h"
#include "platform/audio/audio_source.h"
#include "platform/services.h"

// Reads the stored music volume once, as the object wakes, and sets it on the AudioSource beside
// it; without a source it does nothing.
void MusicVolume::awake() {
  auto* source = object().getComponent<platform::AudioSource>();
  if (!source) return;
  source->setVolume(frame::readVolume(platform::prefs(), frame::kMusicVol));
}

OFFROAD_COMPONENT(MusicVolume) {}
