// log.cpp - developer log and warnings, both mirrored into the trace.
#include "engine/log.h"

#include <cstdio>
#include <string>

#include "engine/trace.h"

namespace eng {
namespace {
// Log lines and warnings both go to the trace first and then, if the flags allow, to standard
// error. Disabling the log drops its lines from both, while quiet warnings still reach the trace.
bool gLogEnabled = true;
bool gWarningsQuiet = false;
bool gLogToStderr = false;
}  // namespace

void debugLog(std::string_view line) {
  if (!gLogEnabled) return;
  trace().event("log", {{"line", std::string(line)}});
  // The explicit length is needed because a string_view need not end in a null character.
  if (gLogToStderr) std::fprintf(stderr, "[log] %.*s\n", static_cast<int>(line.size()), line.data());
}

void setLogEnabled(bool enabled) {
  // Setting the same state again records no event.
  if (gLogEnabled == enabled) return;
  gLogEnabled = enabled;
  trace().event("logEnabled", {{"enabled", enabled}});
}

bool logEnabled() { return gLogEnabled; }

void warn(std::string_view message) {
  trace().event("warning", {{"message", std::string(message)}});
  if (!gWarningsQuiet) std::fprintf(stderr, "warning: %.*s\n", static_cast<int>(message.size()), message.data());
}

void setWarningsQuiet(bool quiet) { gWarningsQuiet = quiet; }

}  // namespace eng
