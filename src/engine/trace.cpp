// trace.cpp - JSON-lines trace writer.
#include "engine/trace.h"

#include <cmath>

#include "engine/engine.h"

namespace eng {

// Writes each event as one JSON line to a file, standard output or an in-memory sink. Callers
// share the Trace that trace() creates on first use. event() puts the standard members first, then
// the rounded fields, and gives both outputs the same text.
Trace& trace() {
  static Trace t;
  return t;
}

double traceNumber(double v) {
  if (!std::isfinite(v)) return 0.0;
  // 1.23456789 becomes 1.234568; -0.0000002 rounds to -0.0, which the next line turns into 0.0.
  double r = std::round(v * 1e6) / 1e6;
  return r == 0.0 ? 0.0 : r;  // no "-0"
}

bool Trace::open(const std::string& path) {
  close();
  if (path.empty()) return true;
  if (path == "-") {
    out_ = stdout;
    ownsFile_ = false;
    return true;
  }
  out_ = std::fopen(path.c_str(), "w");
  ownsFile_ = out_ != nullptr;
  return out_ != nullptr;
}

void Trace::close() {
  if (out_) {
    std::fflush(out_);
    if (ownsFile_) std::fclose(out_);
  }
  out_ = nullptr;
  ownsFile_ = false;
}

static void roundNumbers(nlohmann::json& j) {
  if (j.is_number_float()) {
    j = traceNumber(j.get<double>());
  } else if (j.is_structured()) {
    for (auto& e : j) roundNumbers(e);
  }
}

void Trace::event(const char* ev, nlohmann::json fields) {
  if (!enabled()) return;
  // ordered_json keeps insertion order, so the standard members lead the line.
  nlohmann::ordered_json line;
  if (Engine::hasCurrent()) {
    const Engine& e = Engine::current();
    line["frame"] = e.frame();
    line["t"] = traceNumber(e.time());
    line["rt"] = traceNumber(e.realtime());
  } else {
    line["frame"] = 0;
    line["t"] = 0.0;
    line["rt"] = 0.0;
  }
  line["ev"] = ev;
  roundNumbers(fields);
  if (fields.is_object()) {
    for (auto it = fields.begin(); it != fields.end(); ++it) line[it.key()] = it.value();
  }
  // Invalid UTF-8 is replaced; the default handler would throw.
  std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  if (sink_) sink_(text);
  if (out_) {
    std::fputs(text.c_str(), out_);
    std::fputc('\n', out_);
  }
}

}  // namespace eng
