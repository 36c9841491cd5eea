// menu_world.h - a small "MainMenu" scene built in code: every panel, the garage with three
// vehicles, five off-road and three parking level buttons, sliders, texts and audio sources.
#pragma once
#include <string>
#include <vector>

#include "menu/main_menu.h"
#include "platform/anim/animation.h"
#include "platform/audio/audio_source.h"
#include "platform/ui/ui_elements.h"
#include "support/service_fixture.h"

namespace fixture {

struct MenuWorld : ServiceWorld {
  MainMenu* menu = nullptr;
  eng::GameObject* canvas = nullptr;
  eng::GameObject* controller = nullptr;

  // Builds the scene (as a load would) and runs the first start-up step; `frames(1)` runs the
  // second. Prices: 0, 300, 700.
  void build() {
    engine.beginBuild();
    controller = make("Controller");
    menu = controller->addComponent<MainMenu>();
    MainMenu& m = *menu;
    canvas = make("Canvas");
    m.menuPanel = panel("menuPanel", false);
    m.ModePanel = panel("ModePanel", false);
    m.LevelSelectionPanel = panel("LevelSelectionPanel", false);
    m.VehicleSelectionPanel = panel("VehicleSelectionPanel", false);
    animator(m.VehicleSelectionPanel.get(), {"Idle", "VehicleAnimation2"});
    m.ExitPanel = panel("ExitPanel", false);
    m.SettingPanel = panel("SettingPanel", false);
    m.LoadingPanel = panel("LoadingPanel", false);
    m.AdLoadingPanel = panel("AdLoadingPanel", false);
    m.ProfilePanel = panel("ProfilePanel", false);
    m.internetpanel = panel("internetpanel", false);
    m.AdNotAvailblePanel = panel("AdNotAvailblePanel", false);
    m.environment = make("Environment", nullptr, false);
    m.sucessfullyPurchase = panel("sucessfullyPurchase", false);
    m.NoCashPanel = panel("NoCashPanel", false);
    m.skipBtn = panel("skipBtn", false);
    m.mode1 = make("mode1", m.LevelSelectionPanel.get(), true);
    m.mode2 = make("mode2", m.LevelSelectionPanel.get(), false);
    for (int i = 0; i < 5; ++i) m.button.push_back(levelButton(m.mode1.get(), i));
    for (int i = 0; i < 3; ++i) m.Button2.push_back(levelButton(m.mode2.get(), i));
    m.Coinsimg = panel("Coinsimg", false);
    m.CoinText = make("CoinText", m.Coinsimg.get())->addComponent<platform::Text>();
    m.Specs = make("Specs", m.VehicleSelectionPanel.get());
    animator(m.Specs.get(), {"Idle", "Specs2", "Specs4"});
    m.jeepPosition = make("JeepPosition");
    m.jeepPosition->setPosition({0, 0, 5});
    m.MainCam = make("MainCam");
    m.PrivacyPanel = panel("PrivacyPanel", false);
    m.weatherpanel = panel("weatherpanel", false);
    m.startCutScene = make("StartCutScene", nullptr, false);
    eng::GameObject* garage = make("Garage");
    for (int i = 0; i < 3; ++i) {
      eng::GameObject* v = make("Jeep" + std::to_string(i), garage, false);
      v->setPosition({10.0f * static_cast<float>(i + 1), 0, 0});
      animator(v, {"Idle", "JeepDep"});
      m.Vehicles.push_back(v);
    }
    for (int i = 0; i < 3; ++i) {
      eng::GameObject* f = make("Flag" + std::to_string(i), m.ProfilePanel.get());
      make("Mark", f, false);
      m.Flags.push_back(f);
    }
    eng::GameObject* vsp = m.VehicleSelectionPanel.get();
    m.SelectBtn = bindButton(make("SelectBtn", vsp), menu, "MainMenu", "SelectedBtn");
    m.BuyBtn = bindButton(make("BuyBtn", vsp), menu, "MainMenu", "Buy");
    m.next = bindButton(make("NextBtn", vsp), menu, "MainMenu", "NextBtn");
    m.previous = bindButton(make("PreviousBtn", vsp), menu, "MainMenu", "PreviousBtn");
    m.Prices = {0, 300, 700};
    m.PriceText = make("PriceText", vsp)->addComponent<platform::Text>();
    m.PriceCoin = make("PriceCoin", vsp, false);
    m.AgeText = make("AgeText", m.ProfilePanel.get())->addComponent<platform::Text>();
    m.AgeSlider = slider("AgeSlider", m.ProfilePanel.get(), 5, 100, 18);
    m.musicSlider = slider("MusicSlider", m.SettingPanel.get(), 0, 1, 0.5f);
    m.sfxSlider = slider("SfxSlider", m.SettingPanel.get(), 0, 1, 0.5f);
    m.music = make("Music")->addComponent<platform::AudioSource>();
    m.clicksound = make("ClickSound")->addComponent<platform::AudioSource>();
    engine.endBuild();
  }

  // Builds and runs both start-up steps.
  void load() {
    build();
    frames(1);
  }

  eng::GameObject* panel(const std::string& name, bool active) { return make(name, canvas, active); }

  static platform::Animator* animator(eng::GameObject* o, std::vector<std::string> states) {
    auto* a = o->addComponent<platform::Animator>();
    a->states = std::move(states);
    a->state = a->states.front();
    return a;
  }

  platform::Slider* slider(const std::string& name, eng::GameObject* parent, float lo, float hi, float value) {
    auto* s = make(name, parent)->addComponent<platform::Slider>();
    s->minValue = lo;
    s->maxValue = hi;
    s->value = value;
    return s;
  }

  // A locked level button: image without touches, lock shown, open hidden, marker shown.
  eng::GameObject* levelButton(eng::GameObject* grid, int level) {
    eng::GameObject* b = make("Level" + std::to_string(level), grid);
    b->addComponent<platform::Image>()->raycastTarget = false;
    bindButton(b, menu, "MainMenu", "SelectLevel", level);
    make("Lock", b, true);
    make("Open", b, false);
    make("Marker", b, true);
    return b;
  }

  static bool open(const eng::ObjRef& levelButton) {
    return levelButton->getComponent<platform::Image>()->raycastTarget && !levelButton.child(0)->activeSelf() &&
           levelButton.child(1)->activeSelf();
  }
  std::string animState(const eng::ObjRef& o) const { return o->getComponent<platform::Animator>()->state; }
  bool active(const eng::ObjRef& o) const { return o.activeInHierarchy(); }
  std::string coinText() const { return menu->CoinText->text; }
  std::string priceText() const { return menu->PriceText->text; }
  bool priceCoinShown() const { return menu->PriceCoin->activeSelf(); }
};

}  // namespace fixture
