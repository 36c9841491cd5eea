// mixer_audio_output.cpp - SDL_mixer channels per voice and synthesised chunks.
#include "platform/audio/sdl_mixer/mixer_audio_output.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/log.h"

namespace platform {
namespace {

// What the post-mix hook needs, reached through a plain pointer. It has static lifetime so that
// the pointer outlasts the constructor that registers it; a null `live` turns the hook into a
// no-op.
struct PostMix {
  LiveSounds* live;
  int channels;
};
PostMix postMix{nullptr, 2};

// The mixer's post-mix hook, on the audio thread: the live sounds go on top of the channels.
void mixLiveSounds(void* user, Uint8* stream, int bytes) {
  const auto* hook = static_cast<const PostMix*>(user);
  if (!hook->live || bytes <= 0) return;
  // Bytes to samples to frames: 4096 bytes of 16-bit stereo are 2048 samples, or 1024 frames.
  const size_t frames = static_cast<size_t>(bytes) / sizeof(int16_t) / static_cast<size_t>(hook->channels);
  hook->live->mixInto(reinterpret_cast<int16_t*>(stream), frames, hook->channels);
}

// A streamed clip's channel effect, on the audio thread: the music replaces the silent carrier.
void feedMusic(int, void* stream, int bytes, void* user) {
  auto* music = static_cast<MusicStream*>(user);
  // The stream writes its own channel count per frame, so it must have been made with the device's
  // count, as play() does; otherwise the frames computed here would not match the buffer.
  const size_t frameBytes = sizeof(int16_t) * static_cast<size_t>(music->channels());
  if (bytes > 0) music->read(static_cast<int16_t*>(stream), static_cast<size_t>(bytes) / frameBytes);
}

constexpr int kCarrierFrames = 4096;

int mixerVolume(float volume) {
  // Tested before the clamp because a NaN passes through std::clamp unchanged. Infinity also
  // becomes silence rather than full volume.
  if (!std::isfinite(volume)) volume = 0.0f;
  return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

// Either failure leaves open_ false, and the methods that touch the mixer check it first. The
// second failure also gives back the audio subsystem, since the destructor does nothing for an
// output that never opened.
MixerAudioOutput::MixerAudioOutput(ClipLookup lookup) : lookup_(std::move(lookup)) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    eng::warn(std::string("audio: no audio device, the game stays silent: ") + SDL_GetError());
    return;
  }
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    eng::warn(std::string("audio: the audio device cannot be opened, the game stays silent: ") + Mix_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  Uint16 format = 0;
  // The mixer may settle on another rate or channel count than requested, so all later synthesis
  // uses the values it reports.
  Mix_QuerySpec(&sampleRate_, &format, &channels_);
  open_ = true;
  // The hook and the music effect both treat the mixer's buffer as int16_t, so neither is set up
  // for another format. Without the carrier, chunkFor() makes whole clips instead.
  if (format == AUDIO_S16SYS && channels_ > 0) {
    live_ = std::make_unique<LiveSounds>(sampleRate_);
    // One device, one hook: the mixer is opened by a single output at a time.
    postMix = PostMix{live_.get(), channels_};
    Mix_SetPostMix(mixLiveSounds, &postMix);
    silence_.assign(static_cast<size_t>(kCarrierFrames) * static_cast<size_t>(channels_), 0);
    // The mixer keeps a pointer to these samples instead of copying them, so silence_ must not be
    // resized while carrier_ exists.
    carrier_ = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(silence_.data()),
                                 static_cast<Uint32>(silence_.size() * sizeof(int16_t)));
    if (!carrier_) silence_.clear();  // music is then synthesised whole
  } else {
    eng::warn("audio: the device's sample format is not 16-bit; the engine and weather stay silent");
  }
  owners_.assign(static_cast<size_t>(Mix_AllocateChannels(kInitialChannels)), 0u);
}

// The order matters: callbacks and channels stop before the live sounds, samples and streams they
// read are released, and chunks are freed while the mixer is still open. freeChunk() also looks
// through streams_, so that is cleared after the chunks.
MixerAudioOutput::~MixerAudioOutput() {
  if (!open_) return;
  Mix_SetPostMix(nullptr, nullptr);  // waits for a callback in progress
  postMix = PostMix{nullptr, 2};
  Mix_HaltChannel(-1);
  for (auto& [key, c] : chunks_) freeChunk(*c);
  chunks_.clear();
  if (carrier_) Mix_FreeChunk(carrier_);
  streams_.clear();
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void MixerAudioOutput::preload(const std::vector<ClipRecipe>& clips) {
  queuePreload(clips);
  while (preloadNext()) {
  }
}

void MixerAudioOutput::queuePreload(const std::vector<ClipRecipe>& clips) {
  // Stored in reverse so that pop_back() takes them in the given order: A, B, C is kept as C, B,
  // A.
  queued_.assign(clips.rbegin(), clips.rend());
}

// True means a queue entry was used up, even if the clip was already made or could not be made.
// Returning false on a closed device is what ends preload()'s loop there.
bool MixerAudioOutput::preloadNext() {
  if (!open_ || queued_.empty()) return false;
  const ClipRecipe spec = std::move(queued_.back());
  queued_.pop_back();
  chunkFor(spec, spec.loop);
  return true;
}

// Cached by name and loop flag, so one clip played both ways has two entries. The returned pointer
// stays valid as the map grows, but not after a changed recipe replaces its entry.
MixerAudioOutput::Chunk* MixerAudioOutput::chunkFor(const ClipRecipe& spec, bool loop) {
  auto key = std::make_pair(spec.name, loop);
  auto it = chunks_.find(key);
  if (it != chunks_.end()) {
    if (it->second->spec == spec) return it->second.get();
    freeChunk(*it->second);  // halts any channel still playing it
    chunks_.erase(it);
  }
  auto c = std::make_unique<Chunk>();
  c->spec = spec;
  c->loop = loop;
  // A null track means the clip is not streamed and falls through to whole synthesis, as every
  // clip does when there is no carrier.
  if (carrier_) c->track = streamedMusic(spec, loop, sampleRate_, channels_, c->audio);
  if (c->track) {
    c->chunk = carrier_;
    Chunk* raw = c.get();
    chunks_[key] = std::move(c);
    return raw;
  }
  c->audio = synthesizeClip(spec, loop, sampleRate_, channels_);
  // The mixer chunk points into audio.samples, so that vector must stay untouched for the chunk's
  // life. Moving the unique_ptr into the map does not move the samples.
  c->chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(c->audio.samples.data()),
                               static_cast<Uint32>(c->audio.samples.size() * sizeof(int16_t)));
  if (!c->chunk) {
    eng::warn("audio: clip \"" + spec.name + "\" cannot be handed to the mixer: " + Mix_GetError());
    // The failure is not cached, so the next play tries again.
    return nullptr;
  }
  Chunk* raw = c.get();
  chunks_[key] = std::move(c);
  return raw;
}

void MixerAudioOutput::freeChunk(Chunk& c) {
  if (!c.track) {
    // Mix_FreeChunk stops the channels playing the chunk before releasing it. Doing this to the
    // carrier would cut off every other music stream.
    Mix_FreeChunk(c.chunk);
    return;
  }
  // The carrier is shared: only the channels streaming this clip stop.
  for (size_t ch = 0; ch < streams_.size(); ++ch)
    if (streams_[ch] && streams_[ch]->trackHandle() == c.track) Mix_HaltChannel(static_cast<int>(ch));
}

// A voice keeps its channel after its sound ends, until another voice needs it. The search takes
// the voice's own channel, then an idle one, then grows the pool, and returns -1 at the limit.
int MixerAudioOutput::claimChannel(uint32_t voice) {
  if (auto it = voiceChannel_.find(voice); it != voiceChannel_.end()) return it->second;
  int free = -1;
  for (size_t ch = 0; ch < owners_.size() && free < 0; ++ch)
    if (owners_[ch] == 0 || !Mix_Playing(static_cast<int>(ch))) free = static_cast<int>(ch);
  if (free < 0 && static_cast<int>(owners_.size()) < kMaxChannels) {
    free = static_cast<int>(owners_.size());
    // Doubles from 16 to 32 to 64. The first new channel has the old count as its index; if the
    // mixer granted no more, that index is out of range and the claim fails.
    const int grown = Mix_AllocateChannels(std::min(kMaxChannels, static_cast<int>(owners_.size()) * 2));
    owners_.resize(static_cast<size_t>(grown), 0u);
    if (free >= grown) free = -1;
  }
  if (free < 0) return -1;
  // The former owner must forget the channel, or its later stop() would silence the new voice.
  if (uint32_t old = owners_[static_cast<size_t>(free)]; old != 0) voiceChannel_.erase(old);
  owners_[static_cast<size_t>(free)] = voice;
  voiceChannel_[voice] = free;
  return free;
}

void MixerAudioOutput::play(uint32_t voice, const std::string& clip, float volume, bool loop) {
  if (!open_) return;
  const std::optional<ClipRecipe> spec = lookup_ ? lookup_(clip) : std::nullopt;
  if (!spec) {
    if (warnedClips_.insert(clip).second)
      eng::warn("audio: clip \"" + clip + "\" is not in the scene's clip table; it is not played");
    return;
  }
  Chunk* chunk = chunkFor(*spec, loop || spec->loop);
  if (!chunk) return;
  const int ch = claimChannel(voice);
  if (ch < 0) {
    if (!warnedFull_) eng::warn("audio: every mixer channel is busy; further sounds are dropped");
    warnedFull_ = true;
    return;
  }
  Mix_HaltChannel(ch);  // which also drops the effect that read the channel's last stream
  // Only after the halt: until then the audio thread may still be reading this stream through the
  // effect's raw pointer.
  if (static_cast<size_t>(ch) < streams_.size()) streams_[static_cast<size_t>(ch)].reset();
  Mix_Volume(ch, mixerVolume(volume));
  const ClipAudio& a = chunk->audio;
  int played;
  // A loop count of 0 plays once and -1 repeats until halted; the timed form also ends the
  // repetition after playMilliseconds.
  if (!a.repeat)
    played = Mix_PlayChannel(ch, chunk->chunk, 0);
  else if (a.playMilliseconds > 0)
    played = Mix_PlayChannelTimed(ch, chunk->chunk, -1, a.playMilliseconds);
  else
    played = Mix_PlayChannel(ch, chunk->chunk, -1);
  if (played < 0) {
    eng::warn("audio: clip \"" + clip + "\" cannot be played: " + Mix_GetError());
    return;
  }
  if (!chunk->track) return;
  if (streams_.size() <= static_cast<size_t>(ch)) streams_.resize(static_cast<size_t>(ch) + 1);
  // The effect keeps the stream's address, which holds when streams_ grows because the vector
  // stores pointers. A block mixed before the effect is attached is just the carrier's silence.
  streams_[static_cast<size_t>(ch)] = std::make_unique<MusicStream>(chunk->track, channels_);
  if (!Mix_RegisterEffect(ch, feedMusic, nullptr, streams_[static_cast<size_t>(ch)].get())) {
    // Otherwise the channel would go on repeating silence and count as busy.
    Mix_HaltChannel(ch);
    eng::warn("audio: music \"" + clip + "\" cannot be streamed: " + Mix_GetError());
  }
}

// The voice keeps its channel and stream, so a later play() reuses the channel and
// streamedFrames() still answers.
void MixerAudioOutput::stop(uint32_t voice) {
  if (!open_) return;
  if (auto it = voiceChannel_.find(voice); it != voiceChannel_.end()) Mix_HaltChannel(it->second);
}

void MixerAudioOutput::setVolume(uint32_t voice, float volume) {
  if (!open_) return;
  if (auto it = voiceChannel_.find(voice); it != voiceChannel_.end()) Mix_Volume(it->second, mixerVolume(volume));
}

int MixerAudioOutput::channelOf(uint32_t voice) const {
  auto it = voiceChannel_.find(voice);
  return it == voiceChannel_.end() ? -1 : it->second;
}

// Holding a channel is not enough, since the mapping outlives the sound.
bool MixerAudioOutput::voicePlaying(uint32_t voice) const {
  const int ch = channelOf(voice);
  return open_ && ch >= 0 && Mix_Playing(ch) != 0;
}

// Counts from the voice's latest play, as each play makes a new stream.
int64_t MixerAudioOutput::streamedFrames(uint32_t voice) const {
  const int ch = channelOf(voice);
  if (ch < 0 || static_cast<size_t>(ch) >= streams_.size() || !streams_[static_cast<size_t>(ch)]) return -1;
  return static_cast<int64_t>(streams_[static_cast<size_t>(ch)]->framesRead());
}

}  // namespace platform

namespace platform {

// live_ is null when the device did not open or is not 16-bit; this call and the three below then
// do nothing.
void MixerAudioOutput::setVehicleSound(const VehicleSound& sound) {
  if (live_) live_->setVehicle(sound);
}

void MixerAudioOutput::soundEvent(SoundEvent event, float strength) {
  if (live_) live_->trigger(event, strength);
}

void MixerAudioOutput::setRain(bool on) {
  if (live_) live_->setRain(on);
}

// Reaches the live sounds only; clips keep the channel volumes set by play() and setVolume().
void MixerAudioOutput::setEffectsVolume(float volume) {
  if (live_) live_->setEffectsVolume(volume);
}

}  // namespace platform
