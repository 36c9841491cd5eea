// ui_layout.h - where each UI element of the scene sits on the window, and which one a touch hits.
//
// UI elements are the objects under every root named "Canvas" that are active in hierarchy.
// They are laid out on a reference canvas of 1280 x 720 that is scaled uniformly to fit the
// window, the shorter way round; the canvas then grows on the other axis to fill the window,
// so anchored elements stay at the real window edges. An element that spans the whole scaled
// canvas across or down (a dimmer, a full-screen panel's backdrop, a bar along the foot, the
// HUD's group) is grown to its parent's box that way, so full-screen backings fill the window
// at any aspect ratio, 4:3 to 21:9, while buttons keep their sizes and anchors.
// Placement rules are in ui_rect.h. Default sizes, in reference pixels, are each widget type's
// (widget_table.h): Button 200 x 60, Slider 240 x 24, SteeringWheel 220 x 220...; Text, Image and
// plain grouping objects take their parent's size (a label fills its button, a panel the screen).
// The local scale multiplies an element's size. Boxes come parents first, in scene order, which
// is also the drawing order: a later box is on top.
#pragma once
#include <vector>

#include "engine/handle.h"

namespace eng {
class Engine;
class GameObject;
}  // namespace eng

namespace platform {

// Window pixels, origin at the top-left corner, y down.
struct ScreenRect {
  float x = 0, y = 0, width = 0, height = 0;
  bool contains(float px, float py) const { return px >= x && px < x + width && py >= y && py < y + height; }
  float centerX() const { return x + width * 0.5f; }
  float centerY() const { return y + height * 0.5f; }
};

struct UiBox {
  eng::GameObject* object = nullptr;  // valid until the scene changes; use within one frame
  ScreenRect rect;
  int parent = -1;  // index of the parent's box, -1 for a Canvas root
  // Whether a touch on this box stops here, as its widgets decide (widget_table.h): an Image
  // that takes touches, a Button, a pedal or a wheel whose object has no Image, or a Slider.
  // Texts and grouping objects let touches through.
  bool takesTouches = false;
};

class UiLayout {
 public:
  static constexpr float kReferenceWidth = 1280.0f;
  static constexpr float kReferenceHeight = 720.0f;

  // --- Building -------------------------------------------------------------------------------------
  // Lays out the current scene for a window of the given size in pixels (at least 1 x 1).
  static UiLayout compute(const eng::Engine& engine, int windowWidth, int windowHeight);
  // Boxes kept from an earlier frame (a closing panel's, drawn fading), at that frame's scale.
  static UiLayout fromBoxes(std::vector<UiBox> boxes, float scale, float windowWidth, float windowHeight);

  // --- Reading --------------------------------------------------------------------------------------
  const std::vector<UiBox>& boxes() const { return boxes_; }
  float scale() const { return scale_; }  // window pixels per reference pixel
  float windowWidth() const { return windowWidth_; }
  float windowHeight() const { return windowHeight_; }
  const UiBox* find(eng::Handle object) const;
  // The engine the layout was computed from; nullptr for one made from boxes.
  const eng::Engine* engine() const { return engine_; }

  // --- Touches --------------------------------------------------------------------------------------
  // The topmost box that takes touches at (x, y), or nullptr.
  const UiBox* touchTarget(float x, float y) const;
  // From `touched` up through its ancestors, the first box whose object carries a widget with a
  // gesture (a Button, a Slider, a pedal, a wheel: a tap on a button's icon is a tap on the
  // button), or nullptr.
  const UiBox* handlerFor(const UiBox* touched) const;

 private:
  std::vector<UiBox> boxes_;
  const eng::Engine* engine_ = nullptr;
  float scale_ = 1.0f;
  float windowWidth_ = kReferenceWidth, windowHeight_ = kReferenceHeight;
};

}  // namespace platform
