// level_test_support.h - small readers over the trace shared by the level's tests.
#pragma once
#include <string>
#include <vector>

#include "support/trace_log.h"

namespace leveltest {

// The advert calls the game made, in order ("ShowInterstitial", ...), without the network's own
// load reports and the test's settings.
inline std::vector<std::string> adCalls(const TraceLog& log) {
  std::vector<std::string> out;
  for (const auto& e : log.of("ad")) {
    const std::string op = e.line.value("op", "");
    if (op == "loaded" || op.rfind("set", 0) == 0 || op == "rewardedEnded") continue;
    out.push_back(op);
  }
  return out;
}

// Game times at which `path` became active (value true) or inactive (false).
inline std::vector<double> activations(const TraceLog& log, const std::string& path, bool value) {
  std::vector<double> out;
  for (const auto& e : log.of("active", path))
    if (e.line.value("active", !value) == value) out.push_back(e.t);
  return out;
}

// Game times at which the audio source on `path` was asked to play.
inline std::vector<double> plays(const TraceLog& log, const std::string& path) {
  std::vector<double> out;
  for (const auto& e : log.of("audio", path))
    if (e.line.value("action", "") == "play") out.push_back(e.t);
  return out;
}

inline std::vector<std::string> warnings(const TraceLog& log) {
  std::vector<std::string> out;
  for (const auto& e : log.of("warning")) out.push_back(e.line.value("message", ""));
  return out;
}

inline bool anyWarningContains(const TraceLog& log, const std::string& part) {
  for (const auto& w : warnings(log))
    if (w.find(part) != std::string::npos) return true;
  return false;
}

}  // namespace leveltest
