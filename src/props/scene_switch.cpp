// scene_switch.cpp - the walk-through scene's two keys and its way back to the main menu.
#include "props/scene_switch.h"

#include "engine/engine.h"
#include "engine/registry.h"
#include "game/scene_table.h"
#include "platform/device/device_service.h"
#include "platform/input/input.h"
#include "platform/services.h"

void SceneSwitch::update() {
  const platform::Input& in = platform::input();
  if (in.keyDown(platform::Key::Digit1)) eng::loadScene(frame::kSceneStructure01);
  if (in.keyDown(platform::Key::Escape)) platform::device().quit();
}

void SceneSwitch::MainMenuBtn() { eng::loadScene(frame::kSceneMainMenu); }

OFFROAD_COMPONENT(SceneSwitch) { t.op("MainMenuBtn", &SceneSwitch::MainMenuBtn); }
