// What a player meets on a 6-inch phone, checked on the game's own scenes: every control a
// finger can press is at least 48 dp (73 px at 1280 x 720) each way, and no live control lies
// under an advert the screen it belongs to shows (the pause and completion screens keep the
// rectangle their break leaves up) or under another live control.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/object.h"
#include "platform/ui/ad_placement.h"
#include "platform/ui/ui_elements.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/widget_table.h"
#include "support/game_scene_world.h"

namespace {

using platform::AdSlot;
using platform::ScreenRect;
using platform::UiLayout;

constexpr float kMinTouchPixels = 72.0f;  // 48 dp at 1.5 px a dp, less rounding

bool overlaps(const ScreenRect& a, const ScreenRect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

void showAllUnder(eng::GameObject& o) {
  o.setActive(true);
  for (eng::GameObject* c : o.children()) showAllUnder(*c);
}

TEST(SceneUiRules, EveryControlIsAtLeastATouchTargetBigAndEveryTextReadable) {
  eng::setWarningsQuiet(true);
  for (const char* scene : {"MainMenu", "GamePlay", "OverView", "Structure_01"}) {
    SCOPED_TRACE(scene);
    scenetest::GameSceneWorld w;
    ASSERT_TRUE(w.load(scene)) << w.error;
    eng::GameObject* canvas = w.engine.find("Canvas");
    if (!canvas) continue;
    showAllUnder(*canvas);
    const UiLayout layout = UiLayout::compute(w.engine, 1280, 720);
    int controls = 0;
    for (const platform::UiBox& box : layout.boxes()) {
      // Body text at least 16 dp (24 px at 1280 x 720).
      if (const auto* text = box.object->getComponent<platform::Text>()) {
        EXPECT_GE(text->fontSize, 24) << box.object->path();
      }
      if (!platform::gestureWidgetOf(*box.object).component) continue;
      ++controls;
      EXPECT_GE(box.rect.width, kMinTouchPixels) << box.object->path();
      EXPECT_GE(box.rect.height, kMinTouchPixels) << box.object->path();
    }
    if (std::string(scene) != "Structure_01") {
      EXPECT_GT(controls, 5);
    }
  }
}

struct AdScreen {
  const char* scene;
  std::vector<const char*> shown;  // paths made active, parents first
  std::vector<AdSlot> ads;
};

TEST(SceneUiRules, NoLiveControlLiesUnderAnAdvertOfItsScreen) {
  eng::setWarningsQuiet(true);
  const std::vector<AdSlot> banners{AdSlot::BannerTopLeft, AdSlot::BannerTopRight};
  const std::vector<AdSlot> all{AdSlot::BannerTopLeft, AdSlot::BannerTopRight, AdSlot::RectangleBottomLeft};
  const AdScreen screens[] = {
      {"GamePlay", {"Canvas/Controls"}, banners},
      {"GamePlay", {"Canvas/Controls", "Canvas/Controls/Wheel"}, banners},
      {"GamePlay", {"Canvas/EngineStartBtn"}, banners},
      {"GamePlay", {"Canvas/Controls", "Canvas/PausePanel"}, all},  // the pause break leaves its rectangle up
      {"GamePlay", {"Canvas/Controls", "Canvas/CompletePanel"}, all},
      {"MainMenu", {"Canvas/MenuPanel"}, banners},
      {"MainMenu", {"Canvas/VehicleSelectionPanel", "Canvas/VehicleSelectionPanel/BuyBtn"}, banners},
      {"MainMenu", {"Canvas/ModePanel"}, banners},
      {"MainMenu", {"Canvas/WeatherPanel"}, banners},
      {"MainMenu", {"Canvas/LevelSelectionPanel"}, banners},
      {"MainMenu", {"Canvas/SettingPanel"}, all},  // opening it shows the rectangle
      {"MainMenu", {"Canvas/ExitPanel"}, all},
      {"MainMenu", {"Canvas/ProfilePanel"}, banners},
      {"OverView", {"Canvas/LevelSelectionPanel"}, banners},
      {"OverView", {"Canvas/WeatherPanel"}, banners},
  };
  for (const AdScreen& s : screens) {
    SCOPED_TRACE(std::string(s.scene) + " with " + s.shown.back());
    scenetest::GameSceneWorld w;
    ASSERT_TRUE(w.load(s.scene)) << w.error;
    for (eng::GameObject* root : w.engine.roots())
      if (root->name() == "Canvas")
        for (eng::GameObject* c : root->children()) c->setActive(false);
    for (const char* path : s.shown) {
      eng::GameObject* o = w.engine.find(path);
      ASSERT_NE(o, nullptr) << path;
      o->setActive(true);
    }
    const UiLayout layout = UiLayout::compute(w.engine, 1280, 720);
    std::vector<const platform::UiBox*> live;
    for (const platform::UiBox& box : layout.boxes()) {
      // Live: a control a finger at its centre reaches (a scrim over it takes the touch).
      if (!platform::gestureWidgetOf(*box.object).component) continue;
      if (layout.handlerFor(layout.touchTarget(box.rect.centerX(), box.rect.centerY())) != &box) continue;
      for (AdSlot ad : s.ads)
        EXPECT_FALSE(overlaps(box.rect, platform::adSlotRect(ad, 1280, 720)))
            << box.object->path() << " lies under advert slot " << static_cast<int>(ad);
      live.push_back(&box);
    }
    for (size_t i = 0; i < live.size(); ++i)
      for (size_t j = i + 1; j < live.size(); ++j) {
        const bool nested = live[j]->object->parent() == live[i]->object || live[i]->object->parent() == live[j]->object;
        EXPECT_TRUE(nested || !overlaps(live[i]->rect, live[j]->rect))
            << live[i]->object->path() << " overlaps " << live[j]->object->path();
      }
  }
}

// In play the banners stay up: no live control and nothing of the HUD (its readouts, the level's
// name, the low-fuel notice) may lie under either, on the reference screen and on phones of
// other shapes, with either steering scheme shown.
TEST(SceneUiRules, InPlayNoBannerCoversAControlOrTheHud) {
  eng::setWarningsQuiet(true);
  struct Screen {
    float w, h;
  };
  const Screen screens[] = {{1280, 720}, {2400, 1080}, {1920, 1080}, {1024, 768}, {800, 480}};
  const std::vector<std::vector<const char*>> shown = {
      {"Canvas/Controls", "Canvas/LevelBadge", "Canvas/PauseBtn", "Canvas/LowFuel"},
      {"Canvas/Controls", "Canvas/Controls/Wheel", "Canvas/LevelBadge", "Canvas/PauseBtn"},
      {"Canvas/EngineStartBtn", "Canvas/LevelBadge", "Canvas/PauseBtn"},
  };
  for (const auto& paths : shown)
    for (const Screen& screen : screens) {
      SCOPED_TRACE(std::string(paths.front()) + " at " + std::to_string(static_cast<int>(screen.w)) + "x" +
                   std::to_string(static_cast<int>(screen.h)));
      scenetest::GameSceneWorld w;
      ASSERT_TRUE(w.load("GamePlay")) << w.error;
      for (eng::GameObject* c : w.engine.find("Canvas")->children()) c->setActive(false);
      for (const char* path : paths) {
        eng::GameObject* o = w.engine.find(path);
        ASSERT_NE(o, nullptr) << path;
        o->setActive(true);
      }
      const UiLayout layout = UiLayout::compute(w.engine, screen.w, screen.h);
      int checked = 0;
      for (const platform::UiBox& box : layout.boxes()) {
        const bool control = platform::gestureWidgetOf(*box.object).component != nullptr;
        bool readout = box.object->getComponent<platform::Text>() != nullptr;
        for (const auto& c : box.object->components())
          if (const platform::WidgetType* type = platform::widgetTypeOf(*c); type && type->draw) readout = true;
        if (!control && !readout) continue;
        ++checked;
        for (AdSlot ad : {AdSlot::BannerTopLeft, AdSlot::BannerTopRight})
          EXPECT_FALSE(overlaps(box.rect, platform::adSlotRect(ad, screen.w, screen.h)))
              << box.object->path() << " lies under banner " << static_cast<int>(ad);
      }
      EXPECT_GT(checked, 6) << "the controls and the HUD were laid out";
    }
}

// Phones come wider than 16:9 and tablets squarer: every backing drawn for the whole reference
// canvas (a panel's dimmer, a loading cover, the advert covers) fills the whole screen, one
// drawn along its whole width (the garage's bar) spans the screen's, and no button leaves it.
TEST(SceneUiRules, FullScreenBackingsFillEveryShapeOfScreenAndButtonsStayOnIt) {
  eng::setWarningsQuiet(true);
  struct Screen {
    int w, h;
  };
  const Screen screens[] = {{2532, 1170}, {2400, 1080}, {1280, 720}, {1024, 768}};
  for (const char* scene : {"MainMenu", "GamePlay", "OverView", "Structure_01"})
    for (const Screen& screen : screens) {
      SCOPED_TRACE(std::string(scene) + " at " + std::to_string(screen.w) + "x" + std::to_string(screen.h));
      scenetest::GameSceneWorld w;
      ASSERT_TRUE(w.load(scene)) << w.error;
      eng::GameObject* canvas = w.engine.find("Canvas");
      ASSERT_NE(canvas, nullptr);
      showAllUnder(*canvas);
      const UiLayout layout = UiLayout::compute(w.engine, screen.w, screen.h);
      const auto sw = static_cast<float>(screen.w), sh = static_cast<float>(screen.h);
      int backings = 0;
      for (const platform::UiBox& box : layout.boxes()) {
        // A backing laid on the whole canvas's width (a bar) or height, or both, reaches the
        // screen's edges that way. Canvas-wide elements stand on the Canvas itself or on another.
        const auto* r = box.object->getComponent<platform::UiRect>();
        const bool image = box.object->getComponent<platform::Image>() != nullptr;
        const bool across = r && image && r->x == 0.0f && r->width >= UiLayout::kReferenceWidth;
        const bool down = r && image && r->y == 0.0f && r->height >= UiLayout::kReferenceHeight;
        if (across && down) ++backings;
        if (across) {
          EXPECT_LE(box.rect.x, 0.0f) << box.object->path();
          EXPECT_GE(box.rect.x + box.rect.width, sw) << box.object->path();
        }
        if (down) {
          EXPECT_LE(box.rect.y, 0.0f) << box.object->path();
          EXPECT_GE(box.rect.y + box.rect.height, sh) << box.object->path();
        }
        if (!platform::gestureWidgetOf(*box.object).component) continue;
        EXPECT_GE(box.rect.x, 0.0f) << box.object->path();
        EXPECT_GE(box.rect.y, 0.0f) << box.object->path();
        EXPECT_LE(box.rect.x + box.rect.width, sw + 0.5f) << box.object->path();
        EXPECT_LE(box.rect.y + box.rect.height, sh + 0.5f) << box.object->path();
      }
      if (std::string(scene) != "Structure_01") {
        EXPECT_GT(backings, 0) << "the scene's full-screen panels were laid out";
      }
    }
}

// The pause and completion screens dim the level under them: every readout of the play screen
// (the HUD, the parking clock and hint) is drawn before them, so none shows through their cards.
TEST(SceneUiRules, ThePauseAndCompletionScreensAreDrawnOverThePlayScreensReadouts) {
  eng::setWarningsQuiet(true);
  scenetest::GameSceneWorld w;
  ASSERT_TRUE(w.load("GamePlay")) << w.error;
  for (eng::GameObject* c : w.engine.find("Canvas")->children()) c->setActive(true);
  const UiLayout layout = UiLayout::compute(w.engine, 1280, 720);
  auto indexOf = [&](const char* path) {
    const eng::GameObject* o = w.engine.find(path);
    const auto& boxes = layout.boxes();
    for (size_t i = 0; i < boxes.size(); ++i)
      if (boxes[i].object == o) return static_cast<int>(i);
    return -1;
  };
  for (const char* screen : {"Canvas/PausePanel", "Canvas/CompletePanel"})
    for (const char* readout : {"Canvas/Controls", "Canvas/ParkingHud", "Canvas/LevelBadge", "Canvas/LowFuel"}) {
      SCOPED_TRACE(std::string(readout) + " under " + screen);
      ASSERT_GE(indexOf(screen), 0);
      ASSERT_GE(indexOf(readout), 0);
      EXPECT_LT(indexOf(readout), indexOf(screen));
    }
}

TEST(SceneUiRules, AdvertsHaveANetworksSizesAndCorners) {
  struct Case {
    AdSlot slot;
    float w, h;
    ScreenRect expected;
  };
  const Case cases[] = {
      {AdSlot::BannerTopLeft, 1280, 720, {0, 0, 480, 75}},
      {AdSlot::BannerTopRight, 1280, 720, {800, 0, 480, 75}},
      {AdSlot::RectangleBottomLeft, 1280, 720, {0, 345, 450, 375}},
      {AdSlot::BannerTopRight, 2560, 1440, {1600, 0, 960, 150}},
      {AdSlot::RectangleBottomLeft, 1920, 720, {0, 345, 450, 375}},  // wider: same height, corner kept
  };
  for (const Case& c : cases) {
    const ScreenRect r = platform::adSlotRect(c.slot, c.w, c.h);
    EXPECT_FLOAT_EQ(r.x, c.expected.x);
    EXPECT_FLOAT_EQ(r.y, c.expected.y);
    EXPECT_FLOAT_EQ(r.width, c.expected.width);
    EXPECT_FLOAT_EQ(r.height, c.expected.height);
  }
}

// A failed parking challenge ends on its panel with the HUD still up: the panel stands below
// the HUD's lines (the rules, the final clock, the reason's hint), on every shape of screen.
TEST(SceneUiRules, TheParkingFailPanelLeavesTheParkingHudReadable) {
  eng::setWarningsQuiet(true);
  struct Screen {
    int w, h;
  };
  for (const Screen screen : {Screen{1280, 720}, Screen{844, 390}, Screen{2532, 1170}, Screen{1024, 768}}) {
    SCOPED_TRACE(std::to_string(screen.w) + "x" + std::to_string(screen.h));
    scenetest::GameSceneWorld w;
    ASSERT_TRUE(w.load("GamePlay")) << w.error;
    for (eng::GameObject* c : w.engine.find("Canvas")->children()) c->setActive(false);
    eng::GameObject* hud = w.engine.find("Canvas/ParkingHud");
    eng::GameObject* fail = w.engine.find("Canvas/ParkingFailPanel");
    ASSERT_TRUE(hud && fail);
    hud->setActive(true);
    fail->setActive(true);
    const UiLayout layout = UiLayout::compute(w.engine, static_cast<float>(screen.w), static_cast<float>(screen.h));
    const platform::UiBox* hudBox = nullptr;
    const platform::UiBox* failBox = nullptr;
    for (const platform::UiBox& box : layout.boxes()) {
      if (box.object == hud) hudBox = &box;
      if (box.object == fail) failBox = &box;
    }
    ASSERT_TRUE(hudBox && failBox);
    EXPECT_FALSE(overlaps(hudBox->rect, failBox->rect)) << "the fail panel covers the HUD's lines";
  }
}
// The garage's price reads as the buy button's: the coin, then the number, just under the button
// and within its width, clear of every other control and line of the bar, on a phone wider than
// 16:9, the reference screen and a squarer tablet.
TEST(SceneUiRules, TheGaragePriceStandsUnderTheBuyButtonWithItsCoin) {
  eng::setWarningsQuiet(true);
  struct Screen {
    int w, h;
  };
  for (const Screen screen : {Screen{844, 390}, Screen{2532, 1170}, Screen{1280, 720}, Screen{1024, 768}}) {
    SCOPED_TRACE(std::to_string(screen.w) + "x" + std::to_string(screen.h));
    scenetest::GameSceneWorld w;
    ASSERT_TRUE(w.load("MainMenu")) << w.error;
    for (eng::GameObject* c : w.engine.find("Canvas")->children()) c->setActive(false);
    for (const char* path : {"Canvas/VehicleSelectionPanel", "Canvas/VehicleSelectionPanel/BuyBtn",
                             "Canvas/VehicleSelectionPanel/PriceCoin"}) {
      eng::GameObject* o = w.engine.find(path);
      ASSERT_NE(o, nullptr) << path;
      o->setActive(true);
    }
    eng::GameObject* select = w.engine.find("Canvas/VehicleSelectionPanel/SelectBtn");
    ASSERT_NE(select, nullptr);
    select->setActive(false);  // the controller shows Buy or Select, never both
    const UiLayout layout =
        UiLayout::compute(w.engine, static_cast<float>(screen.w), static_cast<float>(screen.h));
    auto boxOf = [&](const char* path) -> const platform::UiBox* {
      const eng::GameObject* o = w.engine.find(path);
      return o ? layout.find(o->handle()) : nullptr;
    };
    const platform::UiBox* buy = boxOf("Canvas/VehicleSelectionPanel/BuyBtn");
    const platform::UiBox* price = boxOf("Canvas/VehicleSelectionPanel/PriceText");
    const platform::UiBox* coin = boxOf("Canvas/VehicleSelectionPanel/PriceCoin");
    ASSERT_TRUE(buy && price && coin);
    for (const platform::UiBox* part : {price, coin}) {
      EXPECT_GE(part->rect.y, buy->rect.y + buy->rect.height - 0.5f) << part->object->path() << " is under Buy";
      EXPECT_LE(part->rect.y, buy->rect.y + buy->rect.height + 12.0f * layout.scale()) << part->object->path();
      EXPECT_GE(part->rect.x, buy->rect.x - 0.5f) << part->object->path();
      EXPECT_LE(part->rect.x + part->rect.width, buy->rect.x + buy->rect.width + 0.5f) << part->object->path();
      EXPECT_LE(part->rect.y + part->rect.height, static_cast<float>(screen.h)) << part->object->path();
    }
    EXPECT_LT(coin->rect.centerX(), price->rect.centerX()) << "the coin comes before the number";
    EXPECT_GT(coin->rect.y + coin->rect.height, price->rect.centerY()) << "on the number's line";
    EXPECT_LT(coin->rect.y, price->rect.centerY()) << "on the number's line";
    // Nothing else of the bar (its buttons and their labels, the card, the figures) meets them.
    const eng::GameObject* bar = w.engine.find("Canvas/VehicleSelectionPanel");
    for (const platform::UiBox& box : layout.boxes()) {
      if (&box == price || &box == coin || box.object == bar || box.parent < 0) continue;
      const bool control = platform::gestureWidgetOf(*box.object).component != nullptr;
      const bool drawn = box.object->getComponent<platform::Text>() != nullptr ||
                         box.object->getComponent<platform::UiRect>() != nullptr;
      if (!control && !drawn) continue;
      EXPECT_FALSE(overlaps(box.rect, price->rect)) << box.object->path() << " meets the price";
      EXPECT_FALSE(overlaps(box.rect, coin->rect)) << box.object->path() << " meets the coin";
    }
  }
}

// Over the world, whatever its weather (pale wet ground in rain, the dark at night), every line
// of text of a level or the overview stands on a backing of its own or of a box it is in: a
// panel, a pill, a button, a cover; none is bare white on the scene.
TEST(SceneUiRules, EveryTextOverTheWorldStandsOnABacking) {
  eng::setWarningsQuiet(true);
  constexpr float kBackingAlpha = 0.4f;  // the parking HUD's light backing is the faintest
  for (const char* scene : {"GamePlay", "OverView"}) {
    SCOPED_TRACE(scene);
    scenetest::GameSceneWorld w;
    ASSERT_TRUE(w.load(scene)) << w.error;
    eng::GameObject* canvas = w.engine.find("Canvas");
    ASSERT_NE(canvas, nullptr);
    showAllUnder(*canvas);
    const UiLayout layout = UiLayout::compute(w.engine, 844, 390);
    int texts = 0;
    for (const platform::UiBox& box : layout.boxes()) {
      if (!box.object->getComponent<platform::Text>()) continue;
      ++texts;
      bool backed = false;
      for (int i = static_cast<int>(&box - layout.boxes().data()); i >= 0 && !backed;
           i = layout.boxes()[static_cast<size_t>(i)].parent) {
        const platform::UiBox& b = layout.boxes()[static_cast<size_t>(i)];
        if (b.parent < 0) break;  // the Canvas itself is no backing
        const auto* image = b.object->getComponent<platform::Image>();
        backed = image && image->color.a >= kBackingAlpha;
      }
      EXPECT_TRUE(backed) << box.object->path() << " is drawn bare over the world";
    }
    EXPECT_GT(texts, 0);
  }
}

// A level button's "open" or "locked" stands over its world's picture (grass, sand, snow): the
// word is light, so it reads over any of them on the picture's shaded foot.
TEST(SceneUiRules, ALevelButtonsStateIsWrittenLightOverItsPicture) {
  eng::setWarningsQuiet(true);
  for (const char* scene : {"MainMenu", "OverView"}) {
    SCOPED_TRACE(scene);
    scenetest::GameSceneWorld w;
    ASSERT_TRUE(w.load(scene)) << w.error;
    int captions = 0;
    w.engine.forEachObject([&](eng::GameObject& o) {
      const eng::GameObject* button = o.parent();
      if ((o.name() != "Open" && o.name() != "Lock") || !button || !button->getComponent<platform::Button>()) return;
      const auto* text = o.getComponent<platform::Text>();
      if (!text) return;
      ++captions;
      for (const float channel : {text->color.r, text->color.g, text->color.b})
        EXPECT_GE(channel, 0.68f) << o.path() << " says \"" << text->text << "\" in a dark or saturated colour";
    });
    EXPECT_GE(captions, 10) << "each level button's two state words";
  }
}

// A notice ("No internet connection", "Not enough coins"...) opens over the buttons of the screen
// below it: its backing hides them, or their labels read through its words.
TEST(SceneUiRules, ANoticeHidesTheButtonsUnderIt) {
  eng::setWarningsQuiet(true);
  const char* notices[] = {"internetpanel", "AdNotAvailblePanel", "sucessfullyPurchase", "NoCashPanel",
                           "IntroOverPanel"};
  int seen = 0;
  for (const char* scene : {"MainMenu", "OverView", "GamePlay"}) {
    SCOPED_TRACE(scene);
    scenetest::GameSceneWorld w;
    ASSERT_TRUE(w.load(scene)) << w.error;
    for (const char* name : notices) {
      const eng::GameObject* notice = w.engine.find(std::string("Canvas/") + name);
      if (!notice) continue;
      ++seen;
      const auto* image = notice->getComponent<platform::Image>();
      ASSERT_NE(image, nullptr) << name;
      EXPECT_GE(image->color.a, 0.95f) << name << " lets the buttons under it show through";
    }
  }
  EXPECT_GE(seen, 8) << "every scene's notices were found";
}

}  // namespace
