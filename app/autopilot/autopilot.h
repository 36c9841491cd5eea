// autopilot.h - the hook behind the script's `drive auto|off`.
//
// An autopilot drives the active player vehicle along the current level's route. The runner
// owns at most one; until one is installed, `drive auto` fails the run with "no autopilot"
// rather than pretending to drive.
#pragma once
#include <memory>
#include <string>

namespace eng {
class Engine;
}

namespace runner {

class Autopilot {
 public:
  // How it steers: an analogue position (as a wheel or a stick gives), or the touch screen's
  // left and right buttons held at full lock and let go, as a player's thumbs do.
  enum class Steering { Analogue, Buttons };

  virtual ~Autopilot() = default;
  // Takes effect from the next frame, engaged or not; a new autopilot steers analogue.
  virtual void steerWith(Steering steering) = 0;
  // Starts driving. Returns false with `why` when it cannot (no active vehicle, no route).
  virtual bool engage(eng::Engine& engine, std::string& why) = 0;
  // Lets go of the controls; the vehicle keeps whatever speed it has.
  virtual void disengage() = 0;
  virtual bool engaged() const = 0;
};

// The autopilot this build provides, or nullptr when it has none.
std::unique_ptr<Autopilot> makeAutopilot();

}  // namespace runner
