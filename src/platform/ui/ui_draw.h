// ui_draw.h - the laid-out UI drawn through a painter, each widget by its own draw function.
#pragma once
#include "platform/ui/ui_draw_state.h"
#include "platform/ui/ui_fade.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/ui_painter.h"

namespace platform {

// Draws every box of the layout in order (later on top) with its widgets' draw functions
// (widget_table.h); the pointer's hover and held button come from `state`. With `fade` (advanced
// over this layout), each box is drawn at its part's opacity.
void drawUiBoxes(UiPainter& painter, const UiLayout& layout, const UiDrawState& state, const UiFade* fade = nullptr);

}  // namespace platform
