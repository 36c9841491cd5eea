// Trigger-zone dispatch: every tag's drag values, length, tag consumption and level ending, as a
// table; then the tags and levels that start nothing.
#include <gtest/gtest.h>

#include <set>

#include "level_test_support.h"
#include "level_world.h"
#include "zone_run.h"

namespace leveltest {
namespace {

// Each character of the children string makes one child: "011" is an inactive child 0 followed by
// two active ones. The drags are compared as a whole list, so their order and number count too.
struct ZoneCase {
  const char* tag;
  int levelNo;
  const char* children;  // active flags of the zone's children at load
  std::vector<float> drags;
  double length;  // game time from the entry to the sequence's last step
  bool endsLevel;
  bool tagKept;
};

// Episodes that brake and then let the player drive on finish with drag 0.01; the rows that end
// the level never go back to it. A length of 0 means that every visible step happens inside the
// entry itself.
const ZoneCase kZones[] = {
    {"Finish", 1, "", {3.0f}, 23.9, true, false},
    {"Finish", 2, "", {3.0f}, 47.85, true, false},
    {"Finish", 3, "", {7.0f}, 36.0, true, false},
    {"checkPoint", 1, "011", {}, 0.0, false, false},
    {"Coins", 1, "", {}, 0.0, false, true},
    {"DummyJeep", 1, "100", {8.0f, 0.01f}, 23.15, false, false},
    {"DeAttach", 1, "", {5.0f, 0.01f}, 22.0, false, false},
    {"Bander", 1, "000", {8.0f, 0.01f}, 26.2, false, false},
    {"Gorila", 1, "", {}, 0.0, false, false},
    {"GiraffeCutScene", 1, "000", {15.0f, 0.01f}, 15.0, false, false},
    {"Army", 1, "0", {3.0f, 20.0f, 0.01f}, 53.0, false, false},
    {"Warning", 1, "0", {}, 5.0, false, false},
    {"SmallBander", 1, "0", {}, 4.0, false, false},
    {"NoFuel", 1, "", {0.5f, 3.0f, 20.0f}, 72.0, true, false},
    {"Capture", 1, "", {}, 0.0, false, false},
    {"Memories", 1, "0", {10.0f, 0.01f}, 33.0, false, false},
    {"Final", 1, "01", {0.1f, 3.0f, 5.0f}, 17.0, true, false},
};

TEST(ZoneDispatch, EveryTagRunsItsStepsWithItsDragsAndLength) {
  for (const ZoneCase& c : kZones) {
    SCOPED_TRACE(std::string(c.tag) + " on level " + std::to_string(c.levelNo));
    // The constructor has already entered the zone when it returns, so the checks before stepFor
    // see the state with no time passed.
    ZoneRun r(c.tag, c.levelNo, c.children);
    EXPECT_EQ(r.zone->tag(), c.tagKept ? c.tag : (std::string(c.tag) == "Memories" ? c.tag : "Untagged"))
        << "tag right after the entry";
    EXPECT_FALSE(r.w.trace.events.empty()) << "the steps before the first wait run inside the entry";
    // Running 10 s past the expected end lets a stray late step show up as a longer lastStep or an
    // extra drag.
    r.w.stepFor(c.length + 10.0);
    EXPECT_EQ(r.drags(), c.drags);
    EXPECT_NEAR(r.lastStep(), c.length, 1e-6);
    // Every run starts with 1000 coins and an ending adds 420. The Coins zone itself pays nothing.
    EXPECT_EQ(r.w.store.GetInt("Coins"), c.endsLevel ? 1420 : 1000) << "only endings pay, through Oncomplete";
    EXPECT_EQ(r.zone->tag(), c.tagKept ? c.tag : "Untagged");
  }
}

TEST(ZoneDispatch, TagsOutsideTheListAndFinishOnOtherLevelsDoNothing) {
  struct Case {
    const char* tag;
    int levelNo;
  };
  // The lower-case and upper-case rows hold the match to exact case. Finish has endings for levels
  // 1 to 3 only, so 4 and 5 must stay idle.
  const Case cases[] = {{"Untagged", 1}, {"Respawn", 1}, {"finish", 1}, {"", 2},
                        {"Finish", 4},   {"Finish", 5},  {"CHECKPOINT", 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.tag + "\" on level " + std::to_string(c.levelNo));
    ZoneRun r(c.tag, c.levelNo, "111");
    const size_t sequences = r.w.e.runningSequences();
    // Longer than the longest sequence in the table, 72 s.
    r.w.stepFor(80.0);
    EXPECT_EQ(r.zone->tag(), c.tag) << "the tag is kept";
    EXPECT_TRUE(r.zone->activeSelf());
    EXPECT_TRUE(r.w.trace.of("active").empty());
    EXPECT_TRUE(r.w.trace.of("drag").empty());
    EXPECT_EQ(r.w.store.GetInt("Coins"), 1000);
    EXPECT_LE(r.w.e.runningSequences(), sequences);
  }
}

TEST(ZoneDispatch, AConsumedZoneDoesNothingWhenEnteredAgain) {
  for (const ZoneCase& c : kZones) {
    // Coins keeps its tag for good, and Memories keeps it until its last step and has a test of
    // its own.
    if (c.tagKept || std::string(c.tag) == "Memories") continue;
    SCOPED_TRACE(c.tag);
    ZoneRun r(c.tag, c.levelNo, c.children);
    r.w.stepFor(c.length + 5.0);
    // Some zones, such as Finish and DummyJeep, switch themselves off. Turning the zone on again
    // leaves the cleared tag as the only thing that can stop a second run.
    r.zone->setActive(true);
    r.w.trace.clear();
    r.w.enter(r.zone);
    r.w.stepFor(c.length + 5.0);
    EXPECT_TRUE(r.w.trace.of("drag").empty());
    EXPECT_TRUE(r.w.trace.of("capture").empty());
  }
}

TEST(ZoneDispatch, MemoriesCanBeReenteredUntilItsLastStepClearsTheTag) {
  ZoneRun r("Memories", 1, "0");
  r.w.stepFor(1.0);
  // Enters through the world and not through ZoneRun::enter, which would clear the trace and move
  // enteredAt. The two episodes overlap: the first ends at 33 s, and the second, begun at 1 s,
  // ends at 34 s.
  r.w.enter(r.zone);  // still tagged: a second episode starts
  r.w.stepFor(40.0);
  const auto drags = r.drags();
  EXPECT_EQ(drags, (std::vector<float>{10.0f, 10.0f, 0.01f, 0.01f}));
  const auto ends = r.w.trace.of("drag");
  ASSERT_EQ(ends.size(), 4u);
  EXPECT_NEAR(ends[2].t - r.enteredAt, 33.0, 1e-6);
  EXPECT_NEAR(ends[3].t - r.enteredAt, 34.0, 1e-6);
  EXPECT_EQ(r.zone->tag(), "Untagged");
  r.w.trace.clear();
  r.w.enter(r.zone);
  r.w.stepFor(40.0);
  EXPECT_TRUE(r.w.trace.of("drag").empty()) << "consumed at last";
}

}  // namespace
}  // namespace leveltest
