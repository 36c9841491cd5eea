// ui_draw.cpp - one pass over the boxes.
#include "platform/ui/ui_draw.h"

#include "engine/object.h"
#include "platform/ui/ui_elements.h"
#include "platform/ui/ui_theme.h"
#include "platform/ui/widget_table.h"

namespace platform {

void drawUiBoxes(UiPainter& painter, const UiLayout& layout, const UiDrawState& state) {
  WidgetDrawContext ctx;
  ctx.scale = layout.scale();
  ctx.dp = layout.scale() / theme::kDpPerReferencePixel;
  ctx.state = &state;
  ctx.layout = &layout;
  for (const UiBox& box : layout.boxes()) {
    const eng::GameObject& o = *box.object;
    const std::vector<WidgetOnObject> widgets = widgetsOf(o);
    if (widgets.empty()) continue;
    ctx.objectHasImage = o.getComponent<Image>() != nullptr;
    ctx.held = state.heldButton == o.handle();
    ctx.hovered = box.rect.contains(state.pointerX, state.pointerY);
    for (const WidgetOnObject& w : widgets)
      if (w.type->draw) w.type->draw(painter, box, *w.component, ctx);
  }
}

}  // namespace platform
