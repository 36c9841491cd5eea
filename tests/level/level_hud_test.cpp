// The HUD reads the level without changing it: coins collected and checkpoints passed of all
// the shown level's zones, the distance along its route, and a fuel gauge that lasts to the
// out-of-fuel zone and runs down to empty once that episode starts.
#include <gtest/gtest.h>

#include <vector>

#include "engine/object.h"
#include "level/hud_widgets.h"
#include "level/level_hud.h"
#include "platform/ui/ui_draw.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/ui_rect.h"
#include "support/recording_painter.h"
#include "level/waypoint_path.h"
#include "level/level_world.h"

namespace {

using leveltest::LevelWorld;

// Checks the HUD from its readings to its drawing. LevelHud works out counts, distance and fuel
// from the shown level's zones, route and vehicle; HudCounter, HudSpeedometer and HudMinimap draw
// them. The fixture starts level 1 and adds an empty HUD, and each test then builds the zones and
// route it needs under that level. Tests either call refresh() for one reading or step the world,
// which refreshes each frame.
TEST(LevelHud, DistanceAlongTheRouteIsThatOfItsNearestPoint) {
  const std::vector<glm::vec2> route{{0, 0}, {0, 100}, {50, 100}};
  struct Case {
    glm::vec2 at;
    float expected;
  };
  // The route is 100 long on its first leg and 50 on its second. {20, 104} is nearest to {20,
  // 100}, so it gives 100 + 20 = 120; {-3, 130} is nearest to the corner, 100. Points beyond
  // either end stay at that end: {80, 100} gives 150 and {0, -20} gives 0.
  for (const Case& c : {Case{{0, 0}, 0}, Case{{5, 40}, 40}, Case{{-3, 130}, 100}, Case{{20, 104}, 120},
                        Case{{80, 100}, 150}, Case{{0, -20}, 0}}) {
    SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.y);
    EXPECT_NEAR(level::distanceAlong(route, c.at), c.expected, 1e-3f);
  }
  // A route without points has no nearest point; the distance is then 0.
  EXPECT_EQ(level::distanceAlong({}, {1, 1}), 0.0f);
}

class LevelHudWorld : public ::testing::Test {
 protected:
  LevelWorld w;
  LevelHud* hud = nullptr;
  eng::GameObject* level = nullptr;

  void SetUp() override {
    w.step();  // the level starts: its root (level 1) is shown
    level = w.obj("Levels/Level1");
    ASSERT_TRUE(level->activeInHierarchy());
    hud = w.e.createObject("Hud")->addComponent<LevelHud>();
  }
  // Makes a zone under the shown level's "Zones", which is created on first use. Name and tag are
  // given separately because a passed checkpoint loses its tag but keeps its name.
  eng::GameObject* zone(const char* name, const char* tag, glm::vec3 at) {
    eng::GameObject* zones = level->findChild("Zones");
    if (!zones) zones = w.e.createObject("Zones", level);
    eng::GameObject* z = w.e.createObject(name, zones);
    z->setTag(tag);
    z->setPosition(at);
    return z;
  }
  // Gives the level a path whose waypoints W0, W1 and so on follow the order of points; that order
  // sets the direction in which distance grows.
  void route(const std::vector<glm::vec3>& points) {
    eng::GameObject* r = w.e.createObject("Route", level);
    auto* path = r->addComponent<EditorPath>();
    for (size_t i = 0; i < points.size(); ++i) {
      eng::GameObject* p = w.e.createObject("W" + std::to_string(i), r);
      p->setPosition(points[i]);
      path->path_objs.emplace_back(p);
    }
  }
};

TEST_F(LevelHudWorld, CountsCoinsCollectedAndCheckpointsPassedOfAll) {
  eng::GameObject* coin0 = zone("00_Coins", "Coins", {0, 0, 10});
  zone("01_Coins", "Coins", {0, 0, 20});
  eng::GameObject* gate = zone("02_checkPoint", "checkPoint", {0, 0, 30});
  zone("03_checkPoint", "checkPoint", {0, 0, 40});
  // Belongs to neither count, so both totals stay at 2.
  zone("04_Finish", "Finish", {0, 0, 50});
  hud->refresh();
  EXPECT_EQ(hud->readings().coins, 0);
  EXPECT_EQ(hud->readings().coinsTotal, 2);
  EXPECT_EQ(hud->readings().checkpoints, 0);
  EXPECT_EQ(hud->readings().checkpointsTotal, 2);
  coin0->setActive(false);  // collected: the zone is the coin
  gate->setTag("Untagged");  // passed: its tag is cleared
  hud->refresh();
  EXPECT_EQ(hud->readings().coins, 1);
  EXPECT_EQ(hud->readings().checkpoints, 1);
  // One entry for each checkpoint in zone order, so the first one is passed and the second still
  // ahead.
  EXPECT_EQ(hud->readings().checkpointPassed, (std::vector<bool>{true, false}));
}

TEST_F(LevelHudWorld, TheReadoutsDrawWhatTheHudRead) {
  // Untagged before any HUD reads the level, so the total of 2 can come only from the zone's name
  // and not from a tag seen earlier.
  zone("00_checkPoint", "Untagged", {0, 0, 30});  // passed
  zone("01_checkPoint", "checkPoint", {0, 0, 40});
  zone("02_Coins", "Coins", {0, 0, 50})->setActive(false);
  eng::GameObject* canvas = w.e.createObject("Canvas");
  eng::GameObject* root = w.e.createObject("Hud", canvas);
  root->addComponent<LevelHud>();
  auto place = [&](const char* name, float x) {
    eng::GameObject* o = w.e.createObject(name, root);
    auto* r = o->addComponent<platform::UiRect>();
    r->anchor = "top-left", r->x = x, r->width = 150, r->height = 56;
    return o;
  };
  place("Checkpoints", 0)->addComponent<HudCounter>()->reading = "checkpoints";
  place("Coins", 200)->addComponent<HudCounter>()->reading = "coins";
  place("Speed", 400)->addComponent<HudSpeedometer>();
  w.step();
  uitest::RecordingPainter p;
  platform::drawUiBoxes(p, platform::UiLayout::compute(w.e, 1280, 720), {});
  std::vector<std::string> texts;  // the level's own canvas draws first; the readouts come last
  for (const auto& t : p.texts) texts.push_back(t.text);
  // Protects the end() - 4 below, which would be undefined with fewer than four texts.
  ASSERT_GE(texts.size(), 4u);
  // Checkpoints show passed/total, coins only the number collected, and the speedometer draws two
  // texts, which makes four.
  EXPECT_EQ(std::vector<std::string>(texts.end() - 4, texts.end()), (std::vector<std::string>{"1/2", "1", "0", "km/h"}));
}

// A parking course has no checkpoints and no route: its HUD shows no "0/0" and no empty map.
TEST_F(LevelHudWorld, NoCheckpointsAndNoRouteDrawNoCounterAndNoMap) {
  zone("00_Coins", "Coins", {0, 0, 50});
  eng::GameObject* canvas = w.e.createObject("Canvas");
  eng::GameObject* root = w.e.createObject("Hud", canvas);
  root->addComponent<LevelHud>();
  // Captures root by reference, so after root is reassigned further down the same lambda places
  // objects under the second HUD.
  auto place = [&](const char* name, float x, float height = 56) {
    eng::GameObject* o = w.e.createObject(name, root);
    auto* r = o->addComponent<platform::UiRect>();
    r->anchor = "top-left", r->x = x, r->width = 150, r->height = height;
    return o;
  };
  place("Coins", 0)->addComponent<HudCounter>()->reading = "coins";
  w.step();
  // The baseline picture with the coin counter alone; equal numbers of shapes and texts later mean
  // that the two added readouts drew nothing.
  uitest::RecordingPainter alone;
  platform::drawUiBoxes(alone, platform::UiLayout::compute(w.e, 1280, 720), {});
  place("Checkpoints", 200)->addComponent<HudCounter>()->reading = "checkpoints";
  place("Minimap", 400, 150)->addComponent<HudMinimap>();
  w.step();
  uitest::RecordingPainter withBoth;
  platform::drawUiBoxes(withBoth, platform::UiLayout::compute(w.e, 1280, 720), {});
  EXPECT_EQ(withBoth.shapes, alone.shapes);
  EXPECT_EQ(withBoth.texts.size(), alone.texts.size());
  // A level with a checkpoint and a route, read by a HUD of its own: both draw.
  zone("01_checkPoint", "checkPoint", {0, 0, 30});
  route({{0, 0, 0}, {0, 0, 60}});
  // Takes the first HUD and its readouts out of the picture, so what is drawn next comes from the
  // second one.
  root->setActive(false);
  eng::GameObject* second = w.e.createObject("Hud2", canvas);
  second->addComponent<LevelHud>();
  root = second;
  place("Checkpoints", 200)->addComponent<HudCounter>()->reading = "checkpoints";
  place("Minimap", 400, 150)->addComponent<HudMinimap>();
  w.step();
  uitest::RecordingPainter shown;
  platform::drawUiBoxes(shown, platform::UiLayout::compute(w.e, 1280, 720), {});
  bool counted = false;
  for (const auto& t : shown.texts) counted = counted || t.text == "0/1";
  EXPECT_TRUE(counted);
  EXPECT_GT(shown.shapes, alone.shapes + 2);  // the map's panel, edge, route and marks
}

TEST_F(LevelHudWorld, FuelLastsToTheOutOfFuelZoneThenRunsDownToEmpty) {
  route({{0, 0, 0}, {0, 0, 200}});
  eng::GameObject* noFuel = zone("05_NoFuel", "NoFuel", {0, 0, 200});
  hud->refresh();
  EXPECT_FLOAT_EQ(hud->readings().fuel, 1.0f);
  ASSERT_TRUE(hud->readings().hasVehicle);
  eng::GameObject* vehicle = w.jeep(0);
  vehicle->setPosition({0, 0, 100});
  hud->refresh();
  const float halfWay = hud->readings().fuel;
  EXPECT_LT(halfWay, 0.7f);
  EXPECT_GT(halfWay, 0.4f);
  // At 20 along the route a gauge based on position alone would read fuller than at 100; the
  // reading has to keep its lowest value.
  vehicle->setPosition({0, 0, 20});  // driving back fills nothing
  hud->refresh();
  EXPECT_FLOAT_EQ(hud->readings().fuel, halfWay);
  noFuel->setTag("Untagged");  // the episode has started
  float last = hud->readings().fuel;
  // Each frame may lower the gauge or leave it. After 200 frames it must be exactly 0, not merely
  // near it or below it.
  for (int i = 0; i < 200; ++i) {
    w.step();  // update() refreshes each frame
    EXPECT_LE(hud->readings().fuel, last);
    last = hud->readings().fuel;
  }
  EXPECT_EQ(hud->readings().fuel, 0.0f);
}

TEST_F(LevelHudWorld, ALevelWithoutAnOutOfFuelZoneNeverRunsDry) {
  route({{0, 0, 0}, {0, 0, 200}});
  hud->refresh();
  // The route ends at 200, so its nearest point is the end and the trip counts as complete: the
  // gauge has used kTripUse and no more.
  w.jeep(0)->setPosition({0, 0, 300});  // past the end
  hud->refresh();
  EXPECT_NEAR(hud->readings().fuel, 1.0f - LevelHud::kTripUse, 1e-4f);
}

}  // namespace
