// scene_switch.h - SceneSwitch: in whatever scene holds it, digit 1 of the main keyboard row
// loads "Structure_01" and Escape quits. Both keys in one frame: the load is asked for first,
// then the quit.
#pragma once
#include "engine/component.h"

class SceneSwitch : public eng::Component {
 public:
  void update() override;
};
