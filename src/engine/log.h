// log.h - the developer log and engine warnings.
//
// debugLog() is the game's developer log: lines go to the trace (and to standard error in a
// window) only while the log is enabled; the runtime settings switch it off on scene loads.
// warn() is for the engine and the game to report bad content or bad stored values; warnings
// are never silenced, go to standard error and to the trace.
#pragma once
#include <string_view>

namespace eng {

void debugLog(std::string_view line);
void setLogEnabled(bool enabled);
bool logEnabled();

void warn(std::string_view message);
// Warnings are echoed to standard error unless quiet (benchmarks and some tests turn it off).
void setWarningsQuiet(bool quiet);

}  // namespace eng
