// ui_progress.cpp - the bar's clock and its look.
#include "platform/ui/ui_progress.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/object.h"
#include "engine/registry.h"
#include "platform/ui/ui_theme.h"
#include "platform/ui/widget_table.h"

namespace platform {

float UiProgress::fraction() const {
  // The negated test also catches NaN, so a zero, negative or non-finite duration reads as a full
  // bar and never reaches the division. With seconds at 2, a shown_ of 0.5 gives 0.25.
  if (!(seconds > 0.0f) || !std::isfinite(seconds)) return 1.0f;
  return std::clamp(shown_ / seconds, 0.0f, 1.0f);
}

void UiProgress::onEnable() { shown_ = 0.0f; }

void UiProgress::update() { shown_ += object().engine().unscaledDeltaTime(); }

namespace {

void drawProgress(UiPainter& p, const UiBox& box, const eng::Component& c, const WidgetDrawContext&) {
  const float f = static_cast<const UiProgress&>(c).fraction();
  const ScreenRect& r = box.rect;
  const float round = r.height * 0.5f;
  p.fillRect(r, Rgba{1, 1, 1, 0.14f}, round);
  // The fill is never narrower than the bar is high, so its rounded ends keep their shape: on a
  // 480 by 14 bar, 0.01 would give 4.8 pixels but draws 14. At exactly zero only the track shows.
  if (f > 0.0f) p.fillRect({r.x, r.y, std::max(r.height, r.width * f), r.height}, theme::kAccent, round);
}

[[maybe_unused]] const bool kProgress = registerWidget<UiProgress>(
    {.name = "UiProgress", .defaultWidth = 480.0f, .defaultHeight = 14.0f, .drawLayer = 10, .draw = drawProgress});

}  // namespace
}  // namespace platform

using platform::UiProgress;

OFFROAD_COMPONENT(UiProgress) { t.field("seconds", &UiProgress::seconds); }
