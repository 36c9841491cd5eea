// level_buttons.cpp - opening level buttons from the progress store.
#include "game/level_buttons.h"

#include "engine/log.h"
#include "game/progress_keys.h"
#include "platform/services.h"
#include "platform/ui/ui_elements.h"

namespace menu {

void unlockLevelButtons(const std::vector<eng::ObjRef>& buttons, const std::string& key, const std::string& owner) {
  if (buttons.empty()) {
    eng::warn(owner + ": no level buttons to open for \"" + key + "\"");
    return;
  }
  // The grid must hold a button for every value the key can take; a value past the end (a
  // tampered or foreign store) opens the whole grid instead of reaching past it.
  const int highest = frame::readIndexClamped(platform::prefs(), key, static_cast<int>(buttons.size()));
  // A locked card shows its lock alone: the green marker belongs to the open ones.
  for (size_t i = static_cast<size_t>(highest) + 1; i < buttons.size(); ++i)
    if (buttons[i]) buttons[i].child(2).setActive(false);
  for (int i = 0; i <= highest; ++i) {
    const eng::ObjRef& b = buttons[static_cast<size_t>(i)];
    if (!b) {
      eng::warn(owner + ": level button " + std::to_string(i) + " is not set");
      continue;
    }
    if (auto* image = b->getComponent<platform::Image>())
      image->setRaycastTarget(true);
    else
      eng::warn(owner + ": level button " + b.describe() + " has no Image to take touches");
    b.child(0).setActive(false);
    b.child(1).setActive(true);
    b.child(2).setActive(true);
  }
}

void hideLevelMarkers(const std::vector<eng::ObjRef>& buttons) {
  for (const eng::ObjRef& b : buttons) b.child(2).setActive(false);
}

void chooseLevel(const std::vector<eng::ObjRef>& buttons, int level, const eng::ObjRef& cover) {
  platform::prefs().SetInt(frame::kSelectedLevel, level);
  hideLevelMarkers(buttons);
  cover.setActive(true);
}

}  // namespace menu
