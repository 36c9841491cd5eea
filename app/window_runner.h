// window_runner.h - the game in a window, when this build has a window backend.
#pragma once
#include <iosfwd>

#include "command_line.h"

namespace runner {

// Whether a window can be opened: a display is named ($DISPLAY or $WAYLAND_DISPLAY).
bool displayAvailable();

// Whether this build carries a window backend at all.
bool windowBackendAvailable();

// Runs the game in a window until it quits. Exit status as for the headless runner.
int runWindowed(const Options& options, std::ostream& errors);

}  // namespace runner
