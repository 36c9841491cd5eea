// ui_painter.h - the drawing calls a widget's draw function makes: shapes, text and pictures.
//
// Widgets draw through this interface, so the code that owns a widget type also owns its look
// and includes no drawing library; the window backend implements it (imgui/imgui_painter.h).
// Coordinates are window pixels, origin top-left, y down; angles are radians, 0 pointing right
// and growing clockwise (y runs down). Colours are straight (not premultiplied) RGBA in 0..1.
#pragma once
#include <string_view>

#include "platform/ui/ui_layout.h"

namespace platform {

struct Sprite;

struct Rgba {
  float r = 1, g = 1, b = 1, a = 1;
  Rgba withAlpha(float alpha) const { return {r, g, b, alpha}; }
  Rgba faded(float times) const { return {r, g, b, a * times}; }
};

struct Point {
  float x = 0, y = 0;
};

class UiPainter {
 public:
  virtual ~UiPainter() = default;

  // --- Shapes ---------------------------------------------------------------------------------------
  virtual void fillRect(const ScreenRect& r, Rgba colour, float rounding = 0.0f) = 0;
  // A rectangle whose colour runs from `top` to `bottom` (square corners).
  virtual void fillRectGradient(const ScreenRect& r, Rgba top, Rgba bottom) = 0;
  virtual void strokeRect(const ScreenRect& r, Rgba colour, float rounding, float thickness) = 0;
  virtual void fillCircle(Point centre, float radius, Rgba colour) = 0;
  virtual void strokeCircle(Point centre, float radius, Rgba colour, float thickness) = 0;
  // An arc from angle `from` to `to` around `centre`.
  virtual void strokeArc(Point centre, float radius, float from, float to, Rgba colour, float thickness) = 0;
  virtual void line(Point a, Point b, Rgba colour, float thickness) = 0;
  // A convex polygon, its points in order (either way round).
  virtual void fillConvex(const Point* points, int count, Rgba colour) = 0;
  virtual void polyline(const Point* points, int count, Rgba colour, float thickness, bool closed) = 0;

  // --- Text -----------------------------------------------------------------------------------------
  // Width of one line of text at `pixels` height (in the bold face with `bold`); a newline ends
  // the measured line.
  virtual float textWidth(std::string_view text, float pixels, bool bold = false) = 0;
  // Draws one line with its top-left corner at `at`.
  virtual void text(Point at, std::string_view text, float pixels, Rgba colour, bool bold = false) = 0;

  // --- Pictures and clipping ------------------------------------------------------------------------
  // Draws the sprite's picture stretched over `r`, tinted; false (nothing drawn) while the
  // picture has no texture on the GPU.
  virtual bool image(const ScreenRect& r, const Sprite& sprite, Rgba tint) = 0;
  // Limits drawing to `r` (within the current limit) until the matching popClip.
  virtual void pushClip(const ScreenRect& r) = 0;
  virtual void popClip() = 0;
};

}  // namespace platform
