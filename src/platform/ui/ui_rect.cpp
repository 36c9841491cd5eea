// ui_rect.cpp - anchor names and registration of UiRect.
#include "platform/ui/ui_rect.h"

#include <array>

#include "engine/log.h"
#include "engine/object.h"
#include "engine/registry.h"

namespace platform {
namespace {
// Indexed by the value of UiAnchor, so the order here must match the enum's; "top-left" at index 1
// becomes UiAnchor::TopLeft.
constexpr std::array<const char*, 10> kAnchorNames = {"center", "top-left",    "top",    "top-right",    "left",
                                                      "right",  "bottom-left", "bottom", "bottom-right", "stretch"};
}

// Matches the exact spelling, case included, and leaves `out` untouched on failure, which
// anchorKind relies on for its fallback.
bool uiAnchorFromName(const std::string& name, UiAnchor& out) {
  for (size_t i = 0; i < kAnchorNames.size(); ++i) {
    if (name == kAnchorNames[i]) {
      out = static_cast<UiAnchor>(i);
      return true;
    }
  }
  return false;
}

// Looks the name up on each call, so a changed `anchor` string counts from the next layout.
UiAnchor UiRect::anchorKind() const {
  UiAnchor a = UiAnchor::Center;
  uiAnchorFromName(anchor, a);
  return a;
}

// Only warns: the string stays as it was, and `a` is just a place for the result, never read.
void UiRect::awake() {
  UiAnchor a;
  if (!uiAnchorFromName(anchor, a))
    eng::warn(object().path() + ": UiRect.anchor: unknown anchor \"" + anchor +
              "\" (expected center, top-left, top, top-right, left, right, bottom-left, bottom, "
              "bottom-right or stretch); using center");
}

}  // namespace platform

using platform::UiRect;

OFFROAD_COMPONENT(UiRect) {
  t.field("x", &UiRect::x);
  t.field("y", &UiRect::y);
  t.field("width", &UiRect::width);
  t.field("height", &UiRect::height);
  t.field("anchor", &UiRect::anchor);
}
