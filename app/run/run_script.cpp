// run_script.cpp - the up-front read and check of a run's script.
#include "run/run_script.h"

#include <algorithm>
#include <string>
#include <vector>

#include "content/scene_library.h"

namespace runner {

// Collects script faults and unknown scene names in one list, so a single attempt reports both
// kinds. `script` is assigned before the checks finish and may hold a faulty script on failure, so
// callers must go by the returned value.
bool readRunScript(const Options& options, std::ostream& errors, Script& script) {
  if (options.script.empty()) return true;
  std::vector<std::string> problems;
  script = loadScript(options.script, problems);
  const std::vector<std::string> scenes = content::SceneLibrary(options.scenesDir).sceneNames();
  checkSceneNames(script, [&](const std::string& name) {
    return std::find(scenes.begin(), scenes.end(), name) != scenes.end();
  }, problems);
  if (problems.empty()) return true;
  for (const std::string& p : problems) errors << p << "\n";
  errors << "offroad: " << options.script << ": malformed script; nothing was run\n";
  return false;
}

}  // namespace runner
