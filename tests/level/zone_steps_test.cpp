// Trigger zones step by step: the order and timing of every step of the longer episodes and
// endings, and the details of the instant zones.
#include <gtest/gtest.h>

#include "level_test_support.h"
#include "vehicle_parts.h"
#include "zone_run.h"

namespace leveltest {
namespace {

using Lines = std::vector<std::string>;

// The expected lines are those timeline returns up to and including the until time, which is
// measured in game seconds from the entry.
struct TimelineCase {
  const char* tag;
  int levelNo;
  const char* children;
  double until;
  Lines expect;
};

// Lines with the same time are still compared in order, so swapping two calls within one step of a
// sequence fails the test. Wherever the photo frame comes on here it goes off 3 s later, as from
// 18.00 to 21.00 on level 2. Changing one wait in a sequence shifts every later line of its row.
const TimelineCase kTimelines[] = {
    {"DummyJeep", 1, "100", 23.15,
     {"0.00 drag 8", "0.00 off Canvas/Controls", "0.00 on Zones/Z/2", "0.15 off Zones/Z/0", "15.95 on Canvas/FadeOut",
      "17.15 off Zones/Z/2", "17.15 on Canvas/FadeOut/Overlay", "17.15 off Zones/Z", "17.15 on Jeeps/Jeep0/Chain",
      "17.15 on Jeeps/Jeep0/DummyJeep", "20.15 off Canvas/FadeOut", "20.15 off Canvas/FadeOut/Overlay",
      "20.15 play Audio/GearChange", "23.15 on Canvas/Controls", "23.15 drag 0.01"}},
    {"Finish", 1, "", 23.9,
     {"0.00 off Canvas/Controls", "0.00 drag 3", "0.00 off Zones/Z", "3.00 on Canvas/FadeOut",
      "5.00 off Canvas/FadeOut", "5.00 off Cameras/MainCam", "5.00 on CompleteCutscenes/Complete0",
      "5.00 off Jeeps/Jeep0/Passanger", "23.90 on Canvas/AdLoading", "23.90 on Cameras/MainCam",
      "23.90 off CompleteCutscenes/Complete0"}},
    {"Finish", 2, "", 47.85,
     {"0.00 off Canvas/Controls", "0.00 drag 3", "0.00 off Zones/Z", "2.00 off Cameras/MainCam",
      "2.00 on CompleteCutscenes/Complete1", "2.00 off Jeeps/Jeep0/Passanger", "18.00 on Canvas/Frame",
      "18.00 capture CompleteCutscenes/Complete1/Cam", "21.00 off Canvas/Frame", "29.00 on Canvas/Frame",
      "29.00 capture CompleteCutscenes/Complete1/Cam", "32.00 off Canvas/Frame", "47.85 on Canvas/AdLoading",
      "47.85 on Cameras/MainCam", "47.85 off CompleteCutscenes/Complete1"}},
    {"Finish", 3, "", 36.0,
     {"0.00 off Canvas/Controls", "0.00 drag 7", "0.00 off Zones/Z", "3.00 off Cameras/MainCam",
      "3.00 on CompleteCutscenes/Complete2", "23.00 on Canvas/Frame", "23.00 capture CompleteCutscenes/Complete2/Cam",
      "26.00 off Canvas/Frame", "36.00 on Canvas/AdLoading", "36.00 on Cameras/MainCam",
      "36.00 off CompleteCutscenes/Complete2"}},
    {"GiraffeCutScene", 1, "000", 15.0,
     {"0.00 on Zones/Z/0", "1.00 off Canvas/Controls", "1.00 drag 15", "1.00 on Zones/Z/1", "5.00 off Zones/Z/1",
      "5.00 on Canvas/Frame", "5.00 capture Cameras/ShotCam", "8.00 off Canvas/Frame", "9.00 clip Zones/Z/0 Eating",
      "9.00 on Zones/Z/2", "12.00 on Canvas/Controls", "12.00 drag 0.01", "15.00 off Zones/Z/2"}},
    {"NoFuel", 1, "", 72.0,
     {"0.00 on Canvas/LowFuel", "0.00 drag 0.5", "8.00 off Canvas/LowFuel", "8.00 off Canvas/Controls",
      "8.00 drag 3", "11.00 on Canvas/FadeOut", "13.20 drag 20", "13.20 off Canvas/FadeOut", "13.20 off Cameras/MainCam",
      "13.20 off Jeeps/Jeep0/Passanger", "13.20 on CompleteCutscenes/Complete3", "61.20 on Canvas/Frame",
      "61.20 capture CompleteCutscenes/Complete3/Cam", "64.20 off Canvas/Frame",
      "72.00 off CompleteCutscenes/Complete3", "72.00 on Cameras/MainCam", "72.00 on Canvas/AdLoading"}},
    {"Final", 1, "01", 17.0,
     {"0.00 drag 0.1", "0.00 off Zones/Z/1", "0.00 off Canvas/Controls/GasAndBrake", "5.00 drag 3", "5.00 on Zones/Z/0",
      "17.00 drag 5", "17.00 on Canvas/AdLoading", "17.00 off Zones/Z/0"}},
    {"Bander", 1, "000", 26.2,
     {"0.00 on Zones/Z/0", "0.20 off Canvas/Controls", "0.20 drag 8", "10.20 on Canvas/Frame",
      "10.20 capture Cameras/ShotCam", "10.20 on Zones/Z/1", "13.20 off Canvas/Frame", "16.20 off Zones/Z/1",
      "26.20 on Canvas/Controls", "26.20 drag 0.01"}},
    {"Army", 1, "0", 53.0,
     {"0.00 off Canvas/Controls", "0.00 drag 3", "2.00 on Canvas/FadeOut", "4.00 off Canvas/FadeOut",
      "4.00 drag 20", "4.00 on Zones/Z/0", "4.00 off Cameras/MainCam", "53.00 on Cameras/MainCam", "53.00 on Canvas/Controls",
      "53.00 drag 0.01", "53.00 off Zones/Z/0"}},
    {"Memories", 1, "0", 33.0,
     {"0.00 drag 10", "0.00 off Canvas/Controls", "3.00 on Zones/Z/0", "33.00 off Zones/Z/0", "33.00 drag 0.01",
      "33.00 on Canvas/Controls"}},
};

TEST(ZoneSteps, EpisodesAndEndingsRunTheirStepsInOrderAtTheirTimes) {
  for (const TimelineCase& c : kTimelines) {
    SCOPED_TRACE(std::string(c.tag) + " on level " + std::to_string(c.levelNo));
    ZoneRun r(c.tag, c.levelNo, c.children);
    // The extra second makes sure that steps due exactly at the limit have run; timeline then
    // drops whatever comes after it.
    r.w.stepFor(c.until + 1.0);
    EXPECT_EQ(timeline(r, c.until), c.expect);
  }
}

// The jeep is unhooked as the thanks show; the follow camera stays back until the controls return
// and closes in as the vehicle pulls away, never sitting in the jeep left behind.
TEST(ZoneSteps, DeAttachLeavesTheTowedJeepBehindThenTheCameraReturnsAsTheVehicleDrivesOn) {
  // The zone is not entered yet, because the vehicle must first have a jeep in tow.
  ZoneRun r("DeAttach", 1, "", false);
  JeepCollisions* jc = r.w.collisions(0);
  // Hooks up the tow directly by switching on the chain and the jeep, without first playing the
  // DummyJeep episode.
  jc->tuChain.setActive(true);
  jc->dummyJeep.setActive(true);
  eng::GameObject* towed = jc->dummyJeep.get();
  towed->setLocalPosition({0.0f, 0.0f, -4.0f});
  r.w.jeep(0)->setPosition({3.0f, 0.0f, 3.0f});
  // Taken after the vehicle has been moved, since the towed jeep is still its child and moves with
  // it. With the vehicle unturned at (3, 0, 3) and the jeep 4 behind, this is (3, 0, -1).
  const glm::vec3 towedAt = towed->position();
  ASSERT_FALSE(trailerDetached(*towed)) << "towed behind the vehicle before the zone";
  // Starts the camera's pull back by hand and gives it 3 s to reach its distance of 14, so that
  // its return can be seen later.
  jc->start(jc->CameraBack());
  r.w.stepFor(3.0);
  platform::VehicleCamera& cam = *r.w.gp->drvCam.get();
  ASSERT_EQ(followDistance(cam), 14.0f) << "pulled back for the tow";
  // Entering clears the trace, so the activations made for the tow above do not appear in the
  // timeline below.
  r.enter();
  // Just past the step at 2.00 that shows the thanks and hides the chain.
  r.w.stepFor(2.1);
  EXPECT_TRUE(trailerDetached(*towed)) << "unhooked with the thanks";
  // Brings the time to 6.9 s, shortly before the controls return at 7.00.
  r.w.stepFor(4.8);
  EXPECT_EQ(followDistance(cam), 14.0f) << "still back while the vehicle stands by the jeep";
  // Brings the time to 23.0 s, one second after the last step of the sequence.
  r.w.stepFor(16.1);
  EXPECT_EQ(followDistance(cam), 7.5f) << "back behind the vehicle once it drives on";
  EXPECT_EQ(timeline(r, 22.0),
            (Lines{"0.00 drag 5", "0.00 off Canvas/Controls", "2.00 on Canvas/ThankU", "2.00 off Jeeps/Jeep0/Chain",
                   "4.00 play Audio/GearChange", "7.00 on Canvas/Controls", "7.00 drag 0.01", "22.00 off Canvas/ThankU"}));
  EXPECT_EQ(towed->parent(), nullptr) << "unparented";
  // Losing its parent must not shift the jeep: had it kept its local offset as a world position,
  // it would now stand at (0, 0, -4).
  EXPECT_NEAR(glm::length(towed->position() - towedAt), 0.0f, 1e-5f) << "keeping its world pose";
  EXPECT_TRUE(isKinematic(*towed));
  EXPECT_TRUE(trailerDetached(*towed));
}

TEST(ZoneSteps, CheckpointsStoreTheMarkerPoseAndTheLastOnePassedWins) {
  // Child 0 is the marker whose pose is stored; children 1 and 2 start active and are switched off
  // when the checkpoint is passed. Entry is held back until both checkpoints are placed.
  ZoneRun r("checkPoint", 1, "011", false);
  eng::GameObject* first = r.zone;
  first->setPosition({5.0f, 0.0f, 5.0f});
  first->child(0)->setLocalPosition({1.0f, 2.0f, 0.0f});
  first->child(0)->setLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
  eng::GameObject* second = r.w.zone("Z2", "checkPoint", "011");
  second->setPosition({-8.0f, 1.0f, 0.0f});
  JeepCollisions* jc = r.w.collisions(0);

  r.enter();
  // A limit of 0 keeps only what happens inside the entry, before any time passes.
  EXPECT_EQ(timeline(r, 0.0), (Lines{"0.00 off Zones/Z/1", "0.00 off Zones/Z/2", "0.00 play Audio/checkPoint",
                                     "0.00 interactable Canvas/RespawnBtn", "0.00 fx Jeeps/Jeep0/Magic"}));
  // The zone's position (5, 0, 5) plus the marker's offset (1, 2, 0). Storing the zone's own
  // position would miss by the offset.
  EXPECT_NEAR(glm::length(jc->Pos - glm::vec3(6.0f, 2.0f, 5.0f)), 0.0f, 1e-5f) << "the marker's world position";
  // A quaternion and its negative are the same rotation, so the sign of the dot product is
  // ignored.
  EXPECT_NEAR(std::abs(glm::dot(jc->Ros, first->child(0)->rotation())), 1.0f, 1e-5f);
  EXPECT_TRUE(r.w.e.find("Canvas/RespawnBtn")->getComponent<platform::Button>()->interactable);

  r.w.enter(second);
  // No offset was given to this zone's marker, so the stored position equals the zone's own.
  EXPECT_NEAR(glm::length(jc->Pos - glm::vec3(-8.0f, 1.0f, 0.0f)), 0.0f, 1e-5f);
  // The first zone lost its tag when it was passed, so entering it again must not bring its older
  // pose back.
  r.w.enter(first);  // passed again: consumed
  EXPECT_NEAR(glm::length(jc->Pos - glm::vec3(-8.0f, 1.0f, 0.0f)), 0.0f, 1e-5f) << "the second still wins";
}

TEST(ZoneSteps, CoinsHideTheCoinPlayTheirEffectsAndPayNothing) {
  ZoneRun r("Coins", 1, "");
  EXPECT_EQ(timeline(r, 0.0), (Lines{"0.00 off Zones/Z", "0.00 play Audio/startSound", "0.00 fx Jeeps/Jeep0/Stars"}));
  EXPECT_EQ(r.zone->tag(), "Coins");
  // Still the balance that ZoneRun starts with, although the store key and the tag share a name.
  EXPECT_EQ(r.w.store.GetInt("Coins"), 1000);
}

TEST(ZoneSteps, GorilaPlaysItsDeathClipAndTheMonkeySound) {
  // ZoneRun gives this zone an Animation holding the expected clip before it enters.
  ZoneRun r("Gorila", 1, "");
  EXPECT_EQ(timeline(r, 0.0), (Lines{"0.00 clip Zones/Z Death Back", "0.00 play Audio/monkeydie"}));
}

TEST(ZoneSteps, CaptureStartsThePhotoBeforeClearingTheTag) {
  ZoneRun r("Capture", 1, "");
  // Both lines at 0.00 show that the photo gets as far as its capture within the entry call
  // itself.
  EXPECT_EQ(timeline(r, 0.0), (Lines{"0.00 on Canvas/Frame", "0.00 capture Cameras/ShotCam"}));
  EXPECT_EQ(r.zone->tag(), "Untagged");
}

// Out of fuel, or past the last gate with the pedals gone, the vehicle rolls on past the zone: the
// scene watched next stands where it came to rest, turned its way, so its camera frames the
// vehicle and not an empty stretch of road.
TEST(ZoneSteps, EndingsWithoutAFinishLineStandWhereTheVehicleCameToRest) {
  // The shownAfter time lies a little after the piece is switched on: 14 s against 13.20 for
  // NoFuel, and 6 s against 5.00 for Final.
  struct Case {
    const char* tag;
    const char* children;
    const char* piece;  // under the level's root, or the zone's own child
    double shownAfter;
    float lookAhead;  // where along the piece its camera looks
  };
  for (const Case& c : {Case{"NoFuel", "", "CompleteCutscenes/Complete3", 14.0, 5.0f},
                        Case{"Final", "01", "Zones/Z/0", 6.0, 4.0f}}) {
    SCOPED_TRACE(c.tag);
    ZoneRun r(c.tag, 1, c.children, false);
    eng::GameObject* vehicle = r.w.jeep(0);
    // The right-hand factor applies first, so the vehicle pitches about its own X axis and is then
    // turned to 130 degrees. Its heading stays 130 while its nose dips 8 degrees.
    const glm::quat turned = glm::angleAxis(glm::radians(130.0f), glm::vec3(0, 1, 0)) *
                             glm::angleAxis(glm::radians(8.0f), glm::vec3(1, 0, 0));  // nose down a slope
    vehicle->setPosition({40.0f, 3.0f, -25.0f});
    vehicle->setRotation(turned);
    eng::GameObject* piece = r.w.e.find(c.piece);
    ASSERT_NE(piece, nullptr);
    // Read before the entry, as the sequence itself moves the piece.
    const glm::vec3 before = piece->position();
    r.enter();
    r.w.stepFor(c.shownAfter);
    ASSERT_TRUE(piece->activeSelf());
    // Read at this moment and not assumed to be the position set above, since the vehicle may have
    // rolled on in the meantime.
    const glm::vec3 rest = vehicle->position();
    EXPECT_GT(glm::length(piece->position() - before), 1.0f) << "moved from where the scene put it";
    // The camera's aim is a point 1 up and lookAhead forward in the piece's own space. For NoFuel,
    // a vehicle at rest at (40, 3, -25) and heading 130 degrees needs the piece at about (36.17,
    // 2, -21.79).
    const glm::vec3 look = piece->position() + piece->rotation() * glm::vec3(0.0f, 1.0f, c.lookAhead);
    EXPECT_LT(glm::length(look - rest), 0.05f) << "the point its camera looks at is the vehicle";
    const glm::vec3 forward = piece->rotation() * glm::vec3(0, 0, 1);
    // Only the heading may be copied from the vehicle. Taking over its 8 degree dip as well would
    // give a y of about -0.14.
    EXPECT_NEAR(forward.y, 0.0f, 1e-4f) << "upright";
    // Heading is measured from +Z towards +X, hence x before z in atan2.
    EXPECT_NEAR(glm::degrees(std::atan2(forward.x, forward.z)), 130.0f, 0.5f) << "turned the vehicle's way";
  }
}

TEST(ZoneSteps, EndingsThatRunOutOfFuelOrFinishKillTheEngine) {
  // ZoneRun has started the engine before the entry, and no time passes before the check, so the
  // engine must be off by the sequence's first wait.
  for (const char* tag : {"NoFuel", "Final"}) {
    ZoneRun r(tag, 1, "01");
    ASSERT_FALSE(playerEngineRunning(r.w)) << tag;
  }
  // The same setup with a zone that is no ending, which shows that the engine does run unless an
  // ending stops it.
  ZoneRun r("Warning", 1, "0");
  EXPECT_TRUE(playerEngineRunning(r.w)) << "other zones leave the engine running";
}

TEST(ZoneSteps, PausingHoldsAZoneSequenceWhereItIs) {
  ZoneRun r("Warning", 1, "0");
  r.w.stepFor(2.0);
  // At a time scale of 0 the next 10 s add nothing to the sequence's clock, which stays at 2 s.
  r.w.e.setTimeScale(0.0f);
  r.w.stepFor(10.0);
  EXPECT_TRUE(r.w.active("Zones/Z/0")) << "still showing while paused";
  r.w.e.setTimeScale(1.0f);
  // Game time since the entry is now 2.0 + 2.95 = 4.95 s, just short of the 5 s at which the sign
  // is hidden; one more step reaches it.
  r.w.stepFor(2.95);
  EXPECT_TRUE(r.w.active("Zones/Z/0"));
  r.w.step();
  EXPECT_FALSE(r.w.active("Zones/Z/0")) << "5 s of game time after the entry";
}

TEST(ZoneSteps, ASceneMissingAZoneChildSkipsThatStepAndCarriesOn) {
  ZoneRun r("Warning", 1, "");  // the warning sign has no child
  // Outlasts the 5 s sequence, so the step that would hide the child is reached as well as the one
  // that would show it.
  r.w.stepFor(6.0);
  EXPECT_EQ(r.zone->tag(), "Untagged");
  EXPECT_TRUE(anyWarningContains(r.w.trace, "Zones/Z has no child 0"));
}

}  // namespace
}  // namespace leveltest
