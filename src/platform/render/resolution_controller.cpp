// resolution_controller.cpp - the window median and the step rule.
#include "platform/render/resolution_controller.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {
float onGrid(float scale, float step) { return std::round(scale / step) * step; }
}  // namespace

ResolutionController::ResolutionController(float minimum, double budgetSeconds) : minimum_(1.0f), budget_(budgetSeconds) {
  setMinimumScale(minimum);
}

void ResolutionController::setMinimumScale(float minimum) {
  minimum_ = std::isfinite(minimum) ? std::clamp(onGrid(minimum, kStep), kLowestMinimum, 1.0f) : 1.0f;
  scale_ = std::clamp(scale_, minimum_, 1.0f);
}

void ResolutionController::restartAt(float scale) {
  scale_ = std::isfinite(scale) ? std::clamp(onGrid(scale, kStep), minimum_, 1.0f) : minimum_;
  filled_ = 0;
}

bool ResolutionController::addFrame(double seconds) {
  if (!std::isfinite(seconds) || seconds < 0) return false;
  window_[filled_++] = seconds;
  if (filled_ < kWindowFrames) return false;
  filled_ = 0;
  std::nth_element(window_, window_ + kWindowFrames / 2, window_ + kWindowFrames);
  const double median = window_[kWindowFrames / 2];
  float next = scale_;
  if (median > budget_ * kOverBudget) {
    // Aim a little under the budget so the next window does not land on the edge again.
    const float wanted = scale_ * static_cast<float>(std::sqrt(budget_ * 0.9 / median));
    const float lowest = scale_ * (1.0f - kLargestDrop);
    next = std::floor(std::max(wanted, lowest) / kStep + 1e-3f) * kStep;
    next = std::min(next, onGrid(scale_, kStep) - kStep);
  } else if (median < budget_ * kUnderBudget) {
    next = onGrid(scale_, kStep) + kStep;
  }
  next = std::clamp(next, minimum_, 1.0f);
  const bool changed = std::fabs(next - scale_) > 1e-4f;
  scale_ = next;
  return changed;
}

}  // namespace platform
