// run_trace.h - opening the run's trace and writing its last line.
#pragma once
#include <iosfwd>
#include <string>

namespace runner {

// Opens --trace (empty: no trace, "-": standard output). False, reported to `errors`, when the
// file cannot be written.
bool openRunTrace(const std::string& path, std::ostream& errors);

// Writes the "runEnd" line with the exit status and closes the trace; returns `status`. Call it
// while the engine still exists, so the line carries the final frame and times; the scene's
// teardown at exit is not part of the recorded run.
int endRun(int status);

}  // namespace runner
