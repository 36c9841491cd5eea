// parking_grid.cpp - best times on the parking grid.
#include "menu/parking_grid.h"

#include <cstdio>
#include <string>

#include "engine/object.h"
#include "game/progress_keys.h"
#include "platform/services.h"
#include "platform/ui/ui_elements.h"

namespace menu {

// Fills the "Best" label of each parking button from the time stored under the button's position
// in the vector, so the vector order must match the challenge numbering. A null button, or one
// without the child or its Text, is skipped without shifting the later indexes.
void showParkingBests(const std::vector<eng::ObjRef>& buttons) {
  PrefStore& store = platform::prefs();
  for (size_t i = 0; i < buttons.size(); ++i) {
    eng::GameObject* b = buttons[i].get();
    eng::GameObject* label = b ? b->findChild("Best") : nullptr;
    platform::Text* text = label ? label->getComponent<platform::Text>() : nullptr;
    if (!text) continue;
    const float best = frame::readParkingBest(store, static_cast<int>(i));
    if (best <= 0.0f) {
      text->setText("No best time");
      continue;
    }
    char buf[32];
    std::snprintf(buf, sizeof buf, "Best %.1f s", best);
    text->setText(buf);
  }
}

}  // namespace menu
