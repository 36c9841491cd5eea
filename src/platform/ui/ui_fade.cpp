// ui_fade.cpp - the parts' ages and their opacity.
#include "platform/ui/ui_fade.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/object.h"

namespace platform {

namespace {

float fadeInOpacity(float age) {
  const float share = std::clamp(age / UiFade::kFadeSeconds, 0.0f, 1.0f);
  return UiFade::kFadeInFrom + (1.0f - UiFade::kFadeInFrom) * share;
}

}  // namespace

void UiFade::advance(const UiLayout& layout, float seconds) {
  if (!std::isfinite(seconds) || seconds < 0.0f) seconds = 0.0f;
  const std::vector<UiBox>& boxes = layout.boxes();
  std::map<PartKey, float> now;
  std::map<PartKey, KeptPart> shown;
  opacity_.assign(boxes.size(), 1.0f);
  std::vector<int> part(boxes.size(), -1);  // the box of the part each box belongs to
  for (size_t i = 0; i < boxes.size(); ++i) {
    const int parent = boxes[i].parent;
    if (parent < 0) continue;  // a Canvas root itself is no part
    // Parents come before their children; a child of a root starts a part.
    part[i] = boxes[static_cast<size_t>(parent)].parent < 0 ? static_cast<int>(i) : part[static_cast<size_t>(parent)];
    const eng::Handle ph = boxes[static_cast<size_t>(part[i])].object->handle();
    KeptPart& kept = shown[{ph.index, ph.stamp}];
    kept.boxes.push_back({boxes[i].object->handle(), boxes[i].rect});
    kept.scale = layout.scale(), kept.windowWidth = layout.windowWidth(), kept.windowHeight = layout.windowHeight();
    if (part[i] != static_cast<int>(i)) continue;
    const auto key = std::make_pair(ph.index, ph.stamp);
    const auto was = ages_.find(key);
    // What the first frame shows is the screen as it opens, not a panel opening on it.
    const float age = !started_ ? kFadeSeconds : was == ages_.end() ? 0.0f : was->second + seconds;
    now[key] = std::min(age, kFadeSeconds);
  }
  for (size_t i = 0; i < boxes.size(); ++i) {
    if (part[i] < 0) continue;
    const eng::Handle h = boxes[static_cast<size_t>(part[i])].object->handle();
    opacity_[i] = fadeInOpacity(now[{h.index, h.stamp}]);
  }
  // Closing parts age; a part shown again stops closing; one that has just gone starts to,
  // from as far as it had faded in. Another engine's parts are no longer on screen at all.
  if (layout.engine() != engine_) closing_.clear();
  for (auto it = closing_.begin(); it != closing_.end();) {
    it->second.secondsLeft -= seconds;
    it = it->second.secondsLeft <= 0.0f || now.count(it->first) ? closing_.erase(it) : std::next(it);
  }
  if (layout.engine() == engine_ && started_)
    for (auto& [key, kept] : shown_) {
      if (now.count(key)) continue;
      const auto age = ages_.find(key);
      // It closes from the opacity it was last drawn at.
      kept.secondsLeft = age == ages_.end() ? 0.0f : fadeInOpacity(age->second) * kFadeSeconds;
      if (kept.secondsLeft > 0.0f) closing_[key] = std::move(kept);
    }
  ages_ = std::move(now);
  shown_ = std::move(shown);
  engine_ = layout.engine();
  started_ = true;
}

std::vector<UiFade::Closing> UiFade::closingParts(const UiLayout& now) const {
  std::vector<Closing> out;
  const eng::Engine* engine = now.engine();
  if (!engine || engine != engine_) return out;
  for (const auto& [key, kept] : closing_) {
    std::vector<UiBox> boxes;
    for (const KeptBox& k : kept.boxes) {
      eng::GameObject* o = engine->get(k.object);
      if (!o || now.find(k.object)) continue;  // gone, or drawn where it shows now
      boxes.push_back(UiBox{o, k.rect, -1, false});
    }
    if (boxes.empty()) continue;
    out.push_back({UiLayout::fromBoxes(std::move(boxes), kept.scale, kept.windowWidth, kept.windowHeight),
                   std::clamp(kept.secondsLeft / kFadeSeconds, 0.0f, 1.0f)});
  }
  return out;
}

float UiFade::opacityOf(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= opacity_.size()) return 1.0f;
  return opacity_[static_cast<size_t>(index)];
}

}  // namespace platform
