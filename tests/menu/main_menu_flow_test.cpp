// MainMenu start-up, first run, privacy and intro, settings, exit dialog, coin display, links.
#include <gtest/gtest.h>

#include <optional>

#include "game/game_settings.h"
#include "menu_world.h"

namespace {

using fixture::MenuWorld;

// Gives each test its own menu world, with a store, adverts, device and trace to inspect. Tests
// put keys in the store first and then call build() for the first start-up step alone, or load()
// for a menu that is up and running. Time moves only through frames() and stepFor(), so waits can
// be checked to the frame.
class MainMenuFlow : public ::testing::Test, public MenuWorld {};

// --- Start-up ------------------------------------------------------------------------------------

TEST_F(MainMenuFlow, FreshInstallWritesFirstRunKeysBeforeAnyTouch) {
  build();  // first start-up step only: nothing has been pressed, no frame has run
  // Looked up with its type rather than through GetInt, so the check covers both that the key
  // exists and what kind of value it holds.
  EXPECT_EQ(store.lookup("One"), StoredValue(int32_t{1}));
  EXPECT_EQ(store.lookup("musicVol"), StoredValue(1.0f));
  EXPECT_TRUE(active(menu->ProfilePanel));
  EXPECT_FALSE(active(menu->menuPanel));
  // The logged line is the value of "One" as start-up found it. The store already holds 1 by now,
  // so a log written after the first-run keys would show "1".
  EXPECT_EQ(trace.logLines(), std::vector<std::string>{"0"});
}

TEST_F(MainMenuFlow, ReturningPlayerOpensTheMenuAndKeepsTheStoredVolume) {
  store.SetInt("One", 1);
  // A value other than the first-run 1.0, so start-up writing its default again would be noticed.
  store.SetFloat("musicVol", 0.25f);
  build();
  EXPECT_TRUE(active(menu->menuPanel));
  EXPECT_FALSE(active(menu->ProfilePanel));
  EXPECT_EQ(store.GetFloat("musicVol"), 0.25f);
  EXPECT_EQ(trace.logLines(), std::vector<std::string>{"1"});
}

TEST(MainMenuStartUp, AnalyticsEventOnlyWithNetwork) {
  struct Case {
    bool network;
    std::vector<std::string> events;
  };
  for (const Case& c : {Case{true, {"main_menu"}}, Case{false, {}}}) {
    SCOPED_TRACE(c.network ? "online" : "offline");
    // Start-up happens once per world and the network state must be set before it, so each case
    // builds its own.
    MenuWorld w;
    w.device.setNetworkOverride(c.network);
    w.build();
    EXPECT_EQ(w.analytics.events, c.events);
    EXPECT_TRUE(w.active(w.menu->environment)) << "the surroundings show either way";
  }
}

TEST_F(MainMenuFlow, SecondStepShowsCoinsFirstVehicleAndAsksForTheStartUpAdverts) {
  store.SetInt("Coins", 1234);
  // A zero scale would freeze waits that run in game time, so start-up has to put it back to 1.
  engine.setTimeScale(0.0f);  // as a paused level leaves it
  build();
  EXPECT_TRUE(ads.calls.empty()) << "the adverts belong to the second step";
  frames(1);
  EXPECT_EQ(engine.timeScale(), 1.0f);
  EXPECT_EQ(coinText(), "1234");
  EXPECT_TRUE(active(menu->Vehicles[0]));
  EXPECT_FALSE(active(menu->Vehicles[1]));
  // The whole list is compared, so a missing, extra or reordered advert call fails the test.
  EXPECT_EQ(ads.calls, (std::vector<std::string>{"LoadAllInterstitials", "ShowAppOpenAd", "HideAllBanners",
                                                 "ShowBannerTopLeft", "ShowBannerTopRight"}));
  EXPECT_EQ(MainMenu::instance.get(), menu);
}

TEST_F(MainMenuFlow, TamperedNegativePurseShowsZeroWithAWarning) {
  // A negative purse can't be shown as it is: the text is held at 0 while the stored number stays
  // for others to read.
  store.SetInt("Coins", -50);
  load();
  EXPECT_EQ(coinText(), "0");
  EXPECT_FALSE(trace.warnings().empty());
  EXPECT_EQ(store.GetInt("Coins"), -50) << "a reader never rewrites the store";
}

TEST_F(MainMenuFlow, SlotIsNotLiveAfterTheSceneIsLeft) {
  load();
  ASSERT_TRUE(MainMenu::instance.live());
  engine.loadScene("GamePlay");
  // The scene change takes effect as the frame runs, so the slot is checked after it.
  frames(1);
  EXPECT_FALSE(MainMenu::instance.live());
}

// --- Profile panel -------------------------------------------------------------------------------

TEST_F(MainMenuFlow, AgeTextUsesGeneralFormatWithSevenSignificantDigits) {
  load();
  // The range is widened because a slider limits its value: 1234567.8 must reach the text
  // unchanged.
  menu->AgeSlider->minValue = 0.0f;
  menu->AgeSlider->maxValue = 1e7f;
  struct Case {
    float value;
    const char* shown;
  };
  // Seven digits is where rounding shows. 1234567.8f is held as 1234567.75 and comes out as
  // 1234568, while 0.1f, slightly above 0.1 in binary, still prints as 0.1.
  for (const Case& c : {Case{25.0f, "25"}, Case{25.5f, "25.5"}, Case{1234567.8f, "1234568"}, Case{0.1f, "0.1"},
                        Case{7.0f, "7"}}) {
    menu->AgeSlider->setValue(c.value);
    menu->Ageslider();
    EXPECT_EQ(menu->AgeText->text, c.shown) << c.value;
  }
  // Moving the age slider changes the text and leaves no "age" key behind.
  EXPECT_FALSE(store.lookup("age").has_value());
}

TEST_F(MainMenuFlow, FlagClickStoresTheFlagAndMovesTheMark) {
  load();
  // Two clicks in a row, so the test sees the mark leave flag 1 as well as arrive on flag 2. The
  // mark is the first child of a flag.
  menu->OnflagClick(1);
  menu->OnflagClick(2);
  EXPECT_EQ(store.GetInt("selectedFlag"), 2);
  EXPECT_EQ(trace.warnings().size(), 0u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(menu->Flags[static_cast<size_t>(i)].child(0)->activeSelf(), i == 2) << i;
}

TEST_F(MainMenuFlow, FlagClickOutsideFlagsIsIgnoredWithAWarning) {
  load();
  // A valid click first, to give the stored index and the mark a known place that the bad clicks
  // must not disturb.
  menu->OnflagClick(0);
  // With three flags the valid indexes are 0 to 2, so -1 and 3 are the nearest misses on either
  // side.
  for (int bad : {-1, 3, 1000}) {
    // Cleared per index, so the count of one warning belongs to this click alone.
    trace.clear();
    menu->OnflagClick(bad);
    EXPECT_EQ(trace.warnings().size(), 1u) << bad;
    EXPECT_EQ(store.GetInt("selectedFlag"), 0) << bad;
    EXPECT_TRUE(menu->Flags[0].child(0)->activeSelf()) << "the mark stays where it was";
  }
}

TEST_F(MainMenuFlow, CreateButtonMarksTheFirstRunDone) {
  store.SetInt("One", 0);
  build();
  // Start-up itself sets "One" to 1 when it finds 0. Putting it back to 0 here means the 1 checked
  // below can only come from CreateBtn.
  store.SetInt("One", 0);
  menu->CreateBtn();
  EXPECT_EQ(store.GetInt("One"), 1);
}

// --- Privacy panel and the intro cut scene -------------------------------------------------------

class MainMenuIntro : public MainMenuFlow {
 protected:
  // Puts the menu where the privacy button can be pressed: panel open and music playing, so that a
  // test can see the music stop for the intro. Clearing the trace drops what start-up recorded.
  void SetUp() override {
    load();
    menu->PrivacyPanel.setActive(true);
    menu->music->Play();
    trace.clear();
  }
};

TEST_F(MainMenuIntro, FullIntroWritesFeastAndHandsOverToTheMenu) {
  // The press starts a chain of timed steps: the loading cover goes up and the music stops, the
  // advert has been asked for by 3.5 s, the cut scene has replaced the cover by 3.7 s, and the
  // menu returns 22 s after that.
  menu->PrivacyBtn();
  EXPECT_FALSE(menu->music->isPlaying());
  EXPECT_TRUE(active(menu->AdLoadingPanel));
  stepFor(3.5);
  EXPECT_EQ(ads.count("ShowInterstitial"), 1);
  // The cover stays up for a moment after the advert call, so the switch of cameras and panels
  // doesn't show too early.
  EXPECT_TRUE(active(menu->AdLoadingPanel));
  stepFor(0.2);
  EXPECT_FALSE(active(menu->AdLoadingPanel));
  EXPECT_TRUE(active(menu->skipBtn));
  EXPECT_TRUE(active(menu->startCutScene));
  EXPECT_FALSE(active(menu->MainCam));
  EXPECT_FALSE(active(menu->PrivacyPanel));
  // At 60 frames a second 22 s is 1320 frames. This runs 1319 of them, and the next one ends the
  // cut scene.
  stepFor(22.0 - 1.0 / 60);
  EXPECT_FALSE(store.lookup("feast").has_value()) << "one frame before the 22 s are up";
  frames(1);
  // The value that lets later presses go past the intro, as the next test shows by storing it
  // beforehand.
  EXPECT_EQ(store.GetInt("feast"), 8);
  EXPECT_FALSE(active(menu->startCutScene));
  EXPECT_TRUE(active(menu->MainCam));
  EXPECT_TRUE(active(menu->menuPanel));
  EXPECT_FALSE(active(menu->skipBtn));
  EXPECT_TRUE(menu->music->isPlaying());
}

TEST_F(MainMenuIntro, PrivacyButtonGoesStraightToTheMenuOnceFeastIsSet) {
  store.SetInt("feast", 8);
  menu->PrivacyBtn();
  EXPECT_TRUE(active(menu->menuPanel));
  EXPECT_FALSE(active(menu->PrivacyPanel));
  EXPECT_FALSE(active(menu->AdLoadingPanel));
  EXPECT_TRUE(menu->music->isPlaying());
  // Long enough to pass the 3.5 s at which a break would have shown its advert, so a count of zero
  // means that no break was started.
  stepFor(5.0);
  EXPECT_EQ(ads.count("ShowInterstitial"), 0);
}

TEST_F(MainMenuIntro, SkippedIntroLeavesFeastUnsetAndAReplayOnlyEndsBySkipping) {
  menu->PrivacyBtn();
  // 3.7 s bring the cut scene up, and 5 s more put the skip in the middle of it.
  stepFor(3.7 + 5.0);
  menu->OnSkip();
  EXPECT_TRUE(menu->skiped);
  EXPECT_FALSE(active(menu->skipBtn));
  EXPECT_FALSE(active(menu->startCutScene));
  EXPECT_TRUE(active(menu->MainCam));
  EXPECT_TRUE(active(menu->menuPanel));
  EXPECT_TRUE(menu->music->isPlaying());
  // About 17 s of the cut scene's 22 were left at the skip. Waiting 30 s shows that the rest of
  // the intro doesn't run on and store "feast" later.
  stepFor(30.0);
  EXPECT_FALSE(store.lookup("feast").has_value());

  // Feast is still 0: the privacy button replays the break and the intro...
  menu->PrivacyPanel.setActive(true);
  menu->PrivacyBtn();
  EXPECT_TRUE(active(menu->AdLoadingPanel));
  stepFor(3.7);
  EXPECT_TRUE(active(menu->startCutScene));
  // ...which no longer ends by itself in this visit.
  stepFor(25.0);
  // 25 s is more than the full 22 s length, so a cut scene still showing here is not just one that
  // needs more time.
  EXPECT_TRUE(active(menu->startCutScene));
  EXPECT_FALSE(store.lookup("feast").has_value());
}

// --- Coin display ----------------------------------------------------------------------------------

TEST_F(MainMenuFlow, CoinDisplayFollowsTheShowingPanel) {
  // Without this key start-up opens the profile panel instead of the main one.
  store.SetInt("One", 1);
  load();
  EXPECT_TRUE(active(menu->Coinsimg)) << "main panel";
  menu->Setting();
  // The coin display is brought up to date as a frame runs, not by the button itself, so each
  // switch of panels is followed by one frame.
  frames(1);
  EXPECT_FALSE(active(menu->Coinsimg)) << "settings panel";
  menu->SettingSaveBtn();
  frames(1);
  EXPECT_TRUE(active(menu->Coinsimg)) << "back on the main panel";
  menu->MenuExit();
  frames(1);
  EXPECT_FALSE(active(menu->Coinsimg)) << "exit dialog";
  // From here on the panels are switched directly. The display has to follow what is showing,
  // whichever button or code made it so.
  menu->ExitPanel.setActive(false);
  menu->VehicleSelectionPanel.setActive(true);
  frames(1);
  EXPECT_TRUE(active(menu->Coinsimg)) << "garage";
  menu->VehicleSelectionPanel.setActive(false);
  menu->ModePanel.setActive(true);
  frames(1);
  EXPECT_FALSE(active(menu->Coinsimg)) << "mode panel";
  // The main panel's own flag is on, but the canvas above it is off. The check must look at the
  // whole chain of parents.
  menu->menuPanel.setActive(true);
  canvas->setActive(false);
  frames(1);
  EXPECT_FALSE(active(menu->Coinsimg)) << "a panel under a hidden parent is not showing";
}

// --- Settings and the exit dialog ------------------------------------------------------------------

TEST_F(MainMenuFlow, VolumeSlidersAreLiveButStoredOnlyOnSave) {
  store.SetInt("One", 1);
  store.SetFloat("musicVol", 1.0f);
  load();
  menu->Setting();
  EXPECT_EQ(ads.calls.back(), "ShowRectangleBannerBottomLeft");
  menu->musicSlider->setValue(0.3f);
  menu->sfxSlider->setValue(0.6f);
  // The sliders reach the audio sources as a frame runs, so the new volumes are read after one.
  frames(1);
  EXPECT_FLOAT_EQ(menu->music->volume, 0.3f);
  EXPECT_FLOAT_EQ(menu->clicksound->volume, 0.6f);
  EXPECT_FLOAT_EQ(menu->lastMusicVolume(), 0.3f);
  EXPECT_EQ(store.GetFloat("musicVol"), 1.0f) << "not stored while the panel is open";
  menu->SettingSaveBtn();
  EXPECT_FLOAT_EQ(store.GetFloat("musicVol"), 0.3f);
  EXPECT_EQ(ads.calls.back(), "HideBannerBottomLeft");
  EXPECT_TRUE(active(menu->menuPanel));
  EXPECT_FALSE(active(menu->SettingPanel));
  // With the panel closed the slider no longer drives the music.
  menu->musicSlider->setValue(0.9f);
  // The slider now stands at 0.9 with the panel closed. A frame passes so that a link still in
  // place would have time to move the music away from 0.3.
  frames(1);
  EXPECT_FLOAT_EQ(menu->music->volume, 0.3f);
  EXPECT_FLOAT_EQ(store.GetFloat("sfxVol"), 0.6f);
}

// The sliders start at what was saved (full when nothing was), so Save keeps a player's volumes.
TEST_F(MainMenuFlow, SlidersStartAtTheStoredVolumes) {
  store.SetInt("One", 1);
  store.SetFloat("musicVol", 0.4f);  // "sfxVol" never saved
  load();
  EXPECT_FLOAT_EQ(menu->musicSlider->value, 0.4f);
  // A missing key means full volume, not silence, although a plain read of an absent number would
  // give 0.
  EXPECT_FLOAT_EQ(menu->sfxSlider->value, 1.0f);
  EXPECT_FLOAT_EQ(menu->music->volume, 0.4f);
  EXPECT_FLOAT_EQ(menu->clicksound->volume, 1.0f);
  // Opens and saves without touching a slider. Save writes what the sliders show, so they must
  // hold the stored volumes by then or the 0.4 would be lost.
  menu->Setting();
  frames(1);
  menu->SettingSaveBtn();
  EXPECT_FLOAT_EQ(store.GetFloat("musicVol"), 0.4f) << "Save keeps it";
  EXPECT_FLOAT_EQ(store.GetFloat("sfxVol"), 1.0f);
}

TEST_F(MainMenuFlow, NoButtonRestoresTheMenuAfterAFifthOfASecondOfWallClockTime) {
  store.SetInt("One", 1);
  load();
  menu->MenuExit();
  EXPECT_TRUE(active(menu->ExitPanel));
  menu->NoBtn();
  EXPECT_EQ(engine.timeScale(), 1.0f);
  EXPECT_EQ(ads.calls.back(), "HideBannerBottomLeft");
  engine.setTimeScale(0.0f);  // game time stands still; the wait must not care
  // 0.2 s is 12 frames at 60 a second. The dialog must still be there after 11 and gone after the
  // next.
  frames(11);
  EXPECT_TRUE(active(menu->ExitPanel));
  frames(1);
  EXPECT_FALSE(active(menu->ExitPanel));
  EXPECT_FALSE(active(menu->AdLoadingPanel));
  EXPECT_TRUE(active(menu->menuPanel));
  EXPECT_TRUE(active(menu->Coinsimg));
}

TEST_F(MainMenuFlow, YesButtonQuits) {
  load();
  menu->yessBtn();
  // The engine only records the request, so the test can go on and read it.
  EXPECT_TRUE(engine.quitRequested());
}

// --- Links ---------------------------------------------------------------------------------------

class MainMenuLinks : public MainMenuFlow {
 protected:
  // Installs seven different addresses, so that two links mixed up would show. The settings go in
  // before the menu is loaded.
  void SetUp() override {
    frame::GameSettings s;
    s.links = {"https://example.com/p", "https://example.com/m", "https://example.com/r", "https://example.com/s",
               "https://example.com/a", "https://example.com/o", "https://example.com/g"};
    frame::installGameSettings(s);
    load();
  }
  // The installed settings are shared by the whole process and outlive this world, so they are put
  // back to the defaults for the tests that follow.
  void TearDown() override { frame::installGameSettings(frame::GameSettings{}); }
};

TEST_F(MainMenuLinks, EachLinkOpensItsOwnSetting) {
  // Pairs each button's method with the address it must open, so that a new link needs just one
  // more row.
  struct Case {
    void (MainMenu::*op)();
    const char* url;
  };
  const Case cases[] = {{&MainMenu::PrivacyPolicy, "https://example.com/p"},
                        {&MainMenu::MoreGames, "https://example.com/m"},
                        {&MainMenu::RateUs, "https://example.com/r"},
                        {&MainMenu::Share, "https://example.com/s"},
                        {&MainMenu::MenuAd, "https://example.com/a"},
                        {&MainMenu::ModeSelectionLink, "https://example.com/o"},
                        {&MainMenu::MenuGameLink, "https://example.com/g"}};
  for (const Case& c : cases) {
    (menu->*c.op)();
    // An assertion that stops the test, because back() on an empty list is undefined.
    ASSERT_FALSE(device.openedUrls().empty());
    EXPECT_EQ(device.openedUrls().back(), c.url);
  }
  // Together with the check on the last address after every call, seven entries for seven calls
  // mean that no link opened twice.
  EXPECT_EQ(device.openedUrls().size(), 7u);
}

TEST_F(MainMenuLinks, OpenUrlOpensOnlyWebAddresses) {
  menu->OpenUrl("https://example.com/x");
  menu->OpenUrl("javascript:alert(1)");
  menu->OpenUrl("file:///etc/passwd");
  // The script and file addresses leave no entry in the list, so they were refused before reaching
  // the device.
  EXPECT_EQ(device.openedUrls(), std::vector<std::string>{"https://example.com/x"});
}

TEST_F(MainMenuFlow, LinkWithoutSettingsWarnsAndOpensNothing) {
  frame::installGameSettings(frame::GameSettings{});
  load();
  menu->RateUs();
  EXPECT_TRUE(device.openedUrls().empty());
  ASSERT_EQ(trace.warnings().size(), 1u);
  // The warning names the setting that is empty, so whoever reads the log knows which link to fill
  // in.
  EXPECT_NE(trace.warnings()[0].find("rateUs"), std::string::npos);
}

}  // namespace
