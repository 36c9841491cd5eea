// trace_log.h - captures the engine trace of a test as a timeline of short event texts.
//
// Tests compare what the game did, and when, with a table: "12.5 on Zone/0", "3 drag 8".
// Only the events a test asks for are kept, so unrelated traffic does not make tests brittle.
#pragma once
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/trace.h"

namespace leveltest {

struct TraceEvent {
  double t = 0.0;   // game time
  double rt = 0.0;  // wall-clock time
  nlohmann::json line;
};

class TraceLog {
 public:
  TraceLog() {
    eng::trace().setSink([this](const std::string& text) { events.push_back(parse(text)); });
  }
  ~TraceLog() { eng::trace().setSink(nullptr); }
  TraceLog(const TraceLog&) = delete;
  TraceLog& operator=(const TraceLog&) = delete;

  std::vector<TraceEvent> events;

  void clear() { events.clear(); }

  // The events whose "ev" is `ev` (and whose "path" is `path` when given).
  std::vector<TraceEvent> of(const std::string& ev, const std::string& path = {}) const {
    std::vector<TraceEvent> out;
    for (const auto& e : events)
      if (e.line.value("ev", "") == ev && (path.empty() || e.line.value("path", "") == path)) out.push_back(e);
    return out;
  }

 private:
  static TraceEvent parse(const std::string& text) {
    TraceEvent e;
    e.line = nlohmann::json::parse(text);
    e.t = e.line.value("t", 0.0);
    e.rt = e.line.value("rt", 0.0);
    return e;
  }
};

}  // namespace leveltest
