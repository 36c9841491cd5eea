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

namespace platform {

struct MusicLoopPlan {
  int bars = 1;
  float beatsPerMinute = 110.0f;
};

constexpr float kMusicTempo = 110.0f;   // what the tempo is fitted around
constexpr float kMaxMusicSeconds = 32.0f;  // longer loops are composed at this length

MusicLoopPlan planMusicLoop(float seconds);

// Mono samples, exactly `frames` long, to be repeated. `keyHz` 0 picks A3 (220 Hz).
std::vector<float> composeMusicLoop(std::string_view name, float keyHz, size_t frames, int rate);

}  // namespace platform
