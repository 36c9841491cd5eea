// ui_pointer.cpp - press-on-release buttons and dragged sliders.
#include "platform/ui/ui_pointer.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/object.h"
#include "platform/ui/ui_elements.h"
#include "platform/ui/ui_layout.h"
#include "platform/vehicle/pedal_button.h"

namespace platform {
namespace {

PedalButton* pedalOf(eng::Handle object) {
  eng::GameObject* o = eng::ObjRef(object).get();
  return o ? o->getComponent<PedalButton>() : nullptr;
}

}  // namespace

bool UiPointer::down(int64_t pointer, float x, float y, const UiLayout& layout) {
  if (auto old = captures_.find(pointer); old != captures_.end()) {
    if (old->second.kind == Kind::Pedal)
      if (PedalButton* p = pedalOf(old->second.object)) p->setHeld(false);
    captures_.erase(old);
  }
  const UiBox* touched = layout.touchTarget(x, y);
  if (!touched) return false;
  const UiBox* handler = layout.handlerFor(touched);
  if (!handler) return true;  // a panel took the touch; nothing under it is pressed
  const eng::GameObject& o = *handler->object;
  Capture capture{o.handle(), Kind::Button};
  if (o.getComponent<Slider>()) capture.kind = Kind::Slider;
  if (PedalButton* pedal = o.getComponent<PedalButton>(); pedal && !o.getComponent<Button>()) {
    capture.kind = Kind::Pedal;
    pedal->setHeld(true);
  }
  captures_[pointer] = capture;
  if (capture.kind == Kind::Slider) dragSlider(capture, x, layout);
  return true;
}

void UiPointer::move(int64_t pointer, float x, float, const UiLayout& layout) {
  auto it = captures_.find(pointer);
  if (it != captures_.end() && it->second.kind == Kind::Slider) dragSlider(it->second, x, layout);
}

void UiPointer::up(int64_t pointer, float x, float y, const UiLayout& layout) {
  auto it = captures_.find(pointer);
  if (it == captures_.end()) return;
  const Capture capture = it->second;
  captures_.erase(it);
  if (capture.kind == Kind::Slider) {
    dragSlider(capture, x, layout);
    return;
  }
  if (capture.kind == Kind::Pedal) {
    if (PedalButton* p = pedalOf(capture.object)) p->setHeld(false);
    return;
  }
  const UiBox* handler = layout.handlerFor(layout.touchTarget(x, y));
  if (!handler || handler->object->handle() != capture.object) return;  // slid off: no press
  if (Button* button = handler->object->getComponent<Button>()) button->press();
}

void UiPointer::cancelAll() {
  for (auto& [pointer, capture] : captures_)
    if (capture.kind == Kind::Pedal)
      if (PedalButton* p = pedalOf(capture.object)) p->setHeld(false);
  captures_.clear();
}

eng::Handle UiPointer::heldButton(int64_t pointer) const {
  auto it = captures_.find(pointer);
  return it != captures_.end() && it->second.kind == Kind::Button ? it->second.object : eng::Handle{};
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
