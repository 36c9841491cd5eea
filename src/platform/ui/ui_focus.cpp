// ui_focus.cpp - reachable elements, directional moves and presses for the pointer-free UI.
#include "platform/ui/ui_focus.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <string>

#include "engine/engine.h"
#include "engine/trace.h"
#include "engine/object.h"
#include "platform/input/input.h"
#include "platform/services.h"
#include "platform/ui/ui_elements.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/widget_table.h"

namespace platform {
namespace {

// Whether a touch at the box's centre would land on the box's own element.
bool underFinger(const UiLayout& layout, const UiBox& box) {
  return layout.handlerFor(layout.touchTarget(box.rect.centerX(), box.rect.centerY())) == &box;
}

bool nameHas(const std::string& name, const char* word) {
  std::string lower = name;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  return lower.find(word) != std::string::npos;
}

// The first reachable, pressable button the predicate accepts, pressed; false when none.
template <typename Pred>
bool pressFirst(const UiLayout& layout, Pred accept) {
  for (const UiBox& box : layout.boxes()) {
    Button* button = box.object->getComponent<Button>();
    if (button && button->pressable() && accept(box.object->name()) && underFinger(layout, box)) return button->press();
  }
  return false;
}

// The nearest candidate in a direction (dx, dy): distance along it plus twice the distance across.
// Candidates within 45 degrees of the direction come first, so Right from a button goes to the
// one beside it rather than to a close one below it.
const UiBox* nearestToward(const std::vector<const UiBox*>& items, const UiBox& from, float dx, float dy) {
  const UiBox* best = nullptr;
  float bestScore = std::numeric_limits<float>::max();
  bool bestInCone = false;
  for (const UiBox* b : items) {
    if (b == &from) continue;
    const float ox = b->rect.centerX() - from.rect.centerX(), oy = b->rect.centerY() - from.rect.centerY();
    const float along = ox * dx + oy * dy;
    if (along <= 0.5f) continue;
    const float across = std::fabs(ox * dy - oy * dx);
    const bool inCone = across <= along;
    const float score = along + 2.0f * across;
    if ((inCone && !bestInCone) || (inCone == bestInCone && score < bestScore))
      bestScore = score, best = b, bestInCone = inCone;
  }
  return best;
}

// The index of the nearest ancestor that takes touches (the panel a button sits on), or -1.
int panelOf(const UiLayout& layout, const UiBox& box) {
  int i = box.parent;
  while (i >= 0 && !layout.boxes()[static_cast<size_t>(i)].takesTouches) i = layout.boxes()[static_cast<size_t>(i)].parent;
  return i;
}

// Where a focus starts: the first reachable element on the topmost panel.
const UiBox* startOf(const UiLayout& layout, const std::vector<const UiBox*>& items) {
  const int top = panelOf(layout, *items.back());
  for (const UiBox* b : items)
    if (panelOf(layout, *b) == top) return b;
  return items.front();
}

}  // namespace

void UiFocus::focusOn(const UiBox& box) {
  focused_ = box.object->handle();
  eng::trace().event("focus", {{"name", box.object->name()}});  // where a pointer-free player is
}

UiFocus& UiFocus::shared() {
  static UiFocus focus;
  return focus;
}

std::vector<const UiBox*> UiFocus::reachable(const UiLayout& layout) {
  std::vector<const UiBox*> out;
  for (const UiBox& box : layout.boxes()) {
    const eng::GameObject& o = *box.object;
    const Button* button = o.getComponent<Button>();
    const bool focusable = (button && button->pressable()) || (!button && o.getComponent<Slider>());
    if (focusable && underFinger(layout, box)) out.push_back(&box);
  }
  return out;
}

bool UiFocus::driving(const UiLayout& layout) {
  const std::vector<UiBox>& boxes = layout.boxes();
  int lastControl = -1;  // the topmost reachable pedal or wheel
  for (size_t i = 0; i < boxes.size(); ++i) {
    const eng::GameObject& o = *boxes[i].object;
    // A driving control is a widget with a gesture of its own that is no button or slider: a
    // pedal or the wheel (they register from the vehicle layer, which the UI does not know).
    if (!gestureWidgetOf(o).component || o.getComponent<Button>() || o.getComponent<Slider>()) continue;
    if (underFinger(layout, boxes[i])) lastControl = static_cast<int>(i);
  }
  if (lastControl < 0) return false;
  // A panel drawn over the controls with buttons of its own (a pause dialog that leaves the
  // pedals uncovered at the edges) is what the player is looking at.
  for (size_t i = static_cast<size_t>(lastControl) + 1; i < boxes.size(); ++i) {
    const UiBox& box = boxes[i];
    const Button* button = box.object->getComponent<Button>();
    if (button && button->pressable() && box.parent >= 0 && boxes[static_cast<size_t>(box.parent)].takesTouches &&
        underFinger(layout, box))
      return false;
  }
  return true;
}

bool UiFocus::apply(UiNav nav, const UiLayout& layout) {
  if (driving(layout)) {
    focused_ = {};
    if (nav == UiNav::Press) return pressFirst(layout, [](const std::string& n) { return n == "EngineStartBtn"; });
    if (nav == UiNav::Pause) return pressFirst(layout, [](const std::string& n) { return n == "PauseBtn"; });
    return false;
  }
  if (nav == UiNav::Back)
    return pressFirst(layout, [](const std::string& n) { return nameHas(n, "back") || nameHas(n, "close"); });
  if (nav == UiNav::Pause) return pressFirst(layout, [](const std::string& n) { return n == "PauseBtn"; });

  const std::vector<const UiBox*> items = reachable(layout);
  auto current = std::find_if(items.begin(), items.end(), [&](const UiBox* b) { return b->object->handle() == focused_; });
  if (items.empty()) {
    focused_ = {};
    return false;
  }
  if (current == items.end() && nav == UiNav::Press &&
      pressFirst(layout, [](const std::string& n) { return n == "EngineStartBtn"; }))
    return true;  // confirm starts the engine, as it does while driving
  if (current == items.end()) {  // nothing focused yet, or it went away: start on the top panel
    focusOn(*startOf(layout, items));
    return true;
  }
  const UiBox& from = **current;
  if (Slider* slider = from.object->getComponent<Slider>(); slider && (nav == UiNav::Left || nav == UiNav::Right)) {
    const float step = slider->wholeNumbers ? 1.0f : (slider->maxValue - slider->minValue) / 10.0f;
    slider->setValue(slider->value + (nav == UiNav::Right ? step : -step));
    return true;
  }
  const UiBox* next = nullptr;
  switch (nav) {
    case UiNav::Up: next = nearestToward(items, from, 0, -1); break;
    case UiNav::Down: next = nearestToward(items, from, 0, 1); break;
    case UiNav::Left: next = nearestToward(items, from, -1, 0); break;
    case UiNav::Right: next = nearestToward(items, from, 1, 0); break;
    case UiNav::Next: next = current + 1 == items.end() ? items.front() : *(current + 1); break;
    case UiNav::Press:
      if (Button* button = from.object->getComponent<Button>()) return button->press();
      return false;
    default: break;
  }
  if (!next) return false;
  focusOn(*next);
  return true;
}

void UiFocus::update(const Input& input, const eng::Engine& engine, int width, int height) {
  static constexpr std::pair<Key, UiNav> kMoves[] = {
      {Key::Up, UiNav::Up},         {Key::PadUp, UiNav::Up},       {Key::Down, UiNav::Down},
      {Key::PadDown, UiNav::Down},  {Key::Left, UiNav::Left},      {Key::PadLeft, UiNav::Left},
      {Key::Right, UiNav::Right},   {Key::PadRight, UiNav::Right}, {Key::Tab, UiNav::Next},
      {Key::Enter, UiNav::Press},   {Key::PadConfirm, UiNav::Press}, {Key::Backspace, UiNav::Back},
      {Key::PadBack, UiNav::Back},  {Key::PadStart, UiNav::Pause}};
  for (const auto& [key, nav] : kMoves)
    if (input.keyDown(key)) apply(nav, UiLayout::compute(engine, width, height));  // a press may change the panels
}

int UiFocus::install(eng::Engine& engine, const Input& input, ScreenSize screen) {
  return engine.addSystem(eng::Phase::Input, [this, &engine, &input, screen = std::move(screen)] {
    int width = static_cast<int>(UiLayout::kReferenceWidth), height = static_cast<int>(UiLayout::kReferenceHeight);
    if (screen) screen(width, height);
    update(input, engine, width, height);
  });
}

}  // namespace platform
