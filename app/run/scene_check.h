// scene_check.h - `offroad --check`: every scene file of a folder checked whole.
#pragma once
#include <iosfwd>
#include <string>

namespace runner {

// Checks every scene (<dir>/*.json) and prints each fault to `errors` and one summary line per
// scene to `out`. Returns the exit status: 0 when every scene is sound, 2 otherwise (also
// when the folder holds no scene at all, which is a wrong --scenes far more often than not).
int checkScenes(const std::string& dir, std::ostream& out, std::ostream& errors);

}  // namespace runner
