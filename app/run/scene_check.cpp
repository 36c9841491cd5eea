// scene_check.cpp - checking a folder of scene files.
#include "run/scene_check.h"

#include <ostream>
#include <vector>

#include "content/scene_library.h"

namespace runner {

// Checks each listed scene in turn and carries on after a faulty one, so a single run reports the
// faults of the whole folder.
int checkScenes(const std::string& dir, std::ostream& out, std::ostream& errors) {
  content::SceneLibrary library(dir);
  const std::vector<std::string> names = library.sceneNames();
  if (names.empty()) {
    errors << "offroad: " << dir << ": no scene files (*.json) to check\n";
    return 2;
  }
  int faulty = 0;
  for (const std::string& name : names) {
    std::vector<std::string> faults;
    if (library.check(name, faults)) {
      out << name << ": ok\n";
      continue;
    }
    // Counts scenes, not faults: a scene with three faults raises this by one.
    ++faulty;
    for (const std::string& f : faults) errors << f << "\n";
    out << name << ": " << faults.size() << (faults.size() == 1 ? " fault\n" : " faults\n");
  }
  return faulty == 0 ? 0 : 2;
}

}  // namespace runner
