// hud_widgets.h - the level HUD's readouts: each a widget (widget_table.h) drawing what the
// nearest LevelHud above it read (level_hud.h); without one it draws nothing.
//   HudSpeedometer  a dial with ticks to the vehicle's top speed, a needle and the speed in km/h
//   HudFuelGauge    a pump icon and a bar from E to F, red when low
//   HudCounter      a chip with an icon and a count: `reading` "coins" (collected) or
//                   "checkpoints" (passed / all)
//   HudMinimap      the route seen from above, north up, the checkpoints and the vehicle
// None takes touches: the HUD never stands between a finger and a control. A mode's own
// readouts (a parking timer, a bay-alignment hint) go under Canvas/Controls/Hud/ModeReadouts, the
// box kept for them top centre below the level number, as widgets registered the same way.
#pragma once
#include <string>

#include "engine/component.h"

class HudSpeedometer : public eng::Component {};
class HudFuelGauge : public eng::Component {};
class HudMinimap : public eng::Component {};

class HudCounter : public eng::Component {
 public:
  std::string reading = "coins";
  void awake() override;
};
