// terrain_files.h - the terrain files a scene refers to, checked while its plan is read.
//
// A TerrainCollider's "heightmap" names a terrain file (world/terrain_map.h) relative to the
// scene file that declares it, inside the scene folder. Reading the plan resolves the name,
// reads the file (kept for the process) and reports a missing or damaged file under the
// file's own name. A SceneryCollider's "file" names a scenery file the same way. A route (an object with an EditorPath) beside a terrain must keep every
// point on that terrain: a route leaving the ground is reported at the point that leaves.
#pragma once
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "content/scene_plan.h"

namespace content {

// Replaces `value` (a name relative to `sceneFile`) with the resolved path; false with
// `problem` when it is no text, lies outside `rootKey` (the canonical scene folder) or the
// file is missing or damaged.
bool resolveTerrainFile(const std::filesystem::path& sceneFile, const std::string& rootKey, nlohmann::json& value,
                        std::string& problem);

// The same for a SceneryCollider's "file" (world/scenery_list.h).
bool resolveSceneryFile(const std::filesystem::path& sceneFile, const std::string& rootKey, nlohmann::json& value,
                        std::string& problem);

// Appends a located fault for every route point that lies off the terrain beside it.
void checkRoutesOnTerrain(const ScenePlan& plan, std::vector<std::string>& errors);

}  // namespace content
