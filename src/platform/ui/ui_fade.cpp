// ui_fade.cpp - the parts' ages and their opacity.
#include "platform/ui/ui_fade.h"

#include <algorithm>
#include <cmath>

#include "engine/object.h"

namespace platform {

void UiFade::advance(const UiLayout& layout, float seconds) {
  if (!std::isfinite(seconds) || seconds < 0.0f) seconds = 0.0f;
  const std::vector<UiBox>& boxes = layout.boxes();
  std::map<std::pair<uint32_t, uint32_t>, float> now;
  opacity_.assign(boxes.size(), 1.0f);
  std::vector<int> part(boxes.size(), -1);  // the box of the part each box belongs to
  for (size_t i = 0; i < boxes.size(); ++i) {
    const int parent = boxes[i].parent;
    if (parent < 0) continue;  // a Canvas root itself is no part
    // Parents come before their children; a child of a root starts a part.
    part[i] = boxes[static_cast<size_t>(parent)].parent < 0 ? static_cast<int>(i) : part[static_cast<size_t>(parent)];
    if (part[i] != static_cast<int>(i)) continue;
    const eng::Handle h = boxes[i].object->handle();
    const auto key = std::make_pair(h.index, h.stamp);
    const auto was = ages_.find(key);
    // What the first frame shows is the screen as it opens, not a panel opening on it.
    const float age = !started_ ? kFadeSeconds : was == ages_.end() ? 0.0f : was->second + seconds;
    now[key] = std::min(age, kFadeSeconds);
  }
  for (size_t i = 0; i < boxes.size(); ++i) {
    if (part[i] < 0) continue;
    const eng::Handle h = boxes[static_cast<size_t>(part[i])].object->handle();
    opacity_[i] = std::clamp(now[{h.index, h.stamp}] / kFadeSeconds, 0.0f, 1.0f);
  }
  ages_ = std::move(now);
  started_ = true;
}

float UiFade::opacityOf(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= opacity_.size()) return 1.0f;
  return opacity_[static_cast<size_t>(index)];
}

}  // namespace platform
