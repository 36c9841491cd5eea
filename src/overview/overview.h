// overview.h - OverViewScript, the controller of the "OverView" scene: the 92 s intro
// (skippable through a rewarded advert), the weather choice, the career level choice and the
// advert-and-loading sequence that loads "GamePlay".
//
// The intro ends once: by its 92 s, or at once by a skip. Its sequence still runs to its 92 s
// after a skip, and then does nothing; a skip paid out after the intro ended changes nothing
// either, so the weather panel never comes back once the player is past it.
// A stored "UnlockedLevels" past the last level button opens every button and warns; a
// negative one opens button 0 only.
#pragma once
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/refs.h"
#include "engine/task.h"
#include "platform/audio/audio_source.h"

class OverViewScript : public eng::Component {
 public:
  // --- Scene fields, in the scene's order ------------------------------------------------------
  eng::ObjRef environment;
  eng::ObjRef cutscene;  // refers to nullObj after a skip
  eng::ObjRef startUp;
  eng::ObjRef internetpanel;
  eng::ObjRef AdNotAvailblePanel;
  eng::ObjRef ModePanel;
  eng::ObjRef LevelSelectionPanel;
  eng::ObjRef LoadingPanel;
  eng::ObjRef AdLoadingPanel;
  eng::ObjRef modeSkipBTn;
  eng::ObjRef Cam;
  eng::ObjRef nullObj;
  static eng::Slot<OverViewScript> instance;
  std::vector<eng::ObjRef> button;  // level buttons, index = level index
  eng::ObjRef weatherpanel;
  eng::CompRef<platform::AudioSource> music;
  eng::CompRef<platform::AudioSource> overviewMusic;
  bool isSkipMode = false;
  bool Skiped = false;

  // --- Engine steps ------------------------------------------------------------------------------
  // awake: activate environment, light it (and sound its rain) in the stored weather. start:
  // CareerMode, instance, the two top banners. onDestroy: the weather ends with the scene.
  using eng::Component::start;  // start(Task) next to the start-up step
  void awake() override;
  void start() override;
  void onDestroy() override;

  // --- Operations ----------------------------------------------------------------------------------
  void CareerMode();
  void ClickToSkipOverView();  // rewarded gate with isSkipMode
  void DoSkip();               // its payout (called by the payout dispatch)
  void Day();
  void Night();
  void Rainy();
  void LevelUnLoacked();
  void SelectLevel(int level);
  void ModeBackBtn();
  void ModeSelectionLink();

  // --- Timed sequences -----------------------------------------------------------------------------
  eng::Task Wait();       // startUp, 92 s scaled, the intro's end
  eng::Task WhileLoad();  // 3.5 s + 0.2 s wall-clock around the interstitial, 2 s scaled, "GamePlay"
  eng::Task NoInternetPanelOff();
  eng::Task RewardNotAvailablePanelOff();

 private:
  void endIntro();  // once; later calls do nothing
  void showWeather();
  void chooseWeather(const char* weather);

  bool introEnded_ = false;
};
