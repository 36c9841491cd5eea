// scene_assembler.h - turning a checked scene plan into live objects.
//
// Two passes: first every object and component of the plan is created (in scene-file order,
// so that wake and update order follow the file); then every field is bound, when every path
// of the scene resolves. References resolve among this scene's own objects only, never to
// objects that survived from an earlier scene, so that a check and a build agree.
#pragma once
#include <string>
#include <vector>

#include "content/scene_plan.h"
#include "engine/engine.h"

namespace content {

// Builds `plan` into `engine`, which should be in build mode so that nothing wakes. Returns
// false with every binding fault appended to `errors`; the objects made so far are left for
// the caller (the engine tears a failed build down).
bool assembleScene(const ScenePlan& plan, eng::Engine& engine, std::vector<std::string>& errors);

}  // namespace content
