// ui_rect.h - an optional placement for a UI element: anchor, offset and size.
//
// UI objects live under a "Canvas" root and are laid out on a 1280 x 720 reference canvas that
// is scaled to the window (see ui_layout.h). Without a UiRect an element sits at its parent's
// centre moved by its local position (x right, y up, in reference pixels), with its kind's
// default size. With a UiRect:
//   anchor   the point of the parent's rectangle that (x, y) is measured from, and the point of
//            the element that sits there: "center", "top-left", "top", "top-right", "left",
//            "right", "bottom-left", "bottom", "bottom-right"; or "stretch": the parent's
//            rectangle shrunk by x on the left and right and by y at the top and bottom.
//   x, y     offset in reference pixels, x to the right and y up (the local position adds to it)
//   width, height   size in reference pixels; 0 keeps the kind's default size
// An unknown anchor is warned about once and treated as "center".
#pragma once
#include <string>

#include "engine/component.h"

namespace platform {

enum class UiAnchor { Center, TopLeft, Top, TopRight, Left, Right, BottomLeft, Bottom, BottomRight, Stretch };

// False for a name that is not one of the anchors above.
bool uiAnchorFromName(const std::string& name, UiAnchor& out);

class UiRect : public eng::Component {
 public:
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;
  std::string anchor = "center";

  // The anchor to lay out with; Center for an unknown name.
  UiAnchor anchorKind() const;
  void awake() override;
};

}  // namespace platform
