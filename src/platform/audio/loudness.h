// loudness.h - how loud a clip sounds, and bringing every clip to the same loudness.
//
// Loudness is a gated RMS: the signal is cut into 20 ms windows, the windows more than 20 dB
// below the loudest are left out (the tail of a decay, the gaps between notes), and the RMS
// of the rest is taken. That ranks a short ping and a long loop the way a listener does, where
// a plain RMS would call every short sound quiet.
#pragma once
#include <span>
#include <vector>

namespace platform {

// The level every clip is brought to: about -15 dBFS, which leaves room for several at once.
constexpr float kClipLoudness = 0.18f;
// No sample of a normalised clip goes beyond this.
constexpr float kClipPeak = 0.9f;

// Gated RMS of mono samples at `rate`; 0 for silence.
float gatedLoudness(std::span<const float> samples, int rate);

// The gain normaliseLoudness applies before softPeakLimit (1 for silence), for a caller that
// applies it itself a block at a time.
float normalisingGain(std::span<const float> samples, int rate, float target = kClipLoudness);
// A sample bent smoothly toward kClipPeak above the knee instead of clipping.
float softPeakLimit(float v);

// Scales `samples` to `target` gated loudness; peaks beyond kClipPeak are rounded off softly
// instead of clipping. Silence stays silence.
void normaliseLoudness(std::vector<float>& samples, int rate, float target = kClipLoudness);

}  // namespace platform
