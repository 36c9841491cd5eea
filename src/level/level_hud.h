// level_hud.h - what the level's HUD shows, read from the scene each frame.
//
// LevelHud sits on the HUD's root object (Canvas/Controls/Hud); its readout widgets
// (hud_widgets.h) below it draw what it read. It only reads: it changes nothing in the scene
// and traces nothing, so a run plays the same with or without a HUD.
//   speed        the active player vehicle's speed, km/h (0 without one), and its top speed
//   coins        coin zones of the shown level collected (a collected coin's zone is hidden) of all
//   checkpoints  checkpoint zones passed (their tag cleared) of all; zones are named "NN_Tag"
//   route        the level's route (its "Route" object's waypoints), the vehicle's place and heading
//   fuel         1 (full) .. 0 (empty): it falls with the distance driven along the route. In a
//                level with an out-of-fuel zone the tank lasts to that zone, and once the
//                episode starts the gauge runs down to empty over kDrainSeconds; elsewhere a
//                level uses at most kTripUse of the tank.
#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "engine/component.h"
#include "engine/refs.h"

namespace level {

struct HudReadings {
  float speedKmh = 0.0f;
  float topSpeedKmh = 0.0f;
  float fuel = 1.0f;
  int coins = 0, coinsTotal = 0;
  int checkpoints = 0, checkpointsTotal = 0;
  std::vector<glm::vec2> route;        // x, z of each waypoint, in travel order
  std::vector<glm::vec2> checkpointAt;  // x, z of each checkpoint zone
  std::vector<bool> checkpointPassed;
  bool hasVehicle = false;
  glm::vec2 vehicleAt{0.0f};
  float vehicleHeading = 0.0f;  // radians, 0 along +z, growing towards +x
};

// --- Reading the scene ------------------------------------------------------------------------------
// Distance along `route` (metres from its first point) of the point of the route nearest `at`.
float distanceAlong(const std::vector<glm::vec2>& route, glm::vec2 at);

}  // namespace level

class LevelHud : public eng::Component {
 public:
  static constexpr float kDrainSeconds = 4.0f;
  static constexpr float kTripUse = 0.6f;

  const level::HudReadings& readings() const { return readings_; }
  void update() override;
  // Reads the level now (update does this each frame).
  void refresh();

 private:
  level::HudReadings readings_;
  eng::Handle levelRoot_;  // the level whose route and zones were read
  float furthest_ = 0.0f;  // metres along the route the vehicle has reached
  float drained_ = 0.0f;   // seconds the out-of-fuel episode has run
};
