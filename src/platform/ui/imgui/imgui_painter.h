// imgui_painter.h - UiPainter onto a Dear ImGui draw list, and the UI's fonts.
//
// Needs no GL: it only fills a draw list, so benchmarks and tests can draw a whole panel with
// it and read the list back. Pictures need a texture id from the window (TextureIdFor).
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/ui_painter.h"

struct ImDrawList;
struct ImFont;

namespace platform {

struct Texture;

// --- Fonts ------------------------------------------------------------------------------------------
// Adds the UI's regular and bold fonts to the current ImGui context's atlas: DejaVu Sans from the
// first of `folders` that holds it (the folder beside the program first, then the system's),
// else ImGui's built-in font with one warning. Returns the fonts (bold may equal regular).
struct UiFonts {
  ImFont* regular = nullptr;
  ImFont* bold = nullptr;
  bool builtIn = false;  // the fallback: it has no ellipsis glyph, so "..." stands in for it
};
UiFonts loadUiFonts(const std::vector<std::string>& folders);
// The folders searched by default: OFFROAD_FONT_DIR if set, then the system's DejaVu folders.
std::vector<std::string> defaultFontFolders();

// --- Painting ---------------------------------------------------------------------------------------
class ImGuiPainter : public UiPainter {
 public:
  using TextureIdFor = std::function<unsigned(Texture&)>;
  ImGuiPainter(ImDrawList* list, const UiFonts& fonts, TextureIdFor textureId)
      : list_(list), fonts_(fonts), textureId_(std::move(textureId)) {}

  void fillRect(const ScreenRect& r, Rgba colour, float rounding) override;
  void fillRectGradient(const ScreenRect& r, Rgba top, Rgba bottom) override;
  void strokeRect(const ScreenRect& r, Rgba colour, float rounding, float thickness) override;
  void fillCircle(Point centre, float radius, Rgba colour) override;
  void strokeCircle(Point centre, float radius, Rgba colour, float thickness) override;
  void strokeArc(Point centre, float radius, float from, float to, Rgba colour, float thickness) override;
  void line(Point a, Point b, Rgba colour, float thickness) override;
  void fillConvex(const Point* points, int count, Rgba colour) override;
  void polyline(const Point* points, int count, Rgba colour, float thickness, bool closed) override;
  float textWidth(std::string_view text, float pixels, bool bold = false) override;
  void text(Point at, std::string_view text, float pixels, Rgba colour, bool bold) override;
  bool image(const ScreenRect& r, const Sprite& sprite, Rgba tint) override;
  void pushClip(const ScreenRect& r) override;
  void popClip() override;

 private:
  std::string_view shown(std::string_view text);  // the built-in font's stand-in for "…"
  ImDrawList* list_;
  UiFonts fonts_;
  TextureIdFor textureId_;
  std::string scratch_;
};

}  // namespace platform
