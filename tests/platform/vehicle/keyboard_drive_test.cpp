// Level 1 of the game's own scenes driven with held keys, as a player drives it
// (keyboard_drive.script): the vehicle stays upright and on the ground, turns at a rate a
// player can hold, and answers the pedals. The game's respawn would trace any sinking,
// falling or rolling over, so the drive must pass without one.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/log.h"
#include "run/command_line.h"
#include "run/headless_runner.h"

namespace fs = std::filesystem;

namespace {

struct Pose {
  glm::vec3 position;
  glm::quat rotation;
  float up() const { return (rotation * glm::vec3(0, 1, 0)).y; }
  float headingDeg() const {
    const glm::vec3 f = rotation * glm::vec3(0, 0, 1);
    return glm::degrees(std::atan2(f.x, f.z));
  }
};

struct Drive {
  int status = -1;
  std::string errors;
  std::vector<Pose> poses;          // every half second, from the engine start
  std::vector<std::string> respawns;  // reasons
};

Drive drive() {
  const fs::path trace = fs::temp_directory_path() / ("offroad-keys-" + std::to_string(getpid()) + ".jsonl");
  runner::Options options;
  options.headless = true;
  options.scenesDir = std::string(OFFROAD_SOURCE_DIR) + "/scenes";
  options.scene = "GamePlay";
  options.prefs = ":memory:";
  options.script = std::string(OFFROAD_SOURCE_DIR) + "/tests/platform/vehicle/keyboard_drive.script";
  options.trace = trace.string();
  eng::setLogEnabled(true);
  Drive d;
  std::ostringstream errors;
  d.status = runner::runHeadless(options, errors);
  d.errors = errors.str();
  std::ifstream in(trace, std::ios::binary);
  for (std::string line; std::getline(in, line);) {
    const nlohmann::json e = nlohmann::json::parse(line);
    if (e["ev"] == "respawn") d.respawns.push_back(e["reason"]);
    if (e["ev"] != "dump" || !e.contains("object")) continue;
    const auto& p = e["object"]["position"];
    const auto& q = e["object"]["rotation"];
    d.poses.push_back({{p[0], p[1], p[2]}, glm::quat(q[3], q[0], q[1], q[2])});
  }
  fs::remove(trace);
  return d;
}

float headingChange(const Pose& a, const Pose& b) {
  float d = b.headingDeg() - a.headingDeg();
  while (d > 180) d -= 360;
  while (d < -180) d += 360;
  return d;
}

TEST(KeyboardDrive, HeldKeysTurnTheVehicleWithoutSinkingOrRollingIt) {
  const Drive d = drive();
  ASSERT_EQ(d.status, 0) << d.errors;
  // The script's phases, in dumps: 12 gas, 2 right, 2 left, 4 straight, 6 taps, 6 gas, 6 brake.
  ASSERT_EQ(d.poses.size(), 38u);
  EXPECT_TRUE(d.respawns.empty()) << "the game had to respawn the vehicle: " << d.respawns.front();

  for (size_t i = 0; i < d.poses.size(); ++i) {
    SCOPED_TRACE("dump " + std::to_string(i));
    EXPECT_GT(d.poses[i].up(), 0.7f) << "tilted more than 45 degrees";
  }
  const Pose& start = d.poses[0];
  const Pose& atSpeed = d.poses[11];
  EXPECT_GT(glm::distance(start.position, atSpeed.position), 60.0f) << "the gas held keeps it at speed";

  // One second of Right at speed: a real turn to the right, far short of the quarter turn a
  // snap to full lock gave; Left brings it most of the way back.
  const float right = headingChange(atSpeed, d.poses[13]);
  EXPECT_GT(right, 15.0f);
  EXPECT_LT(right, 75.0f);
  EXPECT_LT(headingChange(d.poses[13], d.poses[15]), -10.0f) << "Left turns it back";

  // The taps move it a little each, and it keeps driving.
  for (size_t i = 20; i < 26; ++i) EXPECT_LT(std::fabs(headingChange(d.poses[i - 1], d.poses[i])), 20.0f);
  EXPECT_GT(glm::distance(d.poses[19].position, d.poses[31].position), 30.0f);

  // The brake held brings it to a stop within a second (and then reverses, as a held brake does).
  const glm::vec3 heading = d.poses[31].rotation * glm::vec3(0, 0, 1);
  EXPECT_LT(glm::dot(d.poses[37].position - d.poses[33].position, heading), 0.0f);
}

}  // namespace
