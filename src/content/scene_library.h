// scene_library.h - the game's scenes, read from a folder of scene files.
//
// Scene "Name" is the file <dir>/Name.json. A scene is read and checked whole the first time it
// is asked for, and the checked plan is kept: loading it again (a level restart reloads
// "GamePlay") builds from memory without touching the file. Every fault of a file is reported,
// each as "file: object path: field: message", never only the first.
//
// Scene file shape:
//   { "scene": "GamePlay",                         (optional; must match the file name)
//     "clips": { "music1": {"tone": 220, "seconds": 8, "loop": true} },     (clip_table.h)
//     "objects": [ { "name": "Controller", "active": true, "tag": "Untagged",
//                    "position": [0,0,0], "rotation": [0,0,0,1] or "euler": [0,90,0], "scale": [1,1,1],
//                    "components": [ {"type": "GamePlay", "CompletePanel": "Canvas/CompletePanel"} ],
//                    "children": [ ... ] },
//                  { "include": "gameplay/level1.json" } ] }
// References are hierarchy paths from the scene root. An include entry, in any "objects" or
// "children" list, is replaced by the object or array of objects in that file (relative to the
// including file, and inside the scene folder). "euler" is explained in euler_angles.h.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "content/clip_table.h"
#include "content/scene_plan.h"
#include "engine/engine.h"

namespace content {

class SceneLibrary {
 public:
  explicit SceneLibrary(std::string dir);

  const std::string& dir() const { return dir_; }

  // --- Checking and building ------------------------------------------------------------------
  // Checks the scene whole, references and bindings included, by building it into a scratch
  // engine in which nothing wakes. Appends every fault to `errors`; true when there was none.
  bool check(const std::string& scene, std::vector<std::string>& errors);
  // Builds the scene into `engine`. Inside the engine's build mode (its loadSceneNow) nothing
  // wakes and a failed build is torn down by the engine; called outside it, the library wraps
  // the build in build mode itself and removes what it made when the build fails. On failure
  // `error` holds every fault, one a line.
  bool build(eng::Engine& engine, const std::string& scene, std::string& error);

  // --- What the library knows -----------------------------------------------------------------
  // The clips of the scene built last (empty before the first build).
  const ClipTable& clips() const;
  // The scene names the folder holds (<dir>/*.json), sorted.
  std::vector<std::string> sceneNames() const;
  // How many files the library has read so far; a cached reload adds none.
  size_t filesRead() const { return filesRead_; }
  // Drops every cached scene, so that the next load reads the files again (after editing).
  void forget();

 private:
  // The plan of `scene`, read on first use and cached when it reads cleanly. `clean` tells
  // whether it did; a faulty plan holds what could be read, for reporting further faults.
  // Null, with the fault appended, when there is no such scene file.
  std::shared_ptr<const ScenePlan> plan(const std::string& scene, std::vector<std::string>& errors, bool& clean);
  bool buildInto(eng::Engine& engine, const std::string& scene, std::vector<std::string>& errors);

  std::string dir_;
  std::map<std::string, std::shared_ptr<const ScenePlan>> cache_;
  std::shared_ptr<const ScenePlan> current_;
  size_t filesRead_ = 0;
};

// The engine's scene builder, served by `library` (engine.setSceneBuilder(makeSceneBuilder(lib))).
eng::Engine::SceneBuilder makeSceneBuilder(std::shared_ptr<SceneLibrary> library);

}  // namespace content
