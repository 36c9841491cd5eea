// pointer_reach.cpp - the window's pointer rules, asked for one element at a time.
#include "script/pointer_reach.h"

#include "engine/engine.h"
#include "engine/object.h"
#include "platform/ads/test_ad_network.h"
#include "platform/render/renderer.h"
#include "platform/services.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/ui_rect.h"

namespace runner {

std::string pointerBlockedReason() {
  auto* ads = dynamic_cast<platform::TestAdNetwork*>(platform::services().ads);
  if (ads && ads->rewardedPlaying()) return "a rewarded video is playing; it takes the whole screen and the pointer";
  return "";
}

bool isUiElement(const eng::GameObject& object) {
  const eng::GameObject* o = &object;
  while (o->parent()) o = o->parent();
  return o->name() == "Canvas";
}

namespace {

bool placed(const platform::UiBox& box) { return box.object->getComponent<platform::UiRect>() != nullptr; }

bool isWithin(const platform::UiLayout& layout, const platform::UiBox* box, const platform::UiBox* ancestor) {
  for (; box; box = box->parent >= 0 ? &layout.boxes()[static_cast<size_t>(box->parent)] : nullptr)
    if (box == ancestor) return true;
  return false;
}

}  // namespace

std::string uiCoverReason(const eng::Engine& engine, const eng::GameObject& element) {
  int width = static_cast<int>(platform::UiLayout::kReferenceWidth);
  int height = static_cast<int>(platform::UiLayout::kReferenceHeight);
  if (platform::Renderer* r = platform::services().renderer) width = r->screenWidth(), height = r->screenHeight();
  const platform::UiLayout layout = platform::UiLayout::compute(engine, width, height);
  const platform::UiBox* box = layout.find(element.handle());
  if (!box) return element.path() + " is not a shown UI element";
  const float x = box->rect.centerX(), y = box->rect.centerY();
  if (x < 0 || y < 0 || x >= static_cast<float>(width) || y >= static_cast<float>(height))
    return element.path() + " has its centre off the screen";
  // From the top down to the element, the first box that takes the touch decides. A box with no
  // UiRect of its own has no place on screen (a logic fixture's bare button defaults to its
  // parent's centre, where every such sibling would pile up): it covers nothing, except as part
  // of the element itself.
  const auto& boxes = layout.boxes();
  for (auto it = boxes.rbegin(); it != boxes.rend(); ++it) {
    const platform::UiBox& b = *it;
    if (&b == box) return b.takesTouches ? "" : element.path() + " takes no touches";
    if (!b.takesTouches || !b.rect.contains(x, y)) continue;
    const bool part = isWithin(layout, &b, box);
    if (!part && !placed(b)) continue;
    if (layout.handlerFor(&b) == box) return "";
    return element.path() + " is covered by " + b.object->path();
  }
  return element.path() + " takes no touches";
}

}  // namespace runner
