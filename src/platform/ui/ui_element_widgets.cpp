// ui_element_widgets.cpp - the widget entries of Image, Button, Text and Slider: their sizes,
// touches, gestures and looks in the theme (ui_theme.h).
#include <algorithm>
#include <cmath>

#include "engine/object.h"
#include "platform/ui/ui_elements.h"
#include "platform/ui/ui_text_fit.h"
#include "platform/ui/ui_theme.h"
#include "platform/ui/widget_table.h"

namespace platform {

// The cap keeps small boxes from being rounded away: a 200 x 60 box gets at most 0.3 * 60 = 18. A
// box within one unit of the window in both directions counts as a cover and stays square.
float theme::cornerFor(const ScreenRect& r, float dp, float windowWidth, float windowHeight) {
  if (r.width >= windowWidth - 1.0f && r.height >= windowHeight - 1.0f) return 0.0f;  // a cover
  return std::min(kCornerDp * dp, 0.3f * std::min(r.width, r.height));
}

namespace {

Rgba rgbaOf(const eng::Color& c) { return {c.r, c.g, c.b, c.a}; }

// Without a layout the window counts as 0 x 0, so cornerFor() takes every box for a cover and
// gives square corners.
float windowWidth(const WidgetDrawContext& ctx) { return ctx.layout ? ctx.layout->windowWidth() : 0.0f; }
float windowHeight(const WidgetDrawContext& ctx) { return ctx.layout ? ctx.layout->windowHeight() : 0.0f; }

// --- Image: a panel, a plate under a button, or a picture ----------------------------------------------

void drawImage(UiPainter& p, const UiBox& box, const eng::Component& c, const WidgetDrawContext& ctx) {
  const auto& img = static_cast<const Image&>(c);
  const Rgba colour = rgbaOf(img.color);
  // When the painter returns false for the sprite, the image falls back to a plain plate in its
  // colour.
  if (img.sprite && p.image(box.rect, *img.sprite, colour)) return;
  const float corner = theme::cornerFor(box.rect, ctx.dp, windowWidth(ctx), windowHeight(ctx));
  if (c.object().getComponent<Button>()) {
    // A button's plate: a soft drop shadow, the plate, a lighter upper half for depth.
    ScreenRect shadow = box.rect;
    // The shadow is the plate's own shape moved 3 dp down and drawn first, so under an opaque
    // plate only its lower rim shows.
    shadow.y += 3.0f * ctx.dp;
    p.fillRect(shadow, theme::kShade, corner);
    p.fillRect(box.rect, colour, corner);
    ScreenRect upper = box.rect;
    upper.height *= 0.5f;
    // The highlight is scaled by the plate's alpha, 0.05 on a half-transparent one, so a faded
    // plate does not keep a bright upper half.
    p.fillRect(upper, Rgba{1, 1, 1, 0.10f * colour.a}, corner);
    return;
  }
  // The edge below needs a corner above 0, which also keeps it off a full-window cover.
  p.fillRect(box.rect, colour, corner);
  // A panel (translucent, big enough to hold things) gets a faint edge that lifts it off the world.
  if (colour.a < 0.99f && corner > 0.0f && box.rect.width > 120.0f * ctx.dp)
    p.strokeRect(box.rect, theme::kPanelEdge, corner, std::max(1.0f, ctx.dp));
}

bool imageTakesTouches(const eng::Component& c) { return static_cast<const Image&>(c).raycastTarget; }

// --- Button: feedback over its plate ----------------------------------------------------------------

void drawButton(UiPainter& p, const UiBox& box, const eng::Component& c, const WidgetDrawContext& ctx) {
  const auto& button = static_cast<const Button&>(c);
  const float corner = theme::cornerFor(box.rect, ctx.dp, windowWidth(ctx), windowHeight(ctx));
  if (!ctx.objectHasImage) p.fillRect(box.rect, theme::kAccent, corner);
  // pressable() also asks the Image beside the button, so switching off that Image's touches greys
  // the button as well. Returning here keeps the held and hover looks off a disabled button.
  if (!button.pressable()) {
    p.fillRect(box.rect, theme::kDisabled, corner);
    return;
  }
  if (ctx.held) p.fillRect(box.rect, Rgba{0, 0, 0, 0.28f}, corner);
  else if (ctx.hovered) p.fillRect(box.rect, Rgba{1, 1, 1, 0.16f}, corner);
}

// Sliding off before letting go cancels the press. press() checks pressable() again, so a button
// disabled while held does not fire.
void pressOnRelease(eng::Component& c, const GesturePoint&, bool over) {
  if (over) static_cast<Button&>(c).press();
}

// --- Text -----------------------------------------------------------------------------------------

void drawText(UiPainter& p, const UiBox& box, const eng::Component& c, const WidgetDrawContext& ctx) {
  const auto& text = static_cast<const Text&>(c);
  const float pixels = static_cast<float>(text.fontSize) * ctx.scale;
  // For text that is still being revealed: with finalText "Hello" and text "Hel", the whole string
  // is passed with a count of 3. The count is in bytes, not characters. An empty text is a prefix
  // too and passes 0; a text that is no prefix is drawn alone.
  if (!text.finalText.empty() && text.finalText.starts_with(text.text)) {
    drawTextInBox(p, box.rect, text.finalText, pixels, rgbaOf(text.color), TextAlign::Centre, false, text.text.size());
    return;
  }
  drawTextInBox(p, box.rect, text.text, pixels, rgbaOf(text.color));
}

// --- Slider: a track, the filled part, a knob; dragged along its width --------------------------------

void drawSlider(UiPainter& p, const UiBox& box, const eng::Component& c, const WidgetDrawContext& ctx) {
  const auto& slider = static_cast<const Slider&>(c);
  const ScreenRect& r = box.rect;
  const float span = slider.maxValue - slider.minValue;
  // A range that runs backwards works as well: from 10 to 0, the value 2.5 gives -7.5 / -10 =
  // 0.75. An empty range puts the knob at the start.
  float f = span != 0.0f ? (slider.value - slider.minValue) / span : 0.0f;
  // The finite test must come before the clamp, which would let a NaN through into the rectangles.
  f = std::clamp(std::isfinite(f) ? f : 0.0f, 0.0f, 1.0f);
  const float trackH = std::max(4.0f, 6.0f * ctx.dp);
  const ScreenRect track{r.x, r.centerY() - trackH * 0.5f, r.width, trackH};
  p.fillRect(track, Rgba{1, 1, 1, 0.18f}, trackH * 0.5f);
  p.fillRect({track.x, track.y, track.width * f, track.height}, theme::kAccent, trackH * 0.5f);
  const float knob = std::max(8.0f, 12.0f * ctx.dp);
  // The knob's centre runs from edge to edge of the box, so at either end the knob hangs over by
  // its radius.
  const Point at{r.x + r.width * f, r.centerY()};
  p.fillCircle({at.x, at.y + 2.0f * ctx.dp}, knob, theme::kShade);
  p.fillCircle(at, knob, theme::kText);
  p.fillCircle(at, knob * 0.45f, theme::kAccent);
}

// The pointer's place along the box becomes the value: in a box at x = 100, 240 wide, x = 160 is
// 0.25, or 2.5 in a range of 0 to 10. Past the ends it holds the end value, so a drag may leave
// the box.
void dragSlider(eng::Component& c, const GesturePoint& at) {
  if (at.box.width <= 0.0f) return;
  auto& slider = static_cast<Slider&>(c);
  const float f = std::clamp((at.x - at.box.x) / at.box.width, 0.0f, 1.0f);
  slider.setValue(slider.minValue + f * (slider.maxValue - slider.minValue));
}

// The release point counts as the last move, whether or not it is over the slider.
void dragSliderUp(eng::Component& c, const GesturePoint& at, bool) { dragSlider(c, at); }

// Ranks: a Slider always takes touches, else an Image decides, else a Button does.
[[maybe_unused]] const bool kImage = registerWidget<Image>(
    {.name = "Image", .touchRank = 1, .takesTouches = imageTakesTouches, .drawLayer = 0, .draw = drawImage});
// The constant is never read; its initialiser does the registering during static initialisation.
// Draw layer 10 lies between the Image's 0 and the Text's 20, so feedback tints the plate and not
// the label.
[[maybe_unused]] const bool kButton = registerWidget<Button>({.name = "Button",
                                                             .defaultWidth = 200.0f,
                                                             .defaultHeight = 60.0f,
                                                             .touchRank = 0,
                                                             .gestureRank = 2,
                                                             .gesture = {.up = pressOnRelease, .showsPressed = true},
                                                             .drawLayer = 10,
                                                             .draw = drawButton});
// Down and move share one function, so a plain tap jumps the knob to the finger.
[[maybe_unused]] const bool kSlider =
    registerWidget<Slider>({.name = "Slider",
                            .defaultWidth = 240.0f,
                            .defaultHeight = 24.0f,
                            .touchRank = 2,
                            .gestureRank = 3,
                            .gesture = {.down = dragSlider, .move = dragSlider, .up = dragSliderUp},
                            .drawLayer = 10,
                            .draw = drawSlider});
// No touch or gesture entry here, so a label adds none of its own to a button it sits on.
[[maybe_unused]] const bool kText = registerWidget<Text>({.name = "Text", .drawLayer = 20, .draw = drawText});

}  // namespace
}  // namespace platform
