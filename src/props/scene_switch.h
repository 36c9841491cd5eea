// scene_switch.h - SceneSwitch: in whatever scene holds it, digit 1 of the main keyboard row
// loads "Structure_01" and Escape quits. Both keys in one frame: the load is asked for first,
// then the quit. MainMenuBtn, bound to the walk-through's menu button, loads "MainMenu".
#pragma once
#include "engine/component.h"

class SceneSwitch : public eng::Component {
 public:
  void update() override;
  void MainMenuBtn();
};
