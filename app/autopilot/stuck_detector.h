// stuck_detector.h - tells when a vehicle that is being driven has stopped making headway.
//
// Stuck means: watched (the autopilot is driving and asks for speed) and slower than
// `slowKmh` either way, without a break, for `holdSeconds` of game time. Game time stands still
// while the game is paused, so a pause never counts as being stuck.
#pragma once
#include <optional>

namespace autopilot {

class StuckDetector {
 public:
  static constexpr double kHoldSeconds = 3.0;
  static constexpr float kSlowKmh = 1.0f;

  explicit StuckDetector(double holdSeconds = kHoldSeconds, float slowKmh = kSlowKmh)
      : holdSeconds_(holdSeconds), slowKmh_(slowKmh) {}

  // One observation a frame. Returns true once, in the frame the slow spell reaches
  // holdSeconds; the next spell then starts from that frame. Not watching, or any speed at or
  // above slowKmh, ends the spell.
  bool update(bool watching, float speedKmh, double gameTime);
  void reset() { slowSince_.reset(); }
  // When the current slow spell began, if one is running.
  std::optional<double> slowSince() const { return slowSince_; }

 private:
  double holdSeconds_;
  float slowKmh_;
  std::optional<double> slowSince_;
};

}  // namespace autopilot
