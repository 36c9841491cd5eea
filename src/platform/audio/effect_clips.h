// effect_clips.h - the short effect sounds of the clip table (clip_recipe.h names them):
// clicks, typing, coins, the checkpoint chime, the fanfare, the monkey's hoot, the gear clunk.
//
// Each is drawn from its start into `frames` samples at `rate`: a longer buffer ends in
// silence, a shorter one cuts the sound (the caller fades the ends). Noise in them comes from
// `seed`, so a clip sounds the same every run.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace platform {

// Mono samples, not yet normalised. An unknown sound gives silence.
std::vector<float> renderEffect(std::string_view sound, size_t frames, int rate, uint32_t seed);

}  // namespace platform
