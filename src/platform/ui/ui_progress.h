// ui_progress.h - a progress bar that fills over the time its screen is expected to show.
//
// UiProgress counts the wall-clock seconds since its object was last shown and fills its bar
// over `seconds` (a loading screen knows roughly how long it stays); it stays full after that.
// It only draws: nothing in the game waits for it, and it is never traced.
#pragma once
#include "engine/component.h"

namespace platform {

class UiProgress : public eng::Component {
 public:
  float seconds = 2.0f;
  // 0 .. 1, how far the bar has filled.
  float fraction() const;
  void onEnable() override;
  void update() override;

 private:
  float shown_ = 0.0f;
};

}  // namespace platform
