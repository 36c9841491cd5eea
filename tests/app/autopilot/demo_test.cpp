// The career demo: its lines, the whole career from a fresh store, and how it stops on a level
// that cannot be finished, a broken scene and a command line it cannot take.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "run/command_line.h"
#include "run/demo.h"
#include "run/demo_report.h"
#include "engine/log.h"

namespace {

namespace fs = std::filesystem;

const fs::path kScenes = fs::path(OFFROAD_SOURCE_DIR) / "scenes";

TEST(DemoReport, LinesCarryTheFiguresOfEachLevelAndTheCareer) {
  // The last two figures carry more digits than the line prints: 141.94 comes out as 141.9 and
  // 0.113 as 0.11.
  runner::LevelResult level{2, 7, 8, 840, 141.94, 0.113};
  EXPECT_EQ(runner::progressLine(level), "level 2 complete: zones 7/8, coins 840, game time 141.9 s, wall-clock 0.11 s");

  runner::CareerResult career;
  career.levels = {level, level, level, level, level};
  career.levelCount = 5;
  career.coins = 2100;
  // 672 s of game time over 0.48 s of wall-clock time is the 1400x expected below.
  career.gameSeconds = 672.0;
  career.wallSeconds = 0.48;
  EXPECT_EQ(runner::summaryLine(career),
            "career complete: 5/5 levels, coins 2100, game time 672.0 s, wall-clock 0.48 s, 1400x real time");

  // One result against a levelCount still at 5 is what turns the line from complete to stopped.
  career.levels.resize(1);
  career.wallSeconds = 0.0;  // too short to measure: no ratio rather than a division by zero
  EXPECT_EQ(runner::summaryLine(career), "career stopped: 1/5 levels, coins 2100, game time 672.0 s, wall-clock 0.00 s");
}

// Gives each test a directory of its own for the player store and any spoiled scenes, and collects
// what the demo prints. The streams are never emptied, so a second run in one test would add to
// the first one's text.
class DemoRun : public ::testing::Test {
 protected:
  void SetUp() override {
    // The setting belongs to the engine and not to this fixture, so TearDown has to switch it back
    // for the tests that follow.
    eng::setWarningsQuiet(true);
    // The process id and the test name keep tests that run at the same time out of each other's
    // files.
    dir_ = fs::temp_directory_path() / ("offroad-demo-" + std::to_string(getpid()) + "-" +
                                        testing::UnitTest::GetInstance()->current_test_info()->name());
    // A process id can come round again, so leftovers under the same name are removed first.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    fs::remove_all(dir_);
    eng::setWarningsQuiet(false);
  }

  // A copy of the game's scenes to spoil.
  fs::path copyScenes() {
    const fs::path to = dir_ / "scenes";
    fs::copy(kScenes, to, fs::copy_options::recursive);
    return to;
  }

  // Runs the demo in this process and returns its exit status. The store path is inside dir_,
  // where the first test can check that no file appeared.
  int run(const fs::path& scenes) {
    runner::Options o;
    o.headless = o.demo = true;
    o.scenesDir = scenes.string();
    o.prefs = (dir_ / "player.db").string();
    return runner::runDemo(o, out_, err_);
  }

  fs::path dir_;
  std::ostringstream out_, err_;
};

TEST_F(DemoRun, PlaysTheWholeCareerFromAFreshStoreAndLeavesThePlayersStoreAlone) {
  ASSERT_EQ(run(kScenes), 0) << err_.str();
  const std::string out = out_.str();
  const char* expected[] = {
      "level 1 complete: zones 10/10, coins 420, game time ",
      "level 2 complete: zones 8/8, coins 840, game time ",
      "level 3 complete: zones 9/9, coins 1260, game time ",
      "level 4 complete: zones 7/7, coins 1680, game time ",
      "level 5 complete: zones 6/6, coins 2100, game time ",
      "career complete: 5/5 levels, coins 2100, game time ",
  };
  // Each search starts where the last line was found, so the lines must come in this order. The
  // coins are a running total, 420 more for each level.
  size_t at = 0;
  for (const char* line : expected) {
    const size_t found = out.find(line, at);
    ASSERT_NE(found, std::string::npos) << "missing, or out of order: " << line << "\n" << out;
    at = found;
  }
  EXPECT_FALSE(fs::exists(dir_ / "player.db")) << "the store named by --prefs is never opened";
}

TEST_F(DemoRun, ALevelThatCannotBeFinishedStopsItWithStatusOne) {
  // Level 2's finish no longer ends anything: the level runs until the demo gives up on it.
  const fs::path scenes = copyScenes();
  const fs::path file = scenes / "gameplay" / "level2.json";
  nlohmann::json level = nlohmann::json::parse(std::ifstream(file));
  // The loops go by reference: with copies the edit would be lost and the file written back
  // unchanged.
  for (auto& child : level["children"])
    if (child["name"] == "Zones")
      for (auto& zone : child["children"])
        if (zone.value("tag", "") == "Finish") zone["tag"] = "Untagged";
  // The temporary stream closes at the end of this statement, so the whole file is on disk before
  // the demo reads it.
  std::ofstream(file) << level.dump(1);

  EXPECT_EQ(run(scenes), 1);
  EXPECT_NE(err_.str().find("the completion of level 2 did not happen within 900 s of game time"), std::string::npos)
      << err_.str();
  // Level 1 is untouched and must still be played, which shows that the demo stopped at the
  // spoiled level and not at the start. Its 420 coins stay in the summary.
  EXPECT_NE(out_.str().find("level 1 complete"), std::string::npos) << out_.str();
  EXPECT_EQ(out_.str().find("level 2 complete"), std::string::npos) << out_.str();
  EXPECT_NE(out_.str().find("career stopped: 1/5 levels, coins 420"), std::string::npos) << out_.str();
}

TEST_F(DemoRun, ABrokenSceneFileStopsItWithStatusTwoNamingTheFile) {
  const fs::path scenes = copyScenes();
  // Opening for writing empties the copied file first, so all that remains is JSON that breaks off
  // inside an array.
  std::ofstream(scenes / "GamePlay.json") << "{ \"objects\": [ \n";
  EXPECT_EQ(run(scenes), 2);
  EXPECT_NE(err_.str().find("GamePlay.json"), std::string::npos) << err_.str();
  // The word occurs in the line of a finished level as well as in that of a finished career, so
  // one search rules out both.
  EXPECT_EQ(out_.str().find("complete"), std::string::npos) << out_.str();
}

TEST(DemoCommandLine, TakesTheDemoAloneAndRefusesWhatItCannotHonour) {
  const struct {
    std::vector<const char*> args;
    // Empty when the command line is accepted and the run may go on, otherwise the status to exit
    // with.
    std::optional<int> status;
    const char* error;
  } cases[] = {
      {{"offroad", "--headless", "--demo"}, std::nullopt, ""},
      {{"offroad", "--demo", "--script", OFFROAD_SOURCE_DIR "/tests/scenarios/autopilot/level1.script"},
       2,
       "--demo cannot be combined with --script"},
      {{"offroad", "--demo", "--frames", "10"}, 2, "--demo cannot be combined with --frames"},
  };
  for (const auto& c : cases) {
    runner::Options o;
    std::ostringstream info, errors;
    // The last argument tells the cases apart in a failure message.
    EXPECT_EQ(runner::parseCommandLine(static_cast<int>(c.args.size()), c.args.data(), o, info, errors), c.status)
        << c.args.back();
    EXPECT_NE(errors.str().find(c.error), std::string::npos) << errors.str();
    if (!c.status) {
      EXPECT_TRUE(o.demo);
    }
  }
}

}  // namespace
