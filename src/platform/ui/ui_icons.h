// ui_icons.h - the interface's icons, drawn as vector shapes so they stay sharp at any size.
//
// UiIcon puts one on screen (its box, its colour); the HUD and the drawn controls call
// drawIcon directly. An unknown name is warned about once at wake and draws nothing.
#pragma once
#include <string>

#include "engine/component.h"
#include "engine/values.h"
#include "platform/ui/ui_painter.h"

namespace platform {

// --- Drawing ------------------------------------------------------------------------------------------
// Names: pause, play, respawn, music, controls, coin, flag, left, right, up, down, lock, fuel,
// back, settings, close, video, trophy, star, sun, moon, rain. Drawn centred in the largest square inside `r`.
// Returns false for an unknown name.
bool drawIcon(UiPainter& painter, const std::string& name, const ScreenRect& r, Rgba colour);
bool isIconName(const std::string& name);

// --- The component ----------------------------------------------------------------------------------
class UiIcon : public eng::Component {
 public:
  std::string icon = "play";
  eng::Color color;
  void awake() override;
};

}  // namespace platform
