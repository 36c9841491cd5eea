// widget_table.cpp - the widget types by component type.
#include "platform/ui/widget_table.h"

#include <algorithm>
#include <typeinfo>
#include <unordered_map>

#include "engine/object.h"

namespace platform {
namespace {

// Keeps one map from a component's run-time type to its widget entry. registerWidget fills it, and
// the other functions look up an object's components in it, handing out pointers to the stored
// entries. The map is built on first use, so static initialisers in other source files can
// register in any order.
std::unordered_map<std::type_index, WidgetType>& table() {
  static std::unordered_map<std::type_index, WidgetType> entries;  // built before any lookup
  return entries;
}

}  // namespace

bool registerWidget(std::type_index type, const WidgetType& entry) {
  // A second registration overwrites the entry in place, so pointers already handed out stay valid
  // and see the new values.
  table()[type] = entry;
  return true;
}

const WidgetType* widgetTypeOf(const eng::Component& component) {
  const auto& t = table();
  // typeid gives the object's exact type, so a class derived from a registered one needs its own
  // entry.
  auto it = t.find(std::type_index(typeid(component)));
  return it == t.end() ? nullptr : &it->second;
}

std::vector<WidgetOnObject> widgetsOf(const eng::GameObject& object) {
  std::vector<WidgetOnObject> out;
  for (const auto& c : object.components())
    if (const WidgetType* w = widgetTypeOf(*c)) out.push_back({w, c.get()});
  std::stable_sort(out.begin(), out.end(),
                   [](const WidgetOnObject& a, const WidgetOnObject& b) { return a.type->drawLayer < b.type->drawLayer; });
  return out;
}

WidgetOnObject gestureWidgetOf(const eng::GameObject& object) {
  WidgetOnObject best{nullptr, nullptr};
  for (const auto& c : object.components()) {
    const WidgetType* w = widgetTypeOf(*c);
    // The strict comparison lets the first component win a tie.
    if (w && w->gestureRank >= 0 && (!best.type || w->gestureRank > best.type->gestureRank)) best = {w, c.get()};
  }
  return best;
}

eng::Component* componentOfType(const eng::GameObject& object, const WidgetType* type) {
  if (!type) return nullptr;
  for (const auto& c : object.components())
    if (widgetTypeOf(*c) == type) return c.get();
  return nullptr;
}

}  // namespace platform
