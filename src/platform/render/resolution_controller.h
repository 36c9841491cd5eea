// resolution_controller.h - picks the 3D view's scale from measured frame times, so a frame
// holds its budget (16.7 ms: 60 frames a second) on whatever GPU the game runs.
//
// Frame times are gathered in windows of kWindowFrames; each full window's median (one slow
// frame, such as a scene load, moves nothing) decides:
//   median > budget x kOverBudget   the scale drops to what the budget needs, as the cost is
//                                   mostly per pixel (scale squared), by at most kLargestDrop
//                                   of the scale and at least one kStep
//   median < budget x kUnderBudget  the scale rises by one kStep
//   otherwise                       it holds
// The gap between the two thresholds is wider than one step's change of cost, so the scale
// settles instead of swinging between two values. Scales are multiples of kStep within
// [minimum, 1]. Times are seconds; the controller never reads a clock, so tests drive it.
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

  // `minimum` as setMinimumScale; it starts at full scale.
  explicit ResolutionController(float minimum = 0.5f, double budgetSeconds = 1.0 / 60.0);

  // --- Limits ---------------------------------------------------------------------------------------
  // The lowest scale it may pick: clamped to kLowestMinimum..1 (not finite: 1, which pins the
  // view at full resolution). The current scale is brought inside at once.
  void setMinimumScale(float minimum);
  float minimumScale() const { return minimum_; }

  // --- Frames ---------------------------------------------------------------------------------------
  // One frame's time, from its start to when its picture was done. Negative or not finite
  // times are ignored. True when this frame changed the scale.
  bool addFrame(double seconds);
  float scale() const { return scale_; }
  // Starts over from `scale` (on the grid, inside the limits; not finite: the minimum), the
  // frames gathered so far forgotten: a view known to be dear at first begins low and climbs.
  void restartAt(float scale);

 private:
  float minimum_;
  double budget_;
  float scale_ = 1.0f;
  double window_[kWindowFrames] = {};
  int filled_ = 0;
};

}  // namespace platform
