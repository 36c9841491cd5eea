// window_runner.h - the game in a window.
//
// The same services as headless for the store, adverts and analytics; the window brings its
// own device, input, GL renderer and audio. Frames follow real time; the game runs until it
// quits, the window closes or --frames have run, or, with --screenshot and no --frames, until
// the screenshot has been taken. A script runs in the window too: with the real renderer, at
// the fixed step of --dt, as fast as the frames draw.
#pragma once
#include <iosfwd>

#include "run/command_line.h"

namespace runner {

// Whether a window can be opened: a display is named ($DISPLAY or $WAYLAND_DISPLAY), or SDL
// is told to draw off screen (SDL_VIDEODRIVER=offscreen), which needs none; always in a browser.
bool displayAvailable();

// Runs the game in a window. Exit status: 0 after a normal end (a script's: 1 when a check
// failed), 1 when the window cannot start, 2 for a bad settings, scene or script file or an
// unwritable trace.
int runWindowed(const Options& options, std::ostream& errors);

}  // namespace runner
