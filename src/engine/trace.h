// trace.h - the machine-readable trace: one JSON object a line.
//
// Every line carries "frame", "t" (game time), "rt" (wall-clock time) and "ev". The trace is
// deterministic: same inputs, same bytes. Numbers are written with a fixed precision so that
// tiny floating differences in unrelated digits cannot leak in.
#pragma once
#include <cstdio>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

namespace eng {

class Trace {
 public:
  // Writes to a file ("-" is standard output). An empty path turns the trace off.
  bool open(const std::string& path);
  void close();
  bool enabled() const { return out_ != nullptr || sink_ != nullptr; }

  // Tests can capture lines in memory.
  void setSink(std::function<void(const std::string&)> sink) { sink_ = std::move(sink); }

  // Writes one event. `fields` is an object whose members follow the standard ones.
  void event(const char* ev, nlohmann::json fields = nlohmann::json::object());

 private:
  FILE* out_ = nullptr;
  bool ownsFile_ = false;
  std::function<void(const std::string&)> sink_;
};

Trace& trace();

// Rounds a number for the trace (6 decimals), so traces compare byte for byte.
double traceNumber(double v);

}  // namespace eng
