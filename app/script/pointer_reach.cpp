// pointer_reach.cpp - the window's pointer rules, asked for one element at a time.
#include "script/pointer_reach.h"

#include "engine/engine.h"
#include "engine/object.h"
#include "platform/ads/test_ad_network.h"
#include "platform/render/renderer.h"
#include "platform/services.h"
#include "platform/ui/ui_layout.h"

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
  const platform::UiBox* touched = layout.touchTarget(x, y);
  const platform::UiBox* handler = layout.handlerFor(touched);
  if (handler && handler->object == &element) return "";
  if (!touched) return element.path() + " takes no touches";
  return element.path() + " is covered by " + touched->object->path();
}

}  // namespace runner
