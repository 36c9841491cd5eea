// typewriter.cpp - the typewriter text effect.
#include "menu/typewriter.h"

#include "engine/log.h"
#include "engine/object.h"
#include "engine/registry.h"
#include "menu/utf16_text.h"
#include "platform/ui/ui_elements.h"

void typeforMenu::onEnable() {
  start(ShowText(LevelStatement));
  if (auto* s = TypingSound.get()) s->Play();
}

eng::Task typeforMenu::ShowText(std::string CurrentStatement) {
  const std::u16string units = menu::utf8ToUtf16(CurrentStatement);
  auto* display = object().getComponent<platform::Text>();
  if (!display) eng::warn("typeforMenu: " + object().path() + " has no Text to type into");
  for (size_t i = 0;; ++i) {
    if (i > units.size()) {
      if (auto* s = TypingSound.get()) s->Stop();
      co_return;
    }
    currentText = menu::utf16ToUtf8(units.substr(0, i));
    if (display) display->setText(currentText);
    co_await eng::waitRealtime(delay);
  }
}

OFFROAD_COMPONENT(typeforMenu) {
  t.field("delay", &typeforMenu::delay);
  t.field("LevelStatement", &typeforMenu::LevelStatement);
  t.field("TypingSound", &typeforMenu::TypingSound);
}
