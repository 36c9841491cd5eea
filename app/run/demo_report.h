// demo_report.h - the lines the career demo prints: one per completed level, and a summary.
//
//   level 1 complete: zones 10/10, coins 420, game time 90.9 s, wall-clock 0.06 s
//   career complete: 5/5 levels, coins 2100, game time 671.9 s, wall-clock 0.7 s, 960x real time
//
// Game time is the engine's clock (it stands still while paused); wall-clock is how long the
// run really took. A wall-clock time too short to measure gives no speed-up figure.
#pragma once
#include <string>
#include <vector>

namespace runner {

struct LevelResult {
  int level = 0;        // 1-based, as shown on the level screen
  int zonesPassed = 0;  // zones whose tag was used up or that were put away
  int zones = 0;        // zones of the level
  int coins = 0;        // the purse after the level
  double gameSeconds = 0.0;
  double wallSeconds = 0.0;
};

struct CareerResult {
  std::vector<LevelResult> levels;
  int levelCount = 0;  // levels in the career
  int coins = 0;
  double gameSeconds = 0.0;
  double wallSeconds = 0.0;
};

std::string progressLine(const LevelResult& r);
std::string summaryLine(const CareerResult& r);

}  // namespace runner
