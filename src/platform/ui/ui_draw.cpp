// ui_draw.cpp - one pass over the boxes.
#include "platform/ui/ui_draw.h"

#include "engine/object.h"
#include "platform/ui/ui_elements.h"
#include "platform/ui/ui_theme.h"
#include "platform/ui/widget_table.h"

namespace platform {

namespace {

// Draws the parts that are fading out, each from the layout kept in the fade with that layout's
// own scale, because their boxes may no longer be in the current one.
void drawClosingParts(UiPainter& painter, const UiLayout& now, const UiDrawState& state, const UiFade& fade) {
  FadedPainter faded(painter);
  UiDrawState untouched = state;  // a closing part is neither held nor hovered
  untouched.heldButton = {};
  untouched.pointerX = untouched.pointerY = -1.0f;
  for (const UiFade::Closing& part : fade.closingParts(now)) {
    WidgetDrawContext ctx;
    ctx.scale = part.boxes.scale();
    ctx.dp = part.boxes.scale() / theme::kDpPerReferencePixel;
    ctx.state = &untouched;
    ctx.layout = &part.boxes;
    faded.setOpacity(part.opacity);
    for (const UiBox& box : part.boxes.boxes()) {
      const std::vector<WidgetOnObject> widgets = widgetsOf(*box.object);
      // drawButton() reads this: a button without an Image has to paint its own plate.
      ctx.objectHasImage = box.object->getComponent<Image>() != nullptr;
      for (const WidgetOnObject& w : widgets)
        if (w.type->draw) w.type->draw(faded, box, *w.component, ctx);
    }
  }
}

}  // namespace

// The closing parts come first, so they lie under everything now open. The fade finds opacities by
// box index, so it must have been advanced over this very layout or boxes would take each other's
// opacity.
void drawUiBoxes(UiPainter& painter, const UiLayout& layout, const UiDrawState& state, const UiFade* fade) {
  if (fade) drawClosingParts(painter, layout, state, *fade);
  FadedPainter faded(painter);
  WidgetDrawContext ctx;
  ctx.scale = layout.scale();
  ctx.dp = layout.scale() / theme::kDpPerReferencePixel;
  ctx.state = &state;
  ctx.layout = &layout;
  const std::vector<UiBox>& boxes = layout.boxes();
  for (size_t i = 0; i < boxes.size(); ++i) {
    const UiBox& box = boxes[i];
    const eng::GameObject& o = *box.object;
    const std::vector<WidgetOnObject> widgets = widgetsOf(o);
    if (widgets.empty()) continue;
    ctx.objectHasImage = o.getComponent<Image>() != nullptr;
    ctx.held = state.heldButton == o.handle();
    ctx.hovered = box.rect.contains(state.pointerX, state.pointerY);
    const float opacity = fade ? fade->opacityOf(static_cast<int>(i)) : 1.0f;
    // A box that has not begun to appear is skipped before any widget draws.
    if (opacity <= 0.0f) continue;
    faded.setOpacity(opacity);
    // Only a box still fading goes through the wrapper: at 0.4 it draws through faded, at 1
    // straight to the painter. The cast gives both arms of the choice one type.
    UiPainter& p = opacity < 1.0f ? static_cast<UiPainter&>(faded) : painter;
    for (const WidgetOnObject& w : widgets)
      if (w.type->draw) w.type->draw(p, box, *w.component, ctx);
  }
}

}  // namespace platform
