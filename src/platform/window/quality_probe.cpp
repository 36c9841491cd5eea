// quality_probe.cpp - the probe's frame count, budget and median.
#include "platform/window/quality_probe.h"

#include <algorithm>
#include <cmath>

namespace platform {

// Counts down the untimed frames, then gathers timings until the frame count or the budget is
// reached, after which the probe stays done and ignores further calls.
QualityProbe::QualityProbe(int framesFirst, int frames, double budgetMs)
    : framesFirst_(std::max(0, framesFirst)), waitFrames_(framesFirst_), frames_(std::max(1, frames)), budgetMs_(budgetMs) {}

void QualityProbe::waitAgain(int frames) {
  if (done_) return;
  waitFrames_ = std::max(0, frames);
  spentMs_ = 0;
  timedFrames_ = 0;
  ms_.clear();
}

bool QualityProbe::timesNextFrame() const { return !done_ && waitFrames_ == 0; }

bool QualityProbe::frameDrawn(bool timed, double ms, bool drewSomething) {
  if (done_) return true;
  if (!timed) {
    if (waitFrames_ > 0) --waitFrames_;
    return false;
  }
  // Counted even when nothing was drawn, so blank frames cannot keep the probe running forever.
  ++timedFrames_;
  if (drewSomething && std::isfinite(ms) && ms >= 0) {
    ms_.push_back(ms);
    spentMs_ += ms;
  }
  done_ = timedFrames_ >= frames_ || spentMs_ >= budgetMs_;
  return done_;
}

double QualityProbe::result() const {
  if (ms_.empty()) return 0;
  std::vector<double> sorted = ms_;
  // Works on a copy, as nth_element reorders. An even count yields the upper middle: 10, 20, 30,
  // 40 gives 30.
  std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(sorted.size() / 2), sorted.end());
  return sorted[sorted.size() / 2];
}

}  // namespace platform
