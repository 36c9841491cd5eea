// GamePlay's creation and start steps: vehicle, level root, level number, music volume, banners,
// and what a tampered store does to them.
#include <gtest/gtest.h>

#include "level_test_support.h"
#include "level_world.h"
#include "vehicle_parts.h"

namespace leveltest {
namespace {

// Checks what GamePlay does as it is created and on its first step, when stored choices become an
// active vehicle, a level root, volumes and HUD text. The first test wires a bare engine by hand
// to see creation alone; the others fill a LevelWorld's store, take one step and read the scene.
// Stored values therefore have to be in place before that step.
TEST(GamePlayStart, CreationActivatesEnvAndUnfreezesTime) {
  eng::Engine e;
  e.setTimeScale(0.0f);  // left paused by the scene before
  auto* env = e.createObject("Env", nullptr, false);
  // Created inactive so that env can be assigned before the activation below runs the creation
  // step, which uses it.
  auto* controller = e.createObject("Controller", nullptr, false);
  auto* gp = controller->addComponent<GamePlay>();
  gp->env = env;
  controller->setActive(true);  // created with its scene: the first start-up step runs
  EXPECT_TRUE(env->activeSelf());
  EXPECT_EQ(e.timeScale(), 1.0f);
  EXPECT_EQ(gp->LevelNo, 0) << "the rest waits for the start step";
}

TEST(GamePlayStart, StartStepActivatesStoredVehicleAndLevelAndShowsTheNumber) {
  LevelWorld w({.selectedLevel = 2, .selectedIndex = 1, .musicVol = 0.6f});
  // The stored 1 contradicts the wheel set on the next line; the start step settles it in favour
  // of the scheme in force and stores 0.
  w.store.SetInt("control type", 1);
  setControlSchemeForTest(ControlSchemeForTest::SteeringWheel);
  w.step();
  EXPECT_EQ(w.store.GetInt("control type"), 0) << "the wheel in force: the first press gives the buttons";
  EXPECT_EQ(w.gp->selectedJeep, 1);
  EXPECT_TRUE(w.active("Jeeps/Jeep1"));
  EXPECT_FALSE(w.active("Jeeps/Jeep0"));
  EXPECT_EQ(w.gp->LevelNo, 3) << "stored index plus 1";
  EXPECT_TRUE(w.active("Levels/Level3"));
  EXPECT_FALSE(w.active("Levels/Level1"));
  EXPECT_EQ(GamePlay::Instance.get(), w.gp);
  EXPECT_FLOAT_EQ(w.gp->music->volume, 0.6f);
  EXPECT_EQ(w.gp->levelText->text, "Level 3") << "named in the HUD, not a bare number";
  // Both vehicles carry a JeepCollisions, so Instance tells which of them woke.
  EXPECT_EQ(JeepCollisions::Instance.get(), w.collisions(1)) << "the activated vehicle's component";
  EXPECT_FALSE(w.active("Jeeps/Jeep1/Passanger")) << "hidden as the vehicle wakes";
  EXPECT_EQ(adCalls(w.trace), (std::vector<std::string>{"HideAllBanners", "ShowBannerTopLeft", "ShowBannerTopRight"}));
}

TEST(GamePlayStart, AbsentMusicVolumePlaysAtZero) {
  // LevelWorld writes "musicVol" only when the option is given, so here the key is missing.
  LevelWorld w;
  w.step();
  EXPECT_FLOAT_EQ(w.gp->music->volume, 0.0f);
  for (const auto& cut : w.gp->CutSceneMusic) EXPECT_FLOAT_EQ(cut->volume, 0.0f);
  EXPECT_FLOAT_EQ(w.gp->completesound->volume, 1.0f) << "no effects volume stored: full";
}

// Every music clip, the intro's too, follows the music volume; the effects follow "sfxVol".
TEST(GamePlayStart, MusicAndEffectsFollowTheirStoredVolumes) {
  RecordingAudio audio;  // outlives the level, which stops its rain as it goes
  LevelWorld w({.selectedLevel = 1, .musicVol = 0.0f});
  // The world's own services name the store, ads, device and renderer. The recorder is added
  // before the step that applies the stored volumes.
  platform::services().audio = &audio;
  w.store.SetFloat("sfxVol", 0.25f);
  w.step();
  EXPECT_EQ(audio.effectsVolume, 0.25f) << "the engine, tyres and rain too";
  EXPECT_FLOAT_EQ(w.gp->music->volume, 0.0f);
  for (const auto& cut : w.gp->CutSceneMusic) EXPECT_FLOAT_EQ(cut->volume, 0.0f) << "silent, as the music";
  // Pointers to GamePlay's handles, so each is dereferenced once for the handle and once more for
  // its audio source.
  for (const auto* effect : {&w.gp->monkeydie, &w.gp->completesound, &w.gp->checkPoint, &w.gp->startSound,
                             &w.gp->GearChange})
    EXPECT_FLOAT_EQ((*effect)->volume, 0.25f);
}

TEST(GamePlayStart, StoredIndicesOutsideTheListsAreClampedWithAWarning) {
  struct Case {
    int selectedIndex, selectedLevel;
    int expectJeep, expectLevelNo;
    bool warns;
  };
  // Two vehicles and five levels give valid indices 0 to 1 and 0 to 4. {99, 7} ends on Jeep1 and
  // index 4, so LevelNo is 5. With 2147483647 the clamp has to come before the plus 1, which would
  // overflow an int.
  const Case cases[] = {
      {0, 0, 0, 1, false},  {1, 4, 1, 5, false},   {2, 0, 1, 1, true},  {99, 7, 1, 5, true},
      {-3, -1, 0, 1, true}, {0, 2147483647, 0, 5, true},
  };
  for (const Case& c : cases) {
    LevelWorld w({.selectedLevel = c.selectedLevel, .selectedIndex = c.selectedIndex});
    w.step();
    const std::string label = std::to_string(c.selectedIndex) + "/" + std::to_string(c.selectedLevel);
    EXPECT_EQ(w.gp->selectedJeep, c.expectJeep) << label;
    EXPECT_TRUE(w.active("Jeeps/Jeep" + std::to_string(c.expectJeep))) << label;
    EXPECT_EQ(w.gp->LevelNo, c.expectLevelNo) << label;
    EXPECT_TRUE(w.active("Levels/Level" + std::to_string(c.expectLevelNo))) << label;
    EXPECT_EQ(!warnings(w.trace).empty(), c.warns) << label;
    EXPECT_EQ(w.store.GetInt("SelectedIndex"), c.selectedIndex) << "the store keeps what it holds";
  }
}

TEST(GamePlayStart, SceneWithoutVehiclesStartsWithAWarningInsteadOfCrashing) {
  LevelWorld w({.selectedIndex = 0, .jeeps = 0});
  w.step();
  EXPECT_TRUE(anyWarningContains(w.trace, "GamePlay.jeeps"));
  EXPECT_EQ(w.gp->LevelNo, 1);
  // 40 s outlasts level 1's intro of 39 s, so its end block runs in a scene with no vehicle.
  w.stepFor(40.0);  // the intro's end needs JeepCollisions for the passenger: warned, not fatal
  EXPECT_TRUE(w.active("Canvas/EngineStartBtn"));
}

}  // namespace
}  // namespace leveltest
