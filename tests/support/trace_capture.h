// trace_capture.h - trace capture and frame stepping shared by the game and service tests.
#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/trace.h"

namespace frametest {

constexpr double kFrame = 1.0 / 60;

// Collects every trace line as JSON for the lifetime of the object.
class TraceCapture {
 public:
  TraceCapture() {
    eng::setWarningsQuiet(true);
    eng::trace().setSink([this](const std::string& line) { lines_.push_back(nlohmann::json::parse(line)); });
  }
  ~TraceCapture() {
    eng::trace().setSink(nullptr);
    eng::setWarningsQuiet(false);
  }
  TraceCapture(const TraceCapture&) = delete;
  TraceCapture& operator=(const TraceCapture&) = delete;

  const std::vector<nlohmann::json>& lines() const { return lines_; }
  void clear() { lines_.clear(); }

  // Lines of one event kind ("ad", "device", "log", "warning", ...).
  std::vector<nlohmann::json> events(const std::string& ev) const {
    std::vector<nlohmann::json> out;
    for (const auto& l : lines_)
      if (l["ev"] == ev) out.push_back(l);
    return out;
  }
  // The "line" texts of the developer log, in order.
  std::vector<std::string> logLines() const {
    std::vector<std::string> out;
    for (const auto& l : events("log")) out.push_back(l["line"].get<std::string>());
    return out;
  }
  // "ev" or "ev:op" for every line, in order (ops for ad and device events).
  std::vector<std::string> sequence() const {
    std::vector<std::string> out;
    for (const auto& l : lines_) {
      std::string s = l["ev"].get<std::string>();
      if (l.contains("op")) s += ":" + l["op"].get<std::string>();
      if (l.contains("line")) s += ":" + l["line"].get<std::string>();
      out.push_back(s);
    }
    return out;
  }

 private:
  std::vector<nlohmann::json> lines_;
};

inline void stepFrames(eng::Engine& e, int frames) {
  for (int i = 0; i < frames; ++i) e.step(kFrame);
}

}  // namespace frametest
