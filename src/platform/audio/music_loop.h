// music_loop.h - a short cheerful music loop composed by code from a name and a key.
//
// A loop is a whole number of 4/4 bars at a moderate tempo (near 110 beats a minute, fitted
// so the bars fill the loop's length exactly) over one of a few bright major progressions:
// a plucked melody on the major pentatonic, an arpeggio, a bass on the chord roots, a soft
// kick, clap and hi-hat. The name seeds every choice, so each clip name is its own tune and
// the same every run. Notes still ringing at the loop's end are folded onto its start, so the
// loop repeats with no seam.
#pragma once
#include <cstddef>
#include <string_view>
#include <vector>

#include "platform/audio/music_score.h"

namespace platform {

struct MusicLoopPlan {
  int bars = 1;
  float beatsPerMinute = 110.0f;
};

constexpr float kMusicTempo = 110.0f;   // what the tempo is fitted around
constexpr float kMaxMusicSeconds = 32.0f;  // longer loops are composed at this length

MusicLoopPlan planMusicLoop(float seconds);

// The notes of the loop, exactly `frames` long. `keyHz` 0 picks A3 (220 Hz).
MusicScore composeMusicScore(std::string_view name, float keyHz, size_t frames, int rate);
// Its mono samples, rendered whole, to be repeated.
std::vector<float> composeMusicLoop(std::string_view name, float keyHz, size_t frames, int rate);
std::vector<float> renderMusicScore(const MusicScore& score);

}  // namespace platform
