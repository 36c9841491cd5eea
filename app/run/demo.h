// demo.h - `offroad --headless --demo`: the career played through by the autopilot.
//
// The run starts from a fresh in-memory store, whatever --prefs says, so no player's progress
// is touched. The menu is skipped: "GamePlay" loads with "SelectedLevel" 0. For each level the
// demo waits for the engine start button to take a press, presses it, lets the autopilot drive,
// and when the completion panel shows prints a progress line (demo_report.h) and presses Next.
// After the last level it prints the summary. --scenes, --dt, --screen, --offline and --trace
// apply as in any headless run.
#pragma once
#include <iosfwd>

#include "run/command_line.h"

namespace runner {

// Game time a level may take, from its scene load to its completion panel, before the demo
// gives up on it.
inline constexpr double kDemoLevelLimitSeconds = 900.0;
inline constexpr int kCareerLevels = 5;

// Exit status: 0 after the whole career; 1 when a level cannot be started, driven or finished
// within kDemoLevelLimitSeconds (reported to `errors`, the summary still printed); 2 for a bad
// settings or scene file or an unwritable trace.
int runDemo(const Options& options, std::ostream& out, std::ostream& errors);

}  // namespace runner
