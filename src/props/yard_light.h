// yard_light.h - YardLight: the walk-through's lit, tone-mapped look, a warm afternoon over the
// yard. Set when the scene loads and cleared when it goes, so the next scene (a menu, a bare
// test scene) never inherits it; one per scene, on an object that stays active.
#pragma once
#include "engine/component.h"

class YardLight : public eng::Component {
 public:
  void awake() override;
  void onDestroy() override;
};
