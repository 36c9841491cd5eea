// ui_fade.cpp - the parts' ages and their opacity.
#include "platform/ui/ui_fade.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/engine.h"
#include "engine/object.h"

namespace platform {

namespace {

bool fadeRectsOverlap(const ScreenRect& a, const ScreenRect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

float fadeInOpacity(float age) {
  const float share = std::clamp(age / UiFade::kFadeSeconds, 0.0f, 1.0f);
  return UiFade::kFadeInFrom + (1.0f - UiFade::kFadeInFrom) * share;
}

}  // namespace

void UiFade::advance(const UiLayout& layout, float seconds) {
  if (!std::isfinite(seconds) || seconds < 0.0f) seconds = 0.0f;
  const std::vector<UiBox>& boxes = layout.boxes();
  std::map<PartKey, KeptPart> shown;
  opacity_.assign(boxes.size(), 1.0f);
  std::vector<int> part(boxes.size(), -1);  // the box of the part each box belongs to
  std::vector<size_t> roots;                // each part's own box
  for (size_t i = 0; i < boxes.size(); ++i) {
    const int parent = boxes[i].parent;
    if (parent < 0) continue;  // a Canvas root itself is no part
    // Parents come before their children; a child of a root starts a part.
    part[i] = boxes[static_cast<size_t>(parent)].parent < 0 ? static_cast<int>(i) : part[static_cast<size_t>(parent)];
    const eng::Handle ph = boxes[static_cast<size_t>(part[i])].object->handle();
    KeptPart& kept = shown[{ph.index, ph.stamp}];
    kept.boxes.push_back({boxes[i].object->handle(), boxes[i].rect});
    kept.scale = layout.scale(), kept.windowWidth = layout.windowWidth(), kept.windowHeight = layout.windowHeight();
    if (part[i] == static_cast<int>(i)) roots.push_back(i);
  }
  // Closing parts age; a part shown again stops closing; one that has just gone starts to,
  // from as far as it had faded in. Another engine's parts are no longer on screen at all.
  if (layout.engine() != engine_) closing_.clear();
  for (auto it = closing_.begin(); it != closing_.end();) {
    it->second.secondsLeft -= seconds;
    it = it->second.secondsLeft <= 0.0f || shown.count(it->first) ? closing_.erase(it) : std::next(it);
  }
  if (layout.engine() == engine_ && started_)
    for (auto& [key, kept] : shown_) {
      if (shown.count(key)) continue;
      const auto age = ages_.find(key);
      // It closes from the opacity it was last drawn at (none while it waited to open).
      kept.secondsLeft = age == ages_.end() || waiting_.count(key) ? 0.0f : fadeInOpacity(age->second) * kFadeSeconds;
      if (kept.secondsLeft > 0.0f) closing_[key] = std::move(kept);
    }
  // One panel at a time: a part that has not begun to fade in waits while one closing where it
  // stands still fades out, so a panel handing over to the next never shows through it.
  const eng::Engine* engine = layout.engine();
  const auto waitsForClosing = [this, engine](const ScreenRect& r) {
    for (const auto& [key, kept] : closing_)
      if (!kept.boxes.empty() && engine && engine->get(kept.boxes.front().object) &&
          fadeRectsOverlap(kept.boxes.front().rect, r))
        return true;
    return false;
  };
  std::map<PartKey, float> now;
  std::set<PartKey> waiting;
  for (size_t i : roots) {
    const eng::Handle ph = boxes[i].object->handle();
    const auto key = std::make_pair(ph.index, ph.stamp);
    const auto was = ages_.find(key);
    // What the first frame shows is the screen as it opens, not a panel opening on it.
    float age = !started_ ? kFadeSeconds : was == ages_.end() ? 0.0f : was->second + seconds;
    if (started_ && (was == ages_.end() || was->second <= 0.0f) && waitsForClosing(boxes[i].rect)) {
      age = 0.0f;
      waiting.insert(key);
    }
    now[key] = std::min(age, kFadeSeconds);
  }
  for (size_t i = 0; i < boxes.size(); ++i) {
    if (part[i] < 0) continue;
    const eng::Handle h = boxes[static_cast<size_t>(part[i])].object->handle();
    const PartKey key{h.index, h.stamp};
    opacity_[i] = waiting.count(key) ? 0.0f : fadeInOpacity(now[key]);
  }
  ages_ = std::move(now);
  waiting_ = std::move(waiting);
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
