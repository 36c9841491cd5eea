// stuck_detector.cpp - the slow-spell timer.
#include "autopilot/stuck_detector.h"

#include <cmath>

namespace autopilot {

bool StuckDetector::update(bool watching, float speedKmh, double gameTime) {
  // A speed that is not a number is no evidence of headway either way; treat it as fast so a
  // broken reading never triggers a recovery.
  const bool slow = std::isfinite(speedKmh) && std::fabs(speedKmh) < slowKmh_;
  if (!watching || !slow) {
    slowSince_.reset();
    return false;
  }
  if (!slowSince_) slowSince_ = gameTime;
  // A small tolerance: frame times summed in floating point land just short of whole values.
  if (gameTime - *slowSince_ + 1e-9 < holdSeconds_) return false;
  slowSince_ = gameTime;
  return true;
}

}  // namespace autopilot
