// window_runner.cpp - the windowed run. The window backend is not part of this build yet, so
// main() falls back to the headless runner and says so.
#include "window_runner.h"

#include <cstdlib>
#include <ostream>

namespace runner {

bool displayAvailable() {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x11 && *x11) || (wayland && *wayland);
}

bool windowBackendAvailable() { return false; }

int runWindowed(const Options&, std::ostream& errors) {
  errors << "offroad: this build has no window backend\n";
  return 2;
}

}  // namespace runner
