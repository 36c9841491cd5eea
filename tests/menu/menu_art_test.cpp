// The garage shows the vehicle on show by its own name and figures, with a padlock while it is
// for sale; the profile's flags are drawn as flags, each with its country's name below.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/object.h"
#include "menu/main_menu.h"
#include "platform/ui/ui_draw.h"
#include "platform/ui/ui_layout.h"
#include "support/game_scene_world.h"
#include "support/recording_painter.h"

namespace {

std::vector<std::string> drawnTexts(const eng::Engine& e) {
  uitest::RecordingPainter p;
  platform::drawUiBoxes(p, platform::UiLayout::compute(e, 1280, 720), {});
  std::vector<std::string> out;
  for (const auto& t : p.texts) out.push_back(t.text);
  return out;
}

bool has(const std::vector<std::string>& texts, const std::string& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

TEST(MenuArt, TheGarageDrawsTheVehicleOnShowByItsOwnNameAndFigures) {
  eng::setWarningsQuiet(true);
  scenetest::GameSceneWorld w;
  ASSERT_TRUE(w.load("MainMenu")) << w.error;
  MainMenu* menu = MainMenu::instance.get();
  ASSERT_NE(menu, nullptr);
  for (eng::GameObject* c : w.engine.find("Canvas")->children()) c->setActive(false);
  w.engine.find("Canvas/VehicleSelectionPanel")->setActive(true);
  struct Shown {
    const char* name;
    std::vector<const char*> figures;
  };
  const Shown shown[] = {{"Ridge Runner", {"900 N m", "45 km/h", "1200 kg"}},
                         {"Mud Hauler", {"1400 N m", "48 km/h", "1650 kg"}}};
  for (const Shown& s : shown) {
    SCOPED_TRACE(s.name);
    const eng::GameObject* vehicle = menu->Vehicles[static_cast<size_t>(menu->CarIndex)].get();
    const std::string own = vehicle->findChild("Name")->getComponent<platform::Text>()->text;
    EXPECT_EQ(own, s.name);
    const std::vector<std::string> texts = drawnTexts(w.engine);
    EXPECT_TRUE(has(texts, s.name));
    for (const char* f : s.figures) EXPECT_TRUE(has(texts, f)) << f;
    menu->NextBtn();
    w.engine.step(1.0 / 60);
  }
}

TEST(MenuArt, EachFlagIsDrawnWithItsCountrysName) {
  eng::setWarningsQuiet(true);
  scenetest::GameSceneWorld w;
  ASSERT_TRUE(w.load("MainMenu")) << w.error;
  ASSERT_TRUE(w.engine.find("Canvas/ProfilePanel")->activeInHierarchy());
  uitest::RecordingPainter p;
  const platform::UiLayout layout = platform::UiLayout::compute(w.engine, 1280, 720);
  platform::drawUiBoxes(p, layout, {});
  for (const char* country : {"Canada", "Brazil", "India", "Norway"}) {
    SCOPED_TRACE(country);
    const auto label = std::find_if(p.texts.begin(), p.texts.end(), [&](const auto& t) { return t.text == country; });
    ASSERT_NE(label, p.texts.end());
    // The flag's picture sits above its label, inside the same button, and is not one grey tile:
    // its cloth is painted in more than one rectangle or shape.
    const eng::GameObject* picture = nullptr;
    for (int i = 0; i < 4; ++i) {
      const eng::GameObject* flag = w.engine.find("Canvas/ProfilePanel/Flag" + std::to_string(i));
      if (flag->findChild("Label")->getComponent<platform::Text>()->text == country) picture = flag->findChild("Picture");
    }
    ASSERT_NE(picture, nullptr);
    const platform::UiBox* box = layout.find(picture->handle());
    ASSERT_NE(box, nullptr);
    EXPECT_LT(box->rect.y + box->rect.height, label->at.y + 1.0f);
    int inside = 0;
    for (const platform::ScreenRect& r : p.rects)
      if (r.x >= box->rect.x - 1 && r.x + r.width <= box->rect.x + box->rect.width + 1 && r.y >= box->rect.y - 1 &&
          r.y + r.height <= box->rect.y + box->rect.height + 6)  // its shadow falls a little below
        ++inside;
    EXPECT_GE(inside, 2);
  }
}

}  // namespace
