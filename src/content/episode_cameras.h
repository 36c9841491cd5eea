// episode_cameras.h - a scene check: nothing the level controller shows as a cut scene or an
// ending is filmed by no camera.
//
// The level controller turns its follow camera off while an intro (GamePlay.cutScenes) or an
// ending (GamePlay.CompleteCutscenes) plays, so an entry without a camera of its own leaves the
// screen black for the whole episode; and a photo of an ending is taken through the camera on
// the entry's first child.
#pragma once
#include <string>
#include <vector>

#include "content/scene_plan.h"

namespace content {

// Appends "file: object path: field: message" for every entry of a GamePlay's cutScenes or
// CompleteCutscenes that holds no Camera in its subtree, or (endings) none on its first child.
// Entries naming no object are the reference binder's to report. A scene without a GamePlay
// passes.
void checkEpisodeCameras(const ScenePlan& plan, std::vector<std::string>& errors);

}  // namespace content
