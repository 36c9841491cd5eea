// game_play.h - GamePlay, the controller of the "GamePlay" scene (one career level or, in
// parking mode, one parking challenge).
//
// It activates the stored vehicle and level root, shows the level number, runs the level's intro
// cut scene (with its rewarded skip), serves the buttons of the level screen (engine start,
// controls, music, accelerator, respawn, pause, resume, restart, home), applies the two drive
// settings and runs the completion (420 coins, advert break, panel, unlock, next level). It also
// holds the scene references the level's other components use through GamePlay::Instance.
// Sources: game_play.cpp (start-up, buttons, drive settings, registration),
// game_play_breaks.cpp (pause, restart, home), game_play_intro.cpp (intro and skip),
// game_play_complete.cpp (completion and next), game_play_parking.cpp (parking mode).
//
// Decisions where stored or scene data can disagree with the code:
//   - "SelectedIndex" and "SelectedLevel" outside jeeps / Levels are clamped to the nearest
//     entry (a value past the end gives the last one, a negative value the first) with a
//     warning; the store keeps what it holds. LevelNo is the clamped level index plus 1, and
//     NextBtn writes that LevelNo back as the next "SelectedLevel", so a tampered index cannot
//     trap the player on a level that never advances.
//   - A list entry that a step names but the scene lacks (cutScenes[3], checkpoints[4],
//     CutSceneMusic[1], BgMusic) skips that step with a warning; the rest of the step runs.
//   - OnMusicChange cycles through the first three entries of BgMusic; with fewer it cycles
//     through those it has.
//   - Oncomplete reads the purse as a non-negative value (a negative stored purse counts as 0,
//     with a warning) and saturates at the largest integer instead of overflowing.
//   - The unlock rule compares the raw stored "SelectedLevel" and "UnlockedLevels", as read at
//     that step: it indexes nothing, and it never raises "UnlockedLevels" past 4.
//   - "Mode" other than 1 or 2 plays the career, with a warning; so does parking mode in a
//     scene without ParkingLevels. In parking mode "SelectedLevel" is clamped to ParkingLevels.
//   - TwoX/FourX find each vehicle's VehicleController on the jeep's object, or else in its
//     subtree, active or not; a jeep without one is skipped with a warning. FourX sets the tow's
//     figures; TwoX puts back the figures each vehicle had when the level started.
#pragma once
#include <optional>
#include <vector>

#include "engine/component.h"
#include "engine/refs.h"
#include "engine/task.h"
#include "engine/values.h"
#include "level/drive_package.h"
#include "platform/audio/audio_source.h"
#include "platform/render/camera.h"
#include "platform/ui/ui_elements.h"
#include "platform/vehicle/vehicle_camera.h"

class GamePlay : public eng::Component {
 public:
  // --- Scene fields, in declaration order ----------------------------------------------------
  eng::ObjRef CompletePanel;
  eng::ObjRef PausePanel;
  eng::ObjRef controls;
  eng::ObjRef mainCam;
  eng::ObjRef enginestartBtn;  // replaced by nullObj once the engine has started
  eng::ObjRef fadeOut;
  eng::ObjRef env;
  eng::ObjRef lowfuel;
  eng::ObjRef gasAndBrake;
  eng::ObjRef ArmedSnow;
  eng::ObjRef snowArea;
  eng::ObjRef respwanBtn;
  eng::ObjRef loading;
  eng::ObjRef adLoaging;
  eng::ObjRef thankuScene;
  eng::ObjRef SkipBtn;
  eng::ObjRef AdNotAvailblePanel;
  eng::ObjRef internetpanel;
  eng::ObjRef IntroOverPanel;  // "The intro had already ended": a skip paid for too late
  eng::ObjRef nullObj;  // inert placeholder stored into references that must go dead
  static eng::Slot<GamePlay> Instance;
  std::vector<eng::ObjRef> jeeps;   // one per garage index, all inactive in the scene
  std::vector<eng::ObjRef> Levels;  // level roots by "SelectedLevel", all inactive in the scene
  // Parking mode's challenge roots by "SelectedLevel", one per level's world, all inactive.
  std::vector<eng::ObjRef> ParkingLevels;
  std::vector<eng::ObjRef> cutScenes;
  std::vector<eng::ObjRef> CompleteCutscenes;
  std::vector<eng::ObjRef> checkpoints;
  int LevelNo = 0;
  eng::CompRef<platform::VehicleCamera> drvCam;
  eng::CompRef<platform::Camera> targetCamera;  // zone sequences point it at cut-scene cameras
  eng::CompRef<platform::Image> frameImage;
  eng::CompRef<platform::AudioSource> monkeydie;
  eng::CompRef<platform::AudioSource> completesound;
  eng::CompRef<platform::AudioSource> checkPoint;
  eng::CompRef<platform::AudioSource> music;
  eng::CompRef<platform::AudioSource> startSound;
  eng::CompRef<platform::AudioSource> GearChange;
  std::vector<eng::CompRef<platform::AudioSource>> CutSceneMusic;
  int selectedJeep = 0;
  eng::CompRef<platform::Text> levelText;
  std::vector<eng::ClipRef> BgMusic;
  bool isSkipCutScene = false;
  bool skiped = false;

  // --- Start-up --------------------------------------------------------------------------------
  // awake: activate env; time scale 1. start: "control type" = 0; activate the stored vehicle;
  // LevelNo; set Instance; activate the level root; music volume from "musicVol"; level text;
  // start CareerLevels; banners (hide all, top left, top right).
  using eng::Component::start;
  void awake() override;
  void start() override;
  void onDestroy() override;  // the world's weather (its look and its rain) ends with the level

  // --- Level screen buttons --------------------------------------------------------------------
  void EngineStart();  // engine on, controls shown, StartMusic in 0.5 s, enginestartBtn -> nullObj
  void StartMusic();   // plays music from the start of its clip
  void OnMusicChange();
  void Controlchnge();  // "control type" 1 -> steering wheel (write 0); 0 -> touch (write 1)
  void SetControls();   // "TochScreen" 1 -> touch, then "Steering" 2 -> wheel
  void OnGasDown();
  void OnGasUp();
  void OnRespwan();

  // --- Drive settings: gear sound once, then every vehicle in jeeps, active or not ------------
  void TwoX();   // each vehicle's own figures, as at the level's start (the tow is over)
  void FourX();  // torque 1400, speed 16, suspension 0.35

  // --- Pause, resume, restart, home: 3.5 s, interstitial, 0.1 s, then act ---------------------
  void Pause();    // real-time waits; panel and time scale 0 after 3.6 s of wall-clock time;
                   // the player vehicle held still from the press; nothing while completed
  void Resume();   // the vehicle drives on from rest
  void Restart();  // time scale 1 at once; scaled waits; "GamePlay" 5.6 s later
  void Home();     // time scale 1 at once; real-time waits; "MainMenu" 5.6 s later
  eng::Task BeforePause();
  eng::Task BeforeRestart();
  eng::Task BeforeHome();

  // --- Intro cut scene and its rewarded skip --------------------------------------------------
  eng::Task CareerLevels();
  void OnSkipTrue();         // the rewarded gate, raising isSkipCutScene
  // The payout: starts WaitToSkip while the intro still runs. A video that ends after the
  // intro has is refused: the skip does nothing and IntroOverPanel shows for 2 s.
  void SkipLevelCutScene();
  eng::Task WaitToSkip();
  eng::Task NoInternetPanelOff();
  eng::Task RewardNotAvailablePanelOff();

  // --- Completion -----------------------------------------------------------------------------
  static constexpr int kCompletionCoins = 420;
  static constexpr int kLastLevel = 5;
  static constexpr int kHighestUnlock = 4;
  void Oncomplete();  // starts WaitForComplete, then pays 420 coins at once
  eng::Task WaitForComplete();
  void NextBtn();

  // --- Parking mode ("Mode" 2) ----------------------------------------------------------------
  // The start step activates ParkingLevels["SelectedLevel"] instead of the career level and
  // runs no intro: the driving camera and the engine start button show at once. The
  // challenge's own component judges it (parking_challenge.h).
  bool parkingMode() const { return parking_; }
  // A won challenge: its time becomes "ParkingBest<index>" when the challenge has no best time
  // or this one beats it, then the career's completion runs (Oncomplete). WaitForComplete then
  // raises "UnlockedLevels2" instead of "UnlockedLevels".
  void ParkingComplete(float seconds);

 private:
  void applyDriveSetting(float torque, float speed, float suspension);
  void introEnd(int k);
  void stopIntroMusic(int k);  // level 2 (k = 1) has its own intro music
  int storedLevelIndex() const;
  void startParking();
  void unlockNext();
  bool parking_ = false;
  bool introOver_ = false;  // the intro has ended, by its own end or by a skip
  std::vector<std::optional<level::DriveFigures>> ownFigures_;  // per jeeps entry, read at start
  level::VehicleHold pauseHold_;  // the player vehicle, held from the Pause press until Resume
};
