// frame_pacer.h - when the next frame starts: an even cadence without catch-up bursts.
//
// Frames start on a grid of equal intervals. A frame that ends late starts the next one at once
// and lays the grid anew from there instead of making up for the missed points with short
// frames, so a stall is one long interval, not a long one followed by a burst of short ones. With vsync the display paces the frames and the
// pacer only waits when frames come back far sooner than the display could show them (a
// driver that ignores the swap interval), falling back to its own clock from then on.
// Times are seconds on a steady clock; the pacer itself never reads a clock, so tests drive it.
#pragma once

namespace platform {

class FramePacer {
 public:
  // `framesPerSecond` <= 0: no cap, every frame starts at once.
  explicit FramePacer(int framesPerSecond = 60, bool vsync = false);

  // A different rate from then on; it also leaves vsync pacing to the clock, as the display's
  // refresh is no longer the rate asked for.
  void setFrameRate(int framesPerSecond);
  int frameRate() const { return fps_; }
  bool usingVsync() const { return vsync_; }

  // Called before every frame, the first included, at `now`: the time to sleep until before
  // the frame starts (`now` itself: start at once).
  double nextFrameStart(double now);

 private:
  int fps_;
  bool vsync_;
  bool started_ = false;
  double next_ = 0;       // the earliest start of the coming frame
  double lastEnd_ = 0;    // vsync: when the last frame was asked for
  int tooFastFrames_ = 0;  // vsync: frames in a row that came back far too soon
};

}  // namespace platform
