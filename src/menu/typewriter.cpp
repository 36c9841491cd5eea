// typewriter.cpp - the typewriter text effect.
#include "menu/typewriter.h"

#include <cmath>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/registry.h"
#include "menu/utf16_text.h"
#include "platform/ui/ui_elements.h"

namespace {

// Clock readings summed frame by frame drift by a few ulps: a unit due at exactly k x delay
// shows on that frame.
constexpr double kTypingSlack = 1e-7;

}  // namespace

void typeforMenu::onEnable() {
  start(ShowText(LevelStatement));
  if (auto* s = TypingSound.get()) s->Play();
}

eng::Task typeforMenu::ShowText(std::string CurrentStatement) {
  const std::u16string units = menu::utf8ToUtf16(CurrentStatement);
  auto* display = object().getComponent<platform::Text>();
  if (!display) eng::warn("typeforMenu: " + object().path() + " has no Text to type into");
  // Laid out whole from the first letter: centred lines would slide sideways as they grew.
  if (display) display->finalText = menu::utf16ToUtf8(units);
  const eng::Engine& engine = object().engine();
  const double began = engine.realtime();
  const double step = delay > 0.0f ? static_cast<double>(delay) : 0.0;  // NaN too: all at once
  size_t shown = 0;
  // The sound starts after the first step (onEnable), so it is stopped a frame later at the soonest.
  for (bool first = true;; first = false) {
    const double elapsed = engine.realtime() - began + kTypingSlack;
    const double due = step > 0.0 ? std::floor(elapsed / step) : static_cast<double>(units.size() + 1);
    const size_t count = due >= static_cast<double>(units.size()) ? units.size() : static_cast<size_t>(due);
    if (first || count != shown) {
      shown = count;
      currentText = menu::utf16ToUtf8(units.substr(0, shown));
      if (display) display->setText(currentText);
    }
    if (!first && due >= static_cast<double>(units.size() + 1)) {
      if (auto* s = TypingSound.get()) s->Stop();
      co_return;
    }
    co_await eng::nextFrame();
  }
}

OFFROAD_COMPONENT(typeforMenu) {
  t.field("delay", &typeforMenu::delay);
  t.field("LevelStatement", &typeforMenu::LevelStatement);
  t.field("TypingSound", &typeforMenu::TypingSound);
}
