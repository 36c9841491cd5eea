// ui_pointer.cpp - pointers captured by the widget they went down on; the widget's gesture
// (widget_table.h) decides what down, move and up do.
#include "platform/ui/ui_pointer.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/object.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/widget_table.h"

namespace platform {
namespace {

eng::Component* liveComponent(eng::Handle object, const WidgetType* type) {
  eng::GameObject* o = eng::ObjRef(object).get();
  return o ? componentOfType(*o, type) : nullptr;
}

GesturePoint pointAt(float x, float y, const UiLayout& layout, eng::Handle object) {
  GesturePoint p{x, y, {}};
  if (const UiBox* box = layout.find(object)) p.box = box->rect;
  return p;
}

}  // namespace

void UiPointer::letGo(const Capture& capture) {
  if (!capture.type || !capture.type->gesture.cancel) return;
  if (eng::Component* c = liveComponent(capture.object, capture.type)) capture.type->gesture.cancel(*c);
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
  const WidgetOnObject widget = gestureWidgetOf(o);
  if (widget.type->gesture.onePointer) {
    // The newest pointer steers; the one it takes over from no longer does.
    std::erase_if(captures_, [&](const auto& entry) { return entry.second.object == o.handle(); });
  }
  captures_[pointer] = Capture{o.handle(), widget.type};
  if (widget.type->gesture.down) widget.type->gesture.down(*widget.component, GesturePoint{x, y, handler->rect});
  return true;
}

void UiPointer::move(int64_t pointer, float x, float y, const UiLayout& layout) {
  auto it = captures_.find(pointer);
  if (it == captures_.end() || !it->second.type->gesture.move) return;
  if (!layout.find(it->second.object)) return;  // hidden meanwhile: its own rules let go
  if (eng::Component* c = liveComponent(it->second.object, it->second.type))
    it->second.type->gesture.move(*c, pointAt(x, y, layout, it->second.object));
}

void UiPointer::up(int64_t pointer, float x, float y, const UiLayout& layout) {
  auto it = captures_.find(pointer);
  if (it == captures_.end()) return;
  const Capture capture = it->second;
  captures_.erase(it);
  if (!capture.type->gesture.up) return;
  eng::Component* c = liveComponent(capture.object, capture.type);
  if (!c) return;
  const UiBox* handler = layout.handlerFor(layout.touchTarget(x, y));
  const bool over = handler && handler->object->handle() == capture.object;  // slid off: not over
  capture.type->gesture.up(*c, pointAt(x, y, layout, capture.object), over);
}

void UiPointer::cancelAll() {
  for (auto& [pointer, capture] : captures_) letGo(capture);
  captures_.clear();
}

eng::Handle UiPointer::heldButton(int64_t pointer) const {
  auto it = captures_.find(pointer);
  return it != captures_.end() && it->second.type->gesture.showsPressed ? it->second.object : eng::Handle{};
}

}  // namespace platform
