// start_point.h - Spwan: a level's start point. Once, 0.002 s of game time after it first becomes
// active (always after GamePlay's start step, which picks and activates the vehicle), it puts
// GamePlay.jeeps[GamePlay.selectedJeep] on its own world position, then its world rotation.
// With no live GamePlay, or an index outside jeeps, the vehicle is left where it is and a
// warning says why. Two start points each move the vehicle once; the later one wins.
#pragma once
#include "engine/component.h"

class Spwan : public eng::Component {
 public:
  void awake() override;
  void SpwanTruck();

  static constexpr double kDelay = 0.002;
};
