// imgui_painter.cpp - shapes, text and pictures as ImGui draw-list calls; the UI fonts.
#include "platform/ui/imgui/imgui_painter.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "engine/log.h"
#include "platform/render/render_types.h"

namespace platform {
namespace {

// Turns the UI's shapes, text and pictures into ImGui draw-list commands, and loads the fonts they
// are written with. Most calls first drop input that is not finite or would show nothing, then
// pass their colours through colourOf. loadUiFonts needs a current ImGui context and must run
// before the atlas is uploaded. The fonts it returns go to the painter, whose measuring and
// drawing of text both go through shown(), so widths match what is drawn.
constexpr float kAtlasPixels = 40.0f;  // large enough that titles stay sharp when scaled down
constexpr std::string_view kEllipsis = "\xE2\x80\xA6";

// NaN has to be replaced before the clamp, which would let it through; an infinity becomes 0 too,
// not 1.
ImU32 colourOf(Rgba c) {
  auto k = [](float v) { return std::clamp(std::isfinite(v) ? v : 0.0f, 0.0f, 1.0f); };
  return ImGui::ColorConvertFloat4ToU32(ImVec4(k(c.r), k(c.g), k(c.b), k(c.a)));
}

bool finite(float v) { return std::isfinite(v); }
bool usable(const ScreenRect& r) { return finite(r.x) && finite(r.y) && finite(r.width) && finite(r.height) && r.width > 0 && r.height > 0; }
// Radius 10 gives 6, raised to 12; radius 50 gives 30; radius 200 gives 120, cut to 64.
int segmentsFor(float radius) { return std::clamp(static_cast<int>(radius * 0.6f), 12, 64); }

// Inclusive first/last pairs ended by 0. The array is static because ImGui keeps the pointer and
// reads it when the atlas is built.
const ImWchar* glyphRanges() {
  // Latin-1, dashes, bullet, ellipsis, euro sign.
  static const ImWchar ranges[] = {0x0020, 0x00FF, 0x2013, 0x2014, 0x2022, 0x2022, 0x2026, 0x2026, 0x20AC, 0x20AC, 0};
  return ranges;
}

}  // namespace

std::vector<std::string> defaultFontFolders() {
  std::vector<std::string> folders;
  // An empty value is skipped, or it would search the working directory.
  if (const char* dir = std::getenv("OFFROAD_FONT_DIR"); dir && *dir) folders.emplace_back(dir);
  folders.emplace_back("/usr/share/fonts/truetype/dejavu");
  folders.emplace_back("/usr/share/fonts/TTF");
  return folders;
}

UiFonts loadUiFonts(const std::vector<std::string>& folders) {
  ImGuiIO& io = ImGui::GetIO();
  // The atlas as tall as its glyphs, not rounded up to a power of two: over a third of it was empty.
  io.Fonts->Flags |= ImFontAtlasFlags_NoPowerOfTwoHeight;
  UiFonts fonts;
  for (const std::string& folder : folders) {
    // With an error code, a folder that cannot be read counts as not holding the font instead of
    // throwing.
    std::error_code ec;
    const std::filesystem::path regular = std::filesystem::path(folder) / "DejaVuSans.ttf";
    const std::filesystem::path bold = std::filesystem::path(folder) / "DejaVuSans-Bold.ttf";
    if (!std::filesystem::is_regular_file(regular, ec)) continue;
    fonts.regular = io.Fonts->AddFontFromFileTTF(regular.string().c_str(), kAtlasPixels, nullptr, glyphRanges());
    if (!fonts.regular) continue;
    if (std::filesystem::is_regular_file(bold, ec))
      fonts.bold = io.Fonts->AddFontFromFileTTF(bold.string().c_str(), kAtlasPixels, nullptr, glyphRanges());
    // A missing bold falls back to this folder's regular, not to a later folder's bold, so neither
    // pointer is null.
    if (!fonts.bold) fonts.bold = fonts.regular;
    return fonts;
  }
  std::string searched;
  for (const std::string& f : folders) searched += (searched.empty() ? "" : ", ") + f;
  eng::warn("UI font: DejaVuSans.ttf is in none of " + (searched.empty() ? std::string("no folders") : searched) +
            " (install fonts-dejavu-core); using the built-in font");
  ImFontConfig config;
  config.SizePixels = kAtlasPixels * 0.5f;
  fonts.regular = fonts.bold = io.Fonts->AddFontDefault(&config);
  fonts.builtIn = true;
  return fonts;
}

void ImGuiPainter::fillRect(const ScreenRect& r, Rgba colour, float rounding) {
  if (!usable(r) || colour.a <= 0.0f) return;
  list_->AddRectFilled(ImVec2(r.x, r.y), ImVec2(r.x + r.width, r.y + r.height), colourOf(colour),
                       std::max(0.0f, rounding));
}

// Alpha is not tested here, as one end may be transparent while the other shows. ImGui takes the
// corners clockwise from the top left, hence top twice, then bottom twice.
void ImGuiPainter::fillRectGradient(const ScreenRect& r, Rgba top, Rgba bottom) {
  if (!usable(r)) return;
  const ImU32 t = colourOf(top), b = colourOf(bottom);
  list_->AddRectFilledMultiColor(ImVec2(r.x, r.y), ImVec2(r.x + r.width, r.y + r.height), t, t, b, b);
}

void ImGuiPainter::strokeRect(const ScreenRect& r, Rgba colour, float rounding, float thickness) {
  if (!usable(r) || colour.a <= 0.0f) return;
  list_->AddRect(ImVec2(r.x, r.y), ImVec2(r.x + r.width, r.y + r.height), colourOf(colour), std::max(0.0f, rounding),
                 0, std::max(0.5f, thickness));
}

void ImGuiPainter::fillCircle(Point c, float radius, Rgba colour) {
  // Written as !(radius > 0) so that a NaN radius is refused as well.
  if (!finite(c.x) || !finite(c.y) || !(radius > 0.0f) || colour.a <= 0.0f) return;
  list_->AddCircleFilled(ImVec2(c.x, c.y), radius, colourOf(colour), segmentsFor(radius));
}

void ImGuiPainter::strokeCircle(Point c, float radius, Rgba colour, float thickness) {
  if (!finite(c.x) || !finite(c.y) || !(radius > 0.0f) || colour.a <= 0.0f) return;
  list_->AddCircle(ImVec2(c.x, c.y), radius, colourOf(colour), segmentsFor(radius), std::max(0.5f, thickness));
}

void ImGuiPainter::strokeArc(Point c, float radius, float from, float to, Rgba colour, float thickness) {
  if (!finite(c.x) || !finite(c.y) || !(radius > 0.0f) || !finite(from) || !finite(to) || colour.a <= 0.0f) return;
  // The full circle's segments in proportion to the sweep, which may run backwards: a quarter turn
  // at radius 50 gives 30 / 4 = 7.5, cut to 7, plus 1 = 8.
  const int segments = std::max(2, static_cast<int>(segmentsFor(radius) * std::abs(to - from) / 6.2832f) + 1);
  // The points gather in the list's shared path until PathStroke draws and clears it, so nothing
  // may return between the two.
  list_->PathArcTo(ImVec2(c.x, c.y), radius, from, to, segments);
  list_->PathStroke(colourOf(colour), 0, std::max(0.5f, thickness));
}

void ImGuiPainter::line(Point a, Point b, Rgba colour, float thickness) {
  if (!finite(a.x) || !finite(a.y) || !finite(b.x) || !finite(b.y) || colour.a <= 0.0f) return;
  list_->AddLine(ImVec2(a.x, a.y), ImVec2(b.x, b.y), colourOf(colour), std::max(0.5f, thickness));
}

void ImGuiPainter::fillConvex(const Point* points, int count, Rgba colour) {
  if (count < 3 || colour.a <= 0.0f) return;
  // ImGui's anti-aliased fill wants the points clockwise on screen; turn them round if not.
  float area = 0.0f;
  // Twice the signed area, with the modulo closing the last edge. As y runs down, a positive sum
  // is clockwise: (0,0), (1,0), (1,1) gives 1.
  for (int i = 0; i < count; ++i) {
    const Point& a = points[i];
    const Point& b = points[(i + 1) % count];
    area += a.x * b.y - b.x * a.y;
  }
  // One NaN or infinite coordinate spoils the whole sum, so this single test covers every point.
  if (!finite(area)) return;
  ImVector<ImVec2> pts;
  pts.resize(count);
  for (int i = 0; i < count; ++i) {
    const Point& p = area < 0.0f ? points[count - 1 - i] : points[i];
    pts[i] = ImVec2(p.x, p.y);
  }
  list_->AddConvexPolyFilled(pts.Data, count, colourOf(colour));
}

void ImGuiPainter::polyline(const Point* points, int count, Rgba colour, float thickness, bool closed) {
  if (count < 2 || colour.a <= 0.0f) return;
  ImVector<ImVec2> pts;
  pts.resize(count);
  for (int i = 0; i < count; ++i) {
    // One bad point drops the whole line; nothing has reached the list yet.
    if (!finite(points[i].x) || !finite(points[i].y)) return;
    pts[i] = ImVec2(points[i].x, points[i].y);
  }
  list_->AddPolyline(pts.Data, count, colourOf(colour), closed ? ImDrawFlags_Closed : 0, std::max(0.5f, thickness));
}

// The result views either the caller's text or scratch_, so it holds only until the next call that
// rewrites scratch_ or until the caller's text goes.
std::string_view ImGuiPainter::shown(std::string_view text) {
  if (!fonts_.builtIn || text.find(kEllipsis) == std::string_view::npos) return text;
  scratch_.assign(text);
  for (size_t at; (at = scratch_.find(kEllipsis)) != std::string::npos;) scratch_.replace(at, kEllipsis.size(), "...");
  return scratch_;
}

float ImGuiPainter::textWidth(std::string_view text, float pixels, bool bold) {
  if (text.empty() || !(pixels > 0.0f)) return 0.0f;
  const std::string_view t = shown(text);
  // Only the first line is measured; with no newline, find gives npos and min picks the full size.
  const size_t end = std::min(t.size(), t.find('\n'));
  return (bold ? fonts_.bold : fonts_.regular)->CalcTextSizeA(pixels, FLT_MAX, 0.0f, t.data(), t.data() + end).x;
}

void ImGuiPainter::text(Point at, std::string_view text, float pixels, Rgba colour, bool bold) {
  if (text.empty() || !(pixels > 0.5f) || !finite(at.x) || !finite(at.y) || colour.a <= 0.0f) return;
  const std::string_view t = shown(text);
  // AddText turns the characters into vertices at once, so scratch_ can be reused afterwards.
  list_->AddText(bold ? fonts_.bold : fonts_.regular, pixels, ImVec2(at.x, at.y), colourOf(colour), t.data(),
                 t.data() + t.size());
}

// Returns false when nothing was drawn: no texture, no id for it, or an unusable rectangle.
bool ImGuiPainter::image(const ScreenRect& r, const Sprite& sprite, Rgba tint) {
  unsigned id = 0;
  if (sprite.texture && textureId_) id = textureId_(*sprite.texture);
  if (!id || !usable(r)) return false;
  // Texture rows run bottom-up, so the sprite's top edge is its larger v.
  const Texture& t = *sprite.texture;
  Rect s = sprite.rect;
  // A sprite rectangle without size means the whole texture.
  if (s.width <= 0.0f || s.height <= 0.0f) s = Rect{0, 0, static_cast<float>(t.width), static_cast<float>(t.height)};
  const float w = static_cast<float>(std::max(1, t.width)), h = static_cast<float>(std::max(1, t.height));
  // In a 64x64 texture, the rectangle {0, 32, 32, 32} gives uv0 (0, 1) and uv1 (0.5, 0.5).
  const ImVec2 uv0(s.x / w, (s.y + s.height) / h), uv1((s.x + s.width) / w, s.y / h);
  list_->AddImage(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(id)), ImVec2(r.x, r.y),
                  ImVec2(r.x + r.width, r.y + r.height), uv0, uv1, colourOf(tint));
  return true;
}

void ImGuiPainter::pushClip(const ScreenRect& r) {
  // A negative size becomes an empty clip, still pushed so that the matching popClip stays
  // balanced. The final true intersects it with the clip already in force.
  list_->PushClipRect(ImVec2(r.x, r.y), ImVec2(r.x + std::max(0.0f, r.width), r.y + std::max(0.0f, r.height)), true);
}

void ImGuiPainter::popClip() { list_->PopClipRect(); }

}  // namespace platform
