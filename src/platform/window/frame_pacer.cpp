// frame_pacer.cpp - the frame grid and the vsync check.
#include "platform/window/frame_pacer.h"

namespace platform {
namespace {
// Vsync that returns at under half the frame interval for this many frames in a row is not
// pacing anything.
constexpr int kTooFastFramesToDistrust = 10;
}  // namespace

FramePacer::FramePacer(int framesPerSecond, bool vsync) : fps_(framesPerSecond), vsync_(vsync) {}

void FramePacer::setFrameRate(int framesPerSecond) {
  if (framesPerSecond == fps_) return;
  fps_ = framesPerSecond;
  started_ = false;  // a new cadence starts from the next frame
  vsync_ = false;    // the display's refresh no longer is the cadence asked for
}

double FramePacer::nextFrameStart(double now) {
  if (fps_ <= 0) return now;
  const double interval = 1.0 / fps_;
  if (vsync_) {
    const bool tooFast = started_ && now - lastEnd_ < 0.5 * interval;
    tooFastFrames_ = tooFast ? tooFastFrames_ + 1 : 0;
    lastEnd_ = now;
    started_ = true;
    if (tooFastFrames_ < kTooFastFramesToDistrust) return now;
    vsync_ = false;
    started_ = false;
  }
  if (!started_ || now > next_) {
    // The first frame, or a late one: start at once and lay the grid from here, so the
    // missed points are not made up with short frames.
    started_ = true;
    next_ = now + interval;
    return now;
  }
  const double at = next_;
  next_ += interval;
  return at;
}

}  // namespace platform
