// scene_table.h - the four scenes of the game, by the names the scene files and loads use.
//
// Every load replaces the current scene entirely; only the Tweaker object survives, and
// everything else that must outlive a scene lives in the progress store.
#pragma once
#include <array>
#include <string>
#include <string_view>

#include "engine/engine.h"

namespace frame {

// --- Scene names --------------------------------------------------------------------------------
inline constexpr char kSceneMainMenu[] = "MainMenu";         // front end, garage, selection
inline constexpr char kSceneOverView[] = "OverView";         // off-road introduction
inline constexpr char kSceneGamePlay[] = "GamePlay";         // one career level
inline constexpr char kSceneStructure01[] = "Structure_01";  // walk-through props scene

inline constexpr std::array<std::string_view, 4> kGameScenes = {kSceneMainMenu, kSceneOverView, kSceneGamePlay,
                                                                kSceneStructure01};

// True for one of the four names above (exact, case-sensitive).
inline bool isGameScene(std::string_view name) {
  for (std::string_view s : kGameScenes)
    if (s == name) return true;
  return false;
}

// --- Loading --------------------------------------------------------------------------------------
// Asks the current engine to replace the scene at the end of this frame (single mode; the game
// never loads additively).
inline void loadSceneByName(const std::string& name) { eng::loadScene(name); }

}  // namespace frame
