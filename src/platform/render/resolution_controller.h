// resolution_controller.h - picks the 3D view's scale from measured frame times, so a frame
// holds its budget (16.7 ms: 60 frames a second) on whatever GPU the game runs.
//
// Frame times are gathered in windows of kWindowFrames; each full window's median (one slow
// frame, such as a scene load, moves nothing) decides:
//   median > budget x kOverBudget   the scale drops to what the budget needs, as the cost is
//                                   mostly per pixel (scale squared), by at most kLargestDrop
//                                   of the scale and at least one kStep
//   kLateFrames over the budget in the last kLateWindows windows, one in this one (the median
//                                   in budget x kOverBudget): one kStep down, as frames miss
//                                   their refresh here (the scale climbed in a cheaper view);
//                                   the scale left is tried again only after a hold, as below
//   median < budget x kUnderBudget  the scale rises by one kStep, unless a frame of the last
//                                   kLateWindows windows was late
//   otherwise                       it holds
// The gap between the two thresholds is wider than one step's change of cost, so the scale
// settles instead of swinging between two values. Scales are multiples of kStep within
// [minimum, maximum]. Times are seconds; the controller never reads a clock, so tests drive it.
//
// A browser hands it the intervals between its frames instead (Timing::Intervals): never under
// one refresh however cheap the frame, so "well under" cannot be seen there. A window whose every
// frame fit the budget is the room to rise. A window over the budget just after a step up takes
// that step back (else it drops as above), and the scale that failed is tried again only after
// kFirstHoldWindows fitting windows, twice as many each time it fails again (at most
// kLongestHoldWindows, about half a minute at 60 Hz): the view settles under the dearest scale
// the GPU holds instead of missing frames at every climb.
#pragma once

namespace platform {

class ResolutionController {
 public:
  static constexpr int kWindowFrames = 8;
  static constexpr float kStep = 0.05f;
  static constexpr double kOverBudget = 1.1;
  static constexpr double kUnderBudget = 0.7;
  static constexpr float kLargestDrop = 0.3f;
  static constexpr float kLowestMinimum = 0.25f;
  static constexpr int kFirstHoldWindows = 4;
  static constexpr int kLongestHoldWindows = 256;
  static constexpr int kLateFrames = 2;    // late frames that step down (one is a hitch)
  static constexpr int kLateWindows = 4;   // the windows they are counted over

  // What addFrame's times are: each frame's own work (start to picture done), or the interval
  // between the display's frames (a browser's requestAnimationFrame).
  enum class Timing { Work, Intervals };

  // `minimum` as setMinimumScale; it starts at full scale.
  explicit ResolutionController(float minimum = 0.5f, double budgetSeconds = 1.0 / 60.0);

  // --- Limits ---------------------------------------------------------------------------------------
  // The lowest scale it may pick: clamped to kLowestMinimum..1 (not finite: 1, which pins the
  // view at full resolution). The current scale is brought inside at once.
  void setMinimumScale(float minimum);
  float minimumScale() const { return minimum_; }
  // The highest scale it may pick: on the grid (rounded down), clamped to minimum..1; not
  // finite: 1. The current scale is brought inside at once.
  void setMaximumScale(float maximum);
  float maximumScale() const { return maximum_; }
  // Both limits from a screen's size in page pixels (sceneScaleRange below).
  void setLimitsForScreen(float scaleLimit, float density);

  void setTiming(Timing timing) { timing_ = timing; }

  // --- Frames ---------------------------------------------------------------------------------------
  // One frame's time, from its start to when its picture was done. Negative or not finite
  // times are ignored. True when this frame changed the scale.
  bool addFrame(double seconds);
  float scale() const { return scale_; }
  // Starts over from `scale` (on the grid, inside the limits; not finite: the minimum), the
  // frames gathered so far and the scales that failed forgotten: a view known to be dear at
  // first begins low and climbs.
  void restartAt(float scale);

 private:
  float nextAfterWork(double median, int late);
  void forgetLate();
  float nextAfterIntervals(double median, double slowest);
  float dropFor(double median) const;  // the scale an over-budget median asks for
  void noteFailure();                  // this scale failed: hold before trying it again
  float upUnlessHeld();                // one step up, unless that is a failed scale still held

  float minimum_;
  float maximum_ = 1.0f;
  double budget_;
  Timing timing_ = Timing::Work;
  float scale_ = 1.0f;
  double window_[kWindowFrames] = {};
  int filled_ = 0;
  float failedScale_ = 2.0f;   // the scale that last failed (2: none)
  float lastFitting_ = -1.0f;  // Intervals: the scale of the last window that fit (-1: none yet)
  int holdWindows_ = 0;        // the fitting windows to wait before trying failedScale_ again
  int holdLength_ = kFirstHoldWindows;
  int lateCounts_[kLateWindows] = {};  // Work: frames over budget in each of the last windows
  int lateWindow_ = 0;
};

// --- Page pixels ------------------------------------------------------------------------------------
// The 3D view's scale range, as shares of the drawing buffer, on a screen with `density`
// drawing-buffer pixels a page (CSS) pixel: a browser's pixel ratio, 1 elsewhere (not finite or
// under 1: 1). The player's lowest scale is a share of the page's pixels, and the view climbs no
// higher than them: a dense screen's extra pixels are the first the 3D view gives up, as a phone
// game's does, while the UI keeps them for its text. At density 1 the range is scaleLimit..1.
struct SceneScaleRange {
  float minimum;
  float maximum;
};
SceneScaleRange sceneScaleRange(float scaleLimit, float density);

}  // namespace platform
