// ui_pointer.cpp - press-on-release buttons and dragged sliders.
#include "platform/ui/ui_pointer.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/object.h"
#include "platform/ui/ui_elements.h"
#include "platform/ui/ui_layout.h"

namespace platform {

bool UiPointer::down(int64_t pointer, float x, float y, const UiLayout& layout) {
  captures_.erase(pointer);
  const UiBox* touched = layout.touchTarget(x, y);
  if (!touched) return false;
  const UiBox* handler = layout.handlerFor(touched);
  if (!handler) return true;  // a panel took the touch; nothing under it is pressed
  Capture capture{handler->object->handle(), handler->object->getComponent<Slider>() != nullptr};
  captures_[pointer] = capture;
  if (capture.slider) dragSlider(capture, x, layout);
  return true;
}

void UiPointer::move(int64_t pointer, float x, float, const UiLayout& layout) {
  auto it = captures_.find(pointer);
  if (it != captures_.end() && it->second.slider) dragSlider(it->second, x, layout);
}

void UiPointer::up(int64_t pointer, float x, float y, const UiLayout& layout) {
  auto it = captures_.find(pointer);
  if (it == captures_.end()) return;
  const Capture capture = it->second;
  captures_.erase(it);
  if (capture.slider) {
    dragSlider(capture, x, layout);
    return;
  }
  const UiBox* handler = layout.handlerFor(layout.touchTarget(x, y));
  if (!handler || handler->object->handle() != capture.object) return;  // slid off: no press
  if (Button* button = handler->object->getComponent<Button>()) button->press();
}

eng::Handle UiPointer::heldButton(int64_t pointer) const {
  auto it = captures_.find(pointer);
  return it != captures_.end() && !it->second.slider ? it->second.object : eng::Handle{};
}

void UiPointer::dragSlider(const Capture& capture, float x, const UiLayout& layout) {
  const UiBox* box = layout.find(capture.object);
  if (!box) return;
  Slider* slider = box->object->getComponent<Slider>();
  if (!slider || box->rect.width <= 0.0f) return;
  const float f = std::clamp((x - box->rect.x) / box->rect.width, 0.0f, 1.0f);
  slider->setValue(slider->minValue + f * (slider->maxValue - slider->minValue));
}

}  // namespace platform
