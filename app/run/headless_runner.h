// headless_runner.h - the game without a window: a fixed frame step, input from a script.
//
// Order of a run: the trace opens; the script is read and checked whole (a malformed line
// stops here, before anything else); the game settings are read; the services are set up;
// the start scene loads at once, before the first frame (its faults stop the run). Then the
// script plays, each frame advancing wall-clock time by --dt and game time by --dt times the
// time scale. Without a script the game runs until it asks to quit or the frame limit is
// reached. The last trace line is "runEnd" with the exit status.
#pragma once
#include <iosfwd>

#include "run/command_line.h"

namespace runner {

// Exit status: 0 ok, 1 a check or command of the script failed, 2 a malformed script, a bad
// settings or scene file, or an unwritable trace.
int runHeadless(const Options& options, std::ostream& errors);

}  // namespace runner
