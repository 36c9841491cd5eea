// resolution_controller.cpp - the window median, the step rules and the page-pixel range.
#include "platform/render/resolution_controller.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {
float onGrid(float scale, float step) { return std::round(scale / step) * step; }
float downToGrid(float scale, float step) { return std::floor(scale / step + 1e-3f) * step; }
}  // namespace

ResolutionController::ResolutionController(float minimum, double budgetSeconds) : minimum_(1.0f), budget_(budgetSeconds) {
  setMinimumScale(minimum);
}

void ResolutionController::setMinimumScale(float minimum) {
  minimum_ = std::isfinite(minimum) ? std::clamp(onGrid(minimum, kStep), kLowestMinimum, 1.0f) : 1.0f;
  scale_ = std::clamp(scale_, minimum_, std::max(minimum_, maximum_));
}

void ResolutionController::setMaximumScale(float maximum) {
  maximum_ = std::isfinite(maximum) ? std::clamp(downToGrid(maximum, kStep), kLowestMinimum, 1.0f) : 1.0f;
  scale_ = std::clamp(scale_, minimum_, std::max(minimum_, maximum_));
}

void ResolutionController::setLimitsForScreen(float scaleLimit, float density) {
  const SceneScaleRange range = sceneScaleRange(scaleLimit, density);
  setMaximumScale(range.maximum);
  setMinimumScale(range.minimum);
}

void ResolutionController::restartAt(float scale) {
  const float top = std::max(minimum_, maximum_);
  scale_ = std::isfinite(scale) ? std::clamp(onGrid(scale, kStep), minimum_, top) : minimum_;
  filled_ = 0;
  failedScale_ = 2.0f;
  lastFitting_ = -1.0f;
  holdWindows_ = 0;
  holdLength_ = kFirstHoldWindows;
  forgetLate();
}

float ResolutionController::dropFor(double median) const {
  // Aim a little under the budget so the next window does not land on the edge again.
  const float wanted = scale_ * static_cast<float>(std::sqrt(budget_ * 0.9 / median));
  const float lowest = scale_ * (1.0f - kLargestDrop);
  const float next = downToGrid(std::max(wanted, lowest), kStep);
  return std::min(next, onGrid(scale_, kStep) - kStep);
}

void ResolutionController::noteFailure() {
  // The same scale failing again waits twice as long before its next try.
  const bool again = std::fabs(scale_ - failedScale_) < kStep * 0.5f;
  holdLength_ = again ? std::min(kLongestHoldWindows, holdLength_ * 2) : kFirstHoldWindows;
  failedScale_ = scale_;
  holdWindows_ = holdLength_;
}

float ResolutionController::upUnlessHeld() {
  const float up = onGrid(scale_, kStep) + kStep;
  if (up > failedScale_ - kStep * 0.5f && holdWindows_ > 0) {
    --holdWindows_;
    return scale_;
  }
  return up;
}

float ResolutionController::nextAfterWork(double median, int late) {
  // A dear median is measured room: the scale drops by what it asks and climbs again as soon
  // as frames are well under, with no hold.
  if (median > budget_ * kOverBudget) return forgetLate(), dropFor(median);
  // A median in budget with kLateFrames of the last kLateWindows windows over it: frames miss
  // their refresh at this scale (a dearer view than the one the scale climbed in), so one step
  // down, and the step back up waits as a failed scale does.
  lateCounts_[lateWindow_] = late;
  lateWindow_ = (lateWindow_ + 1) % kLateWindows;
  int recent = 0;
  for (int n : lateCounts_) recent += n;
  if (late > 0 && recent >= kLateFrames) {
    noteFailure();
    forgetLate();
    return onGrid(scale_, kStep) - kStep;
  }
  if (median < budget_ * kUnderBudget && recent == 0) return upUnlessHeld();
  return scale_;
}

void ResolutionController::forgetLate() {
  for (int& n : lateCounts_) n = 0;
}

float ResolutionController::nextAfterIntervals(double median, double slowest) {
  if (median > budget_ * kOverBudget) {
    // A step just taken is undone; a scale that held until now drops by what the budget needs.
    const bool climbed = lastFitting_ >= 0 && scale_ > lastFitting_ + kStep * 0.5f;
    noteFailure();
    return climbed ? lastFitting_ : dropFor(median);
  }
  if (slowest > budget_ * kOverBudget) return scale_;  // a frame missed its refresh: no room shown
  lastFitting_ = scale_;
  return upUnlessHeld();
}

bool ResolutionController::addFrame(double seconds) {
  if (!std::isfinite(seconds) || seconds < 0) return false;
  window_[filled_++] = seconds;
  if (filled_ < kWindowFrames) return false;
  filled_ = 0;
  std::sort(window_, window_ + kWindowFrames);
  const double slowest = window_[kWindowFrames - 1];
  const int late = static_cast<int>(window_ + kWindowFrames - std::upper_bound(window_, window_ + kWindowFrames, budget_));
  const double median = window_[kWindowFrames / 2];
  float next = timing_ == Timing::Intervals ? nextAfterIntervals(median, slowest) : nextAfterWork(median, late);
  next = std::clamp(next, minimum_, std::max(minimum_, maximum_));
  const bool changed = std::fabs(next - scale_) > 1e-4f;
  scale_ = next;
  return changed;
}

SceneScaleRange sceneScaleRange(float scaleLimit, float density) {
  const float d = std::isfinite(density) && density > 1.0f ? density : 1.0f;
  const float limit = std::isfinite(scaleLimit) ? std::clamp(scaleLimit, 0.0f, 1.0f) : 1.0f;
  const float maximum = 1.0f / d;
  return {std::min(limit / d, maximum), maximum};
}

}  // namespace platform
