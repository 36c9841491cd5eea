// run_windowed.h - the windowed game: the runner's main() hands over the engine and services.
#pragma once
#include "platform/window/window_options.h"

namespace eng {
class Engine;
}

namespace platform {

struct Services;

// Opens the window and, for the length of the run, installs its services over `services`
// (the GL renderer, SDL_mixer audio, the SDL device and, unless `services.input` is set, an
// input of its own hooked into the engine; the store, adverts and analytics must be set by
// the caller). Then loads `options.startScene` and hands the app's frame tick (events, one
// engine step, the picture, present) to the window backend, which calls it once a frame at
// the device's frame rate (frame_pacer.h) with real frame times (at most 0.25 s each, so a
// stall does not make physics jump), until the game quits, the window closes or
// `options.maxFrames` have run. A scripted run (options.scripted) steps the same tick itself
// with the fixed step instead.
// Returns the exit status: 0 after a normal end, 1 when the window or its services cannot
// start or the screenshot cannot be written, 2 when a scene cannot be loaded (with the
// loader's message on standard error).
int runWindowed(eng::Engine& engine, const Services& services, const WindowOptions& options);

}  // namespace platform
