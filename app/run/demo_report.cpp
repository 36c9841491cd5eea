// demo_report.cpp - formatting the demo's progress and summary lines.
#include "run/demo_report.h"

#include <cmath>
#include <cstdio>

namespace runner {
namespace {

// Seconds with one decimal, or two below ten seconds, where the figures are small.
std::string secondsText(double s) {
  char buf[64];
  std::snprintf(buf, sizeof buf, s < 10.0 ? "%.2f s" : "%.1f s", s);
  return buf;
}

}  // namespace

std::string progressLine(const LevelResult& r) {
  return "level " + std::to_string(r.level) + " complete: zones " + std::to_string(r.zonesPassed) + "/" +
         std::to_string(r.zones) + ", coins " + std::to_string(r.coins) + ", game time " +
         secondsText(r.gameSeconds) + ", wall-clock " + secondsText(r.wallSeconds);
}

std::string summaryLine(const CareerResult& r) {
  std::string line = "career " + std::string(static_cast<int>(r.levels.size()) == r.levelCount ? "complete" : "stopped") +
                     ": " + std::to_string(r.levels.size()) + "/" + std::to_string(r.levelCount) + " levels, coins " +
                     std::to_string(r.coins) + ", game time " + secondsText(r.gameSeconds) + ", wall-clock " +
                     secondsText(r.wallSeconds);
  // Below a millisecond the clock's resolution would make the ratio meaningless.
  if (r.wallSeconds >= 0.001 && std::isfinite(r.gameSeconds)) {
    char buf[64];
    std::snprintf(buf, sizeof buf, ", %.0fx real time", r.gameSeconds / r.wallSeconds);
    line += buf;
  }
  return line;
}

}  // namespace runner
