// widget_drawing.h - the names a widget's draw function paints with, gathered once: the painter
// and its shapes and colours, the box and context the widget table hands over, the theme.
// A file of draw functions says `using namespace platform::widget_drawing;` in its own
// unnamed namespace.
#pragma once
#include "platform/ui/ui_painter.h"
#include "platform/ui/ui_text_fit.h"
#include "platform/ui/ui_theme.h"
#include "platform/ui/widget_table.h"

namespace platform::widget_drawing {

using platform::Point;
using platform::Rgba;
using platform::ScreenRect;
using platform::TextAlign;
using platform::UiBox;
using platform::UiPainter;
using platform::WidgetDrawContext;
namespace theme = platform::theme;

inline constexpr float kPi = 3.14159265f;

}  // namespace platform::widget_drawing
