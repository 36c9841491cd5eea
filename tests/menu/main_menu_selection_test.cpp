// MainMenu mode, weather and level selection, the level grids and the loads out of the menu.
#include <gtest/gtest.h>

#include <optional>

#include "menu_world.h"

namespace {

// Starts a returning player in a running menu with an empty trace. The tests then call the menu's
// methods and check three things: the keys stored for the level to come, which panels show, and
// which scene is loaded after the wait.
class Selection : public ::testing::Test, public fixture::MenuWorld {
 protected:
  void SetUp() override {
    store.SetInt("One", 1);
    load();
    trace.clear();
  }
  // Turns a grid into a string with a 1 for each open level, so "11100" means that levels 0 to 2
  // can be played.
  std::string openButtons(const std::vector<eng::ObjRef>& grid) const {
    std::string s;
    for (const eng::ObjRef& b : grid) s += open(b) ? '1' : '0';
    return s;
  }
};

// --- The grids ---------------------------------------------------------------------------------------

TEST(LevelGrids, StoredIndexOpensLevelsZeroToItInclusive) {
  struct Case {
    std::optional<int> unlocked;
    const char* offRoad;  // 5 buttons
    bool warns;
  };
  // The stored number is the highest open index, so 2 opens three buttons. Values outside the grid
  // are brought to its nearest end with a warning: 9 opens all five, -3 opens just level 0. A
  // missing key acts as 0 and is no cause for a warning.
  const Case cases[] = {
      {std::nullopt, "10000", false}, {0, "10000", false}, {2, "11100", false},
      {4, "11111", false},            {9, "11111", true},  {-3, "10000", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.unlocked ? std::to_string(*c.unlocked) : "absent");
    // Opened buttons stay open within one menu, so each case needs a new world to start from a
    // locked grid.
    fixture::MenuWorld w;
    if (c.unlocked) w.store.SetInt("UnlockedLevels", *c.unlocked);
    w.load();
    std::string s;
    for (const eng::ObjRef& b : w.menu->button) s += w.open(b) ? '1' : '0';
    EXPECT_EQ(s, c.offRoad);
    EXPECT_EQ(w.trace.warnings().empty(), !c.warns);
    // Nothing writes the parking key: its grid opens level 0 only.
    std::string p;
    for (const eng::ObjRef& b : w.menu->Button2) p += w.open(b) ? '1' : '0';
    EXPECT_EQ(p, "100");
  }
}

TEST_F(Selection, RefreshNeverLocksALevelAgain) {
  store.SetInt("UnlockedLevels", 3);
  menu->LevelUnLoacked();
  // Lowers the stored index after levels 0 to 3 were opened. A refresh only adds open levels, so
  // the grid keeps four.
  store.SetInt("UnlockedLevels", 1);
  menu->LevelUnLoacked();
  EXPECT_EQ(openButtons(menu->button), "11110");
}

TEST_F(Selection, OnlyOpenLevelButtonsTakeTouches) {
  menu->LevelSelectionPanel.setActive(true);
  // Nothing is stored under "UnlockedLevels", so level 1 is locked: its press is refused and
  // SelectLevel doesn't run.
  EXPECT_FALSE(menu->button[1]->getComponent<platform::Button>()->press());
  EXPECT_FALSE(store.lookup("SelectedLevel").has_value());
  EXPECT_TRUE(menu->button[0]->getComponent<platform::Button>()->press());
  EXPECT_EQ(store.lookup("SelectedLevel"), StoredValue(int32_t{0}));
}

// --- Mode ----------------------------------------------------------------------------------------------

TEST_F(Selection, OffRoadModeStoresFirstAndLoadsTheOverviewAfterItsBreak) {
  menu->ModePanel.setActive(true);
  // Start-up left this at 1. With 0 here the check below shows that choosing the mode writes it.
  store.SetInt("One", 0);
  // Changed after the grids were first filled, so "11000" can only appear if the press reads the
  // store again.
  store.SetInt("UnlockedLevels", 1);
  menu->OffRoadMode();
  EXPECT_EQ(store.GetInt("Mode"), 1);
  EXPECT_EQ(store.GetInt("One"), 1);
  EXPECT_EQ(openButtons(menu->button), "11000") << "the off-road grid is refreshed";
  EXPECT_TRUE(active(menu->AdLoadingPanel));
  stepFor(3.5);
  EXPECT_EQ(ads.count("ShowInterstitial"), 1);
  // One frame short of 3.7 s: the advert has been asked for, but neither the loading panel nor the
  // load may come yet.
  stepFor(0.2 - 1.0 / 60);
  EXPECT_TRUE(loadedScenes.empty());
  EXPECT_FALSE(active(menu->LoadingPanel));
  engine.step(fixture::kDt);  // 3.7 s after the press: the load is asked and applied this frame
  EXPECT_EQ(loadedScenes, std::vector<std::string>{"OverView"});
}

TEST_F(Selection, OffRoadBreakUncoversAndShowsTheLoadingPanelBeforeTheLoad) {
  menu->OffRoadMode();
  stepFor(3.7 - 1.0 / 60);
  EXPECT_TRUE(active(menu->AdLoadingPanel));
  EXPECT_FALSE(active(menu->LoadingPanel));
  // What is left in the trace afterwards comes from the one frame in which the break ends.
  trace.clear();
  frames(1);
  std::vector<std::string> order;
  // Keeps the panel switches and load requests in the order they were recorded. The load must come
  // last, so that the loading panel is already up when it is requested.
  for (const auto& l : trace.lines) {
    const std::string ev = l.value("ev", "");
    if (ev == "active") order.push_back(l.value("path", "") + (l["active"].get<bool>() ? " on" : " off"));
    if (ev == "loadRequested") order.push_back("load " + l.value("scene", ""));
  }
  // Guards the begin() + 3 below. Only the first three entries are compared, because the scene
  // change itself may switch further objects in the same frame.
  ASSERT_GE(order.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(order.begin(), order.begin() + 3),
            (std::vector<std::string>{"Canvas/AdLoadingPanel off", "Canvas/LoadingPanel on", "load OverView"}));
}

TEST_F(Selection, ParkingModeShowsTheWeatherPanelAndTheParkingGrid) {
  menu->ModePanel.setActive(true);
  menu->ParkingMode();
  EXPECT_EQ(store.GetInt("Mode"), 2);
  EXPECT_TRUE(active(menu->weatherpanel));
  EXPECT_FALSE(active(menu->ModePanel));
  EXPECT_FALSE(menu->mode1->activeSelf());
  EXPECT_TRUE(menu->mode2->activeSelf());
  EXPECT_TRUE(active(menu->AdLoadingPanel));
  stepFor(3.2);
  EXPECT_FALSE(active(menu->AdLoadingPanel));
  EXPECT_EQ(ads.count("ShowInterstitial"), 1);
  // Parking goes on to the weather panel, so unlike the off-road mode the end of its break loads
  // no scene.
  EXPECT_TRUE(loadedScenes.empty());
}

TEST_F(Selection, PanelSwitches) {
  struct Case {
    const char* name;
    void (MainMenu::*op)();
    std::vector<const char*> on, off;
    bool advertBreak;
  };
  // Each row names the panel a button opens, the one it closes and whether an advert break covers
  // the switch. LevelBack is the one without a break.
  const Case cases[] = {
      {"ModeBackBtn", &MainMenu::ModeBackBtn, {"Canvas/VehicleSelectionPanel"}, {"Canvas/ModePanel"}, true},
      {"LevelBack", &MainMenu::LevelBack, {"Canvas/weatherpanel"}, {"Canvas/LevelSelectionPanel"}, false},
      {"VehicleBackBTn", &MainMenu::VehicleBackBTn, {"Canvas/menuPanel"}, {"Canvas/VehicleSelectionPanel"}, true},
      {"Setting", &MainMenu::Setting, {"Canvas/SettingPanel"}, {"Canvas/menuPanel"}, true},
      {"MenuExit", &MainMenu::MenuExit, {"Canvas/ExitPanel"}, {"Canvas/menuPanel"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Sets both panels the opposite way round first, so the button has to make both changes
    // itself.
    for (const char* p : c.off) engine.find(p)->setActive(true);
    for (const char* p : c.on) engine.find(p)->setActive(false);
    (menu->*c.op)();
    for (const char* p : c.on) EXPECT_TRUE(engine.find(p)->activeSelf()) << p;
    for (const char* p : c.off) EXPECT_FALSE(engine.find(p)->activeSelf()) << p;
    EXPECT_EQ(active(menu->AdLoadingPanel), c.advertBreak);
    // Lets a break run to its end, so the next row doesn't begin under a cover left by this one.
    stepFor(3.2);
    EXPECT_FALSE(active(menu->AdLoadingPanel));
  }
}

TEST_F(Selection, PlayAndHandOffDoNothing) {
  // Panel switches and other recorded events add lines to the trace, so an unchanged length shows
  // that neither call caused one.
  const size_t before = trace.lines.size();
  menu->Play();
  menu->HandOff();
  EXPECT_EQ(trace.lines.size(), before);
}

// --- Weather ---------------------------------------------------------------------------------------------

TEST_F(Selection, EachWeatherStoresItsNameAndOpensTheSameLevels) {
  store.SetInt("UnlockedLevels", 2);
  struct Case {
    void (MainMenu::*op)();
    const char* stored;
  };
  for (const Case& c : {Case{&MainMenu::Day, "Day"}, Case{&MainMenu::Night, "Night"}, Case{&MainMenu::Rainy, "Rainy"}}) {
    SCOPED_TRACE(c.stored);
    // The previous weather closed this panel and opened the levels, so both are put back before
    // the next one.
    menu->weatherpanel.setActive(true);
    menu->LevelSelectionPanel.setActive(false);
    (menu->*c.op)();
    EXPECT_EQ(store.lookup("Weather"), StoredValue(std::string(c.stored)));
    EXPECT_FALSE(active(menu->weatherpanel));
    EXPECT_TRUE(menu->LevelSelectionPanel->activeSelf());
    // The weather changes nothing in the grids: index 2 gives three off-road levels, and parking
    // keeps its first one.
    EXPECT_EQ(openButtons(menu->button), "11100");
    EXPECT_EQ(openButtons(menu->Button2), "100");
  }
}

// --- Choosing a level ------------------------------------------------------------------------------------

TEST_F(Selection, ChoosingALevelStoresItAndLoadsGamePlayTwoSecondsLater) {
  menu->SelectLevel(3);
  EXPECT_EQ(store.GetInt("SelectedLevel"), 3);
  // The third child of a level button is its marker. Choosing a level hides it on the whole
  // off-road grid, not just on the chosen button.
  for (const eng::ObjRef& b : menu->button) EXPECT_FALSE(b.child(2)->activeSelf()) << b.describe();
  EXPECT_TRUE(menu->Button2[0].child(2)->activeSelf()) << "only the off-road grid's markers hide";
  EXPECT_TRUE(active(menu->AdLoadingPanel));
  EXPECT_TRUE(active(menu->LoadingPanel));
  // 119 of the 120 frames that make up 2 s. The scene is loaded on the next one.
  stepFor(2.0 - 1.0 / 60);
  EXPECT_TRUE(loadedScenes.empty());
  frames(1);
  EXPECT_EQ(loadedScenes, std::vector<std::string>{"GamePlay"});
  EXPECT_EQ(ads.count("ShowInterstitial"), 0) << "no interstitial before a level";
}

TEST_F(Selection, ChoosingALevelWaitsInGameTime) {
  menu->SelectLevel(0);
  // At half speed 3.9 s on the clock are 1.95 s of game time, just short of the 2 s wait. The 0.2
  // s that follow bring it to 2.05.
  engine.setTimeScale(0.5f);
  stepFor(3.9);
  EXPECT_TRUE(loadedScenes.empty());
  stepFor(0.2);
  EXPECT_EQ(loadedScenes, std::vector<std::string>{"GamePlay"});
}

TEST_F(Selection, ParkingLevelButtonHidesTheOffRoadMarkersToo) {
  menu->LevelSelectionPanel.setActive(true);
  // Swaps the grids by hand, so the press below goes to a button on the parking grid.
  menu->mode1.setActive(false);
  menu->mode2.setActive(true);
  ASSERT_TRUE(menu->Button2[0]->getComponent<platform::Button>()->press());
  EXPECT_EQ(store.GetInt("SelectedLevel"), 0);
  // Both grids go through the same level choice, which hides the off-road markers whichever grid
  // was pressed.
  for (const eng::ObjRef& b : menu->button) EXPECT_FALSE(b.child(2)->activeSelf());
}

}  // namespace
