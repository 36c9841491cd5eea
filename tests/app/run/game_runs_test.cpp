// The game's own scenarios (tests/scenarios/game) run in this process through the headless
// runner, checked on what a script cannot express: the animator states of the walk-through
// props, that no frame runs after the quit, and that a whole career is the same byte for byte
// when played twice in one process (nothing of one run leaks into the next).
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "run/command_line.h"
#include "engine/log.h"
#include "run/headless_runner.h"

namespace fs = std::filesystem;

namespace {

const std::string kSource = OFFROAD_SOURCE_DIR;

struct GameRun {
  int status = -1;
  std::string errors;
  std::string traceText;
  std::vector<nlohmann::json> events;
};

// Plays tests/scenarios/game/<name> on the game's scenes with an in-memory store, starting in
// "MainMenu" as the scripts' headers say, and reads the trace back.
GameRun play(const std::string& name) {
  const fs::path trace = fs::temp_directory_path() /
                         ("offroad-game-" + std::to_string(getpid()) + "-" + name + ".jsonl");
  runner::Options options;
  options.headless = true;
  options.scenesDir = kSource + "/scenes";
  options.scene = "MainMenu";
  options.prefs = ":memory:";
  options.script = kSource + "/tests/scenarios/game/" + name;
  options.trace = trace.string();

  // The developer log switch is process-wide and the scenes' runtime settings turn it off;
  // start each run with it on, as a fresh process does.
  eng::setLogEnabled(true);
  GameRun run;
  std::ostringstream errors;
  run.status = runner::runHeadless(options, errors);
  run.errors = errors.str();
  std::ifstream in(trace, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  run.traceText = text.str();
  std::istringstream lines(run.traceText);
  for (std::string line; std::getline(lines, line);) run.events.push_back(nlohmann::json::parse(line));
  fs::remove(trace);
  return run;
}

std::vector<std::pair<std::string, std::string>> animatorStates(const GameRun& run) {
  std::vector<std::pair<std::string, std::string>> states;
  for (const nlohmann::json& e : run.events)
    if (e["ev"] == "animator") states.emplace_back(e["path"], e["state"]);
  return states;
}

// The `open` flag of the prop component in the n-th dump of `path` (0-based).
bool dumpedOpenFlag(const GameRun& run, const std::string& path, int n) {
  for (const nlohmann::json& e : run.events) {
    if (e["ev"] != "dump" || !e.contains("object")) continue;
    const nlohmann::json& o = e["object"];
    if (o.value("path", std::string()) != path) continue;
    if (n-- > 0) continue;
    for (const nlohmann::json& c : o["components"])
      if (c.contains("fields") && c["fields"].contains("open")) return c["fields"]["open"].get<bool>();
    ADD_FAILURE() << "the dump of " << path << " shows no open flag";
    return false;
  }
  ADD_FAILURE() << "no dump " << n << " of " << path;
  return false;
}

TEST(GameRuns, WalkThroughPropsAnswerNearClicksOnlyAndTheQuitEndsTheRun) {
  const GameRun run = play("walk_through.script");
  ASSERT_EQ(run.status, 0) << run.errors;

  // Near props toggle, one state per click, in click order; the far curtain plays nothing;
  // after the reload the blinds start closed again, so the click opens them.
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"BlindOpenClose/Blind", "BlindOpen"},        {"BlindOpenClose/Blind", "BlindClose"},
      {"FlipBox/Lid", "FlipOpen"},                  {"openclosesecuritybox/Drawer", "Opening"},
      {"openclosesejail/Door", "Openingjail"},      {"opencloseslide/Panel", "OpeningS"},
      {"BlindOpenClose/Blind", "BlindOpen"},
  };
  EXPECT_EQ(animatorStates(run), expected);
  EXPECT_FALSE(dumpedOpenFlag(run, "ShowerCurtainOC", 0));
  EXPECT_FALSE(dumpedOpenFlag(run, "BlindOpenClose", 0));  // opened, then closed again
  EXPECT_TRUE(dumpedOpenFlag(run, "BlindOpenClose", 1));   // opened after the reload

  // The moving parts move as the real things do: the jail door has turned on its hinge, the
  // drawer has slid out, the blind rolled up; the far curtain, still drawn aside, did not.
  const auto dumped = [&](const std::string& path, const char* key) {
    for (const nlohmann::json& e : run.events)
      if (e["ev"] == "dump" && e["object"].value("path", std::string()) == path) return e["object"][key];
    ADD_FAILURE() << "no dump of " << path;
    return nlohmann::json();
  };
  const nlohmann::json door = dumped("openclosesejail/Door", "rotation");
  EXPECT_GT(std::abs(door[1].get<double>()), 0.6) << "turned about its upright hinge: " << door;
  EXPECT_LT(dumped("openclosesecuritybox/Drawer", "position")[2].get<double>(), 11.5) << "slid towards the player";
  EXPECT_LT(dumped("BlindOpenClose/Blind", "scale")[1].get<double>(), 0.2) << "rolled up, then dumped after the reload";
  EXPECT_LT(dumped("ShowerCurtainOC/Curtain", "scale")[0].get<double>(), 0.2);

  int loads = 0;
  for (const nlohmann::json& e : run.events)
    if (e["ev"] == "sceneLoaded" && e["scene"] == "Structure_01") ++loads;
  EXPECT_EQ(loads, 2) << "the digit key loads the walk-through scene, then reloads it";

  // Escape: the quit is the last frame that ran; the 31 frames the script asked for after it
  // never ran, and the checks after it still counted.
  int64_t quitFrame = -1;
  for (const nlohmann::json& e : run.events)
    if (e["ev"] == "quit") quitFrame = e["frame"].get<int64_t>();
  ASSERT_GE(quitFrame, 0) << "Escape did not quit";
  ASSERT_FALSE(run.events.empty());
  EXPECT_EQ(run.events.back()["ev"], "runEnd");
  for (const nlohmann::json& e : run.events) EXPECT_LE(e["frame"].get<int64_t>(), quitFrame) << e.dump();
  bool checkedAfterQuit = false;
  for (const nlohmann::json& e : run.events)
    if (e["ev"] == "expect" && e["frame"].get<int64_t>() == quitFrame) checkedAfterQuit = true;
  EXPECT_TRUE(checkedAfterQuit);
}

TEST(GameRuns, TheCareerPlaysTheSameTwiceInOneProcess) {
  const GameRun first = play("career.script");
  ASSERT_EQ(first.status, 0) << first.errors;
  const GameRun second = play("career.script");
  ASSERT_EQ(second.status, 0) << second.errors;

  // Every level was finished by driving: each ending zone was entered by the vehicle itself.
  std::vector<std::string> endings;
  for (const nlohmann::json& e : first.events) {
    if (e["ev"] != "trigger") continue;
    const std::string zone = e["zone"];
    for (const char* tag : {"_Finish", "_NoFuel", "_Final"})
      if (zone.size() > std::string(tag).size() && zone.ends_with(tag)) endings.push_back(zone);
  }
  EXPECT_EQ(endings, (std::vector<std::string>{
                         "Levels/Level1/Zones/09_Finish", "Levels/Level2/Zones/07_Finish",
                         "Levels/Level3/Zones/08_Finish", "Levels/Level4/Zones/06_NoFuel",
                         "Levels/Level5/Zones/05_Final"}));

  const size_t common = std::min(first.events.size(), second.events.size());
  for (size_t i = 0; i < common; ++i)
    ASSERT_EQ(first.events[i].dump(), second.events[i].dump()) << "the runs part at trace line " << i + 1;
  EXPECT_EQ(first.events.size(), second.events.size());
  EXPECT_EQ(first.traceText, second.traceText);
}

}  // namespace
