// route_autopilot.h - the autopilot that drives the career: it follows the current level's
// route with the vehicle's own on-screen controls, as a player would.
//
// Each frame (engine input phase, while engaged) it looks up afresh, through handles:
//   - the level controller (the first component of Tuning::controllerType, "GamePlay") and,
//     through its registered fields, the on-screen controls ("controls"), the level roots
//     ("Levels") and the respawn button ("respwanBtn"); the route is the EditorPath on the
//     child "Route" of the active level root (its waypoints' positions are read once per
//     EditorPath: the waypoints of a level stand still);
//   - the active player vehicle (VehicleController::active()).
// It drives only while the controls are active in hierarchy: it holds the gas pedal's
// PedalButton (so the level's gas bindings run as under a finger), brakes with the brake
// pedal and steers analog through VehicleInput::shared().steer, or, steering with the buttons,
// holds the on-screen left or right button (axis "left"/"right") while the pursuit asks for
// more than Tuning::pressAbove of lock and lets go under Tuning::releaseBelow. Otherwise it
// lets go of all of them. It presses no other button than the respawn button.
//
// Steering is pure pursuit of a point a speed-dependent distance ahead on the route; progress
// is the next waypoint ahead and never goes back, except that a vehicle moved by more than
// kTeleportMetres in one frame (start point, respawn) or a new route is located afresh.
// Stuck (gas held, engine running, under 1 km/h for 3 s of game time): it presses the
// respawn button when that takes a press, else backs off (brake, which reverses once
// stopped) for kBackOffSeconds, then drives on.
//
// A parking challenge (the active root is one of the controller's "ParkingLevels") is driven
// slowly with a short look-ahead, and its route's last waypoint is where the vehicle stops: the
// speed falls with the distance left, the brake takes it to a crawl and the handbrake holds it
// there (the brake pedal would reverse it once stopped). A parking challenge whose root also has
// a "ReverseRoute" (an EditorPath), driven with a trailer in tow, goes on from that stop: it
// backs the trailer along the reverse route (trailer_reverse.h: the brake pedal reverses, the
// gas pedal slows it) and stops with the trailer's axle on its last waypoint, held on the
// handbrake.
//
// Engaged, it stays so across scene loads. The autopilot must not outlive its engine.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "autopilot/autopilot.h"
#include "engine/handle.h"
#include "engine/refs.h"
#include "autopilot/pursuit.h"
#include "autopilot/stuck_detector.h"
#include "autopilot/trailer_reverse.h"

namespace platform {
class Button;
class PedalButton;
class VehicleController;
}  // namespace platform

namespace runner {

class RouteAutopilot : public Autopilot {
 public:
  static constexpr double kBackOffSeconds = 1.5;
  static constexpr float kTeleportMetres = 6.0f;

  struct Tuning {
    std::string controllerType = "GamePlay";  // the component type that holds the level's parts
    float lookAheadMetres = 8.0f;   // at standstill
    float lookAheadPerKmh = 0.25f;  // added per km/h of speed
    float bendWindowMetres = 30.0f;
    autopilot::SpeedPlan speed;
    float gasBelowKmh = 1.0f;    // hold gas when this far under the target
    float coastAboveKmh = 2.0f;  // let go of the gas this far over it
    float brakeAboveKmh = 8.0f;  // and brake this far over it
    // Parking challenges.
    std::string parkingField = "ParkingLevels";
    float parkingLookAheadMetres = 4.5f;
    float parkingLookAheadPerKmh = 0.15f;
    autopilot::SpeedPlan parkingSpeed{.cruiseKmh = 13.0f, .bendKmh = 8.0f, .bendDegrees = 40.0f};
    float stopDecel = 1.0f;         // m/s^2 the approach to the stop is planned with
    float stopWithinMetres = 0.3f;  // of the last waypoint: stop here
    float crawlKmh = 1.0f;          // below this, stopping, the handbrake takes over
    float reverseKmh = 4.0f;        // backing a trailer
    float reverseLookAheadMetres = 4.0f;
    autopilot::ReverseTuning reverse;
    Steering steering = Steering::Analogue;
    float pressAbove = 0.12f;    // button steering: hold a button beyond this share of lock
    float releaseBelow = 0.04f;  // and let go of it under this one
  };

  // What the last frame did, for the demo and for tests.
  struct Status {
    bool driving = false;  // the controls were shown and there was a vehicle and a route
    size_t progress = 0;
    size_t waypoints = 0;
    float steer = 0.0f;
    float targetKmh = 0.0f;
    bool backingOff = false;
    bool parking = false;   // the route is a parking challenge's
    bool stopping = false;  // at its end: braking, then held on the handbrake
    bool reversing = false;  // backing a trailer along the reverse route
    int respawns = 0;  // respawn presses since engaged
    int backOffs = 0;
  };

  RouteAutopilot() = default;
  explicit RouteAutopilot(const Tuning& tuning) : tuning_(tuning) {}
  ~RouteAutopilot() override;
  RouteAutopilot(const RouteAutopilot&) = delete;
  RouteAutopilot& operator=(const RouteAutopilot&) = delete;

  // --- Autopilot ---------------------------------------------------------------------------
  // Refuses, naming what is missing, when the scene has no level controller, no active level
  // with a route of two or more waypoints, or no active player vehicle.
  bool engage(eng::Engine& engine, std::string& why) override;
  void disengage() override;
  bool engaged() const override { return engine_ != nullptr; }
  void steerWith(Steering steering) override { tuning_.steering = steering; }

  const Status& status() const { return status_; }

  // One frame of driving (the engine calls it while engaged; tests may call it directly).
  void tick();

 private:
  // The level's parts as found this frame; any may be missing.
  struct LevelParts {
    eng::Component* gamePlay = nullptr;
    eng::GameObject* controls = nullptr;
    eng::Component* route = nullptr;  // the EditorPath
    platform::Button* respawn = nullptr;
    platform::PedalButton* gas = nullptr;
    platform::PedalButton* brake = nullptr;
    bool parking = false;  // the route belongs to a parking challenge
    eng::Component* reverseRoute = nullptr;  // its EditorPath for backing a trailer, if any
    platform::PedalButton* left = nullptr;  // the steering buttons, where the controls have them
    platform::PedalButton* right = nullptr;
  };
  LevelParts findLevel();
  bool readRoute(eng::Component* path, autopilot::Route& out) const;
  void rememberController(eng::Component& gamePlay);
  void drive(const LevelParts& level, platform::VehicleController& car);
  void setPedals(const LevelParts& level, bool gas, bool brake);
  void setSteer(const LevelParts& level, float steer);
  void setHandbrake(bool on);
  // Metres along the route from the vehicle to its last waypoint; negative once past it.
  float remainingMetres(const glm::vec3& position) const;
  // --- Backing a trailer (route_autopilot_reverse.cpp) ---
  // True when it has taken over this frame's driving: at the forward route's stop with a
  // trailer in tow and a reverse route, and from then on.
  bool reverseTrailer(const LevelParts& level, platform::VehicleController& car, bool stopped);
  void holdSteerButtons(const LevelParts& level, float steer);
  void letGo(const LevelParts& level);

  Tuning tuning_;
  eng::Engine* engine_ = nullptr;
  int system_ = 0;
  Status status_;

  // Found once per level controller, resolved through handles every frame.
  eng::Handle gamePlay_;
  std::vector<eng::ObjRef> levels_;
  std::vector<eng::ObjRef> parkingLevels_;
  eng::ObjRef gasPedal_, brakePedal_, leftButton_, rightButton_;

  autopilot::Route route_;
  eng::Handle routeFor_, vehicleFor_;
  eng::Handle routeRead_;  // the EditorPath whose waypoints route_ holds
  glm::vec3 lastPosition_{0.0f};
  size_t progress_ = 0;
  bool steering_ = false;
  bool handbrake_ = false;
  autopilot::StuckDetector stuck_;
  autopilot::Route reverseRoute_;
  eng::Handle reverseRead_;
  size_t reverseProgress_ = 0;
  bool reversing_ = false;
  double backOffUntil_ = -1.0;
};

}  // namespace runner
