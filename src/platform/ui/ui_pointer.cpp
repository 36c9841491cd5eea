// ui_pointer.cpp - press-on-release buttons, dragged sliders, held pedals and turned wheels.
#include "platform/ui/ui_pointer.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/object.h"
#include "platform/ui/ui_elements.h"
#include "platform/ui/ui_layout.h"
#include "platform/vehicle/pedal_button.h"
#include "platform/vehicle/steering_wheel.h"

namespace platform {
namespace {

PedalButton* pedalOf(eng::Handle object) {
  eng::GameObject* o = eng::ObjRef(object).get();
  return o ? o->getComponent<PedalButton>() : nullptr;
}

SteeringWheel* wheelOf(eng::Handle object) {
  eng::GameObject* o = eng::ObjRef(object).get();
  return o ? o->getComponent<SteeringWheel>() : nullptr;
}

// The pointer as an offset from the box's centre in radii of the largest circle inside it.
bool wheelOffset(const UiBox& box, float x, float y, float& nx, float& ny) {
  const float radius = 0.5f * std::min(box.rect.width, box.rect.height);
  if (radius <= 0.0f) return false;
  nx = (x - box.rect.centerX()) / radius;
  ny = (y - box.rect.centerY()) / radius;
  return true;
}

}  // namespace

void UiPointer::letGo(const Capture& capture) {
  if (capture.kind == Kind::Pedal)
    if (PedalButton* p = pedalOf(capture.object)) p->setHeld(false);
  if (capture.kind == Kind::Wheel)
    if (SteeringWheel* w = wheelOf(capture.object)) w->release();
}

bool UiPointer::down(int64_t pointer, float x, float y, const UiLayout& layout) {
  if (auto old = captures_.find(pointer); old != captures_.end()) {
    letGo(old->second);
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
  if (SteeringWheel* wheel = o.getComponent<SteeringWheel>(); wheel && capture.kind == Kind::Button &&
                                                               !o.getComponent<Button>()) {
    // The newest pointer on the wheel steers; the one it takes over from no longer does.
    std::erase_if(captures_, [&](const auto& entry) {
      return entry.second.kind == Kind::Wheel && entry.second.object == o.handle();
    });
    capture.kind = Kind::Wheel;
    float nx = 0.0f, ny = 0.0f;
    if (wheelOffset(*handler, x, y, nx, ny)) wheel->grab(nx, ny);
  }
  captures_[pointer] = capture;
  if (capture.kind == Kind::Slider) dragSlider(capture, x, layout);
  return true;
}

void UiPointer::move(int64_t pointer, float x, float y, const UiLayout& layout) {
  auto it = captures_.find(pointer);
  if (it == captures_.end()) return;
  if (it->second.kind == Kind::Slider) dragSlider(it->second, x, layout);
  if (it->second.kind == Kind::Wheel) {
    const UiBox* box = layout.find(it->second.object);
    SteeringWheel* wheel = wheelOf(it->second.object);
    float nx = 0.0f, ny = 0.0f;
    if (box && wheel && wheelOffset(*box, x, y, nx, ny)) wheel->drag(nx, ny);
  }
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
  if (capture.kind == Kind::Pedal || capture.kind == Kind::Wheel) {
    letGo(capture);
    return;
  }
  const UiBox* handler = layout.handlerFor(layout.touchTarget(x, y));
  if (!handler || handler->object->handle() != capture.object) return;  // slid off: no press
  if (Button* button = handler->object->getComponent<Button>()) button->press();
}

void UiPointer::cancelAll() {
  for (auto& [pointer, capture] : captures_) letGo(capture);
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
