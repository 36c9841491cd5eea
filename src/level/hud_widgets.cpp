// hud_widgets.cpp - drawing the HUD's readouts in the theme.
#include "level/hud_widgets.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/log.h"
#include "engine/object.h"
#include "engine/registry.h"
#include "level/level_hud.h"
#include "platform/ui/ui_icons.h"
#include "platform/ui/ui_text_fit.h"
#include "platform/ui/ui_theme.h"
#include "platform/ui/widget_drawing.h"
#include "platform/ui/widget_table.h"

namespace {

using namespace platform::widget_drawing;

// Starts at the widget's own object and climbs the parents, so the nearest LevelHud supplies the
// figures. The result points at what that LevelHud hands out and is looked up again on each draw.
// It is null when no ancestor has one, and the draw functions then paint nothing.
const level::HudReadings* readingsFor(const eng::Component& c) {
  for (const eng::GameObject* o = &c.object(); o; o = o->parent())
    if (const LevelHud* hud = o->getComponent<LevelHud>()) return &hud->readings();
  return nullptr;
}

// --- Speedometer ----------------------------------------------------------------------------------

constexpr float kDialFrom = kPi * 0.75f, kDialSweep = kPi * 1.5f;  // 7:30 round to 4:30

// Ticks, arc and needle share one angle scale: 135 degrees is zero and 405 is the top. Screen y
// grows downward, so a growing angle runs clockwise. Later shapes cover earlier ones, which is why
// the needle comes after the ticks and the hub after the needle.
void drawSpeedometer(UiPainter& p, const UiBox& box, const eng::Component& c, const WidgetDrawContext& ctx) {
  const level::HudReadings* r = readingsFor(c);
  if (!r) return;
  const float radius = 0.5f * std::min(box.rect.width, box.rect.height);
  const Point centre{box.rect.centerX(), box.rect.centerY()};
  // The dial reaches a round figure past the top speed; a figure that is no speed gives 60.
  const float topSpeed = std::isfinite(r->topSpeedKmh) ? std::clamp(r->topSpeedKmh, 1.0f, 500.0f) : 1.0f;
  // Adds a tenth of headroom and rounds up to a multiple of 20: 100 km/h gives 110, then 120,
  // while 40 gives 60 through the minimum. Being a multiple of 20 also makes the count of 10 km/h
  // steps even, so the last tick is a long one.
  const float top = std::max(60.0f, 20.0f * std::ceil(topSpeed * 1.1f / 20.0f));
  p.fillCircle(centre, radius, theme::kPanel);
  p.strokeCircle(centre, radius - 1.0f, theme::kPanelEdge, std::max(1.0f, ctx.dp));
  const float ring = radius * 0.84f;
  p.strokeArc(centre, ring, kDialFrom, kDialFrom + kDialSweep, Rgba{1, 1, 1, 0.15f}, radius * 0.07f);
  // An infinite or NaN speed reads as 0, and so does a negative one. The cap of 999 keeps the
  // printed number to three digits.
  const float speed = std::isfinite(r->speedKmh) ? std::clamp(r->speedKmh, 0.0f, 999.0f) : 0.0f;
  // Only the arc and needle stop at the dial's end; the printed number still follows a speed above
  // top.
  const float f = std::clamp(speed / top, 0.0f, 1.0f);
  if (f > 0.001f) p.strokeArc(centre, ring, kDialFrom, kDialFrom + kDialSweep * f, theme::kAccent, radius * 0.07f);
  const int steps = static_cast<int>(top / 10.0f);
  for (int i = 0; i <= steps; ++i) {  // a tick each 10 km/h, longer each 20
    const float a = kDialFrom + kDialSweep * static_cast<float>(i) / static_cast<float>(steps);
    const float inner = ring - radius * (i % 2 == 0 ? 0.16f : 0.09f);
    p.line({centre.x + std::cos(a) * inner, centre.y + std::sin(a) * inner},
           {centre.x + std::cos(a) * (ring - radius * 0.045f), centre.y + std::sin(a) * (ring - radius * 0.045f)},
           i % 2 == 0 ? theme::kText : theme::kLabel, std::max(1.0f, radius * (i % 2 == 0 ? 0.025f : 0.015f)));
  }
  // Half of the dial's top speed, say 60 of 120, gives 135 + 135 = 270 degrees, which points
  // straight up.
  const float needle = kDialFrom + kDialSweep * f;
  const Point tip{centre.x + std::cos(needle) * ring * 0.8f, centre.y + std::sin(needle) * ring * 0.8f};
  p.line(centre, tip, theme::kAccent, std::max(2.0f, radius * 0.04f));
  p.fillCircle(centre, radius * 0.07f, theme::kAccent);
  char speedText[16];
  std::snprintf(speedText, sizeof speedText, "%d", static_cast<int>(std::lround(speed)));
  platform::drawTextInBox(p, {centre.x - radius * 0.6f, centre.y + radius * 0.12f, radius * 1.2f, radius * 0.42f},
                          speedText, radius * 0.4f, theme::kText, TextAlign::Centre, true);
  platform::drawTextInBox(p, {centre.x - radius * 0.5f, centre.y + radius * 0.54f, radius, radius * 0.2f}, "km/h",
                          radius * 0.17f, theme::kLabel);
}

// --- Fuel -------------------------------------------------------------------------------------------

void drawFuel(UiPainter& p, const UiBox& box, const eng::Component& c, const WidgetDrawContext&) {
  const level::HudReadings* r = readingsFor(c);
  if (!r) return;
  const ScreenRect& b = box.rect;
  p.fillRect(b, theme::kPanel, b.height * 0.5f);
  const float pad = b.height * 0.18f;
  const float icon = b.height - 2 * pad;
  // The warning colour starts strictly below a fifth of a tank; exactly 0.2 still draws as normal.
  const bool low = r->fuel < 0.2f;
  platform::drawIcon(p, "fuel", {b.x + pad * 1.5f, b.y + pad, icon, icon}, low ? theme::kWarn : theme::kText);
  const float labelW = b.height * 0.45f;
  // The bar gets what is left between the icon with its "E" on the left and the "F" on the right.
  // In a 200 by 44 box, x0 lies 67.76 from the left edge and x1 168.32, leaving a bar about 100
  // wide.
  const float x0 = b.x + pad * 2.5f + icon + labelW, x1 = b.x + b.width - pad * 1.5f - labelW;
  const float barH = b.height * 0.3f;
  // A box too narrow for icon and letters would give a negative width, so it stops at 0.
  const ScreenRect bar{x0, b.centerY() - barH * 0.5f, std::max(0.0f, x1 - x0), barH};
  p.fillRect(bar, Rgba{1, 1, 1, 0.15f}, barH * 0.5f);
  const float f = std::clamp(r->fuel, 0.0f, 1.0f);
  // An empty tank draws no fill. Any other level is at least as wide as the bar is high, so the
  // rounded ends keep their shape: with a bar 100 wide and 13 high, 5 percent draws 13 wide
  // instead of 5.
  if (f > 0.0f)
    p.fillRect({bar.x, bar.y, std::max(barH, bar.width * f), bar.height}, low ? theme::kWarn : theme::kGood, barH * 0.5f);
  const float text = b.height * 0.38f;
  platform::drawTextInBox(p, {x0 - labelW, b.y, labelW, b.height}, "E", text, low ? theme::kWarn : theme::kLabel,
                          TextAlign::Centre, true);
  platform::drawTextInBox(p, {x1, b.y, labelW, b.height}, "F", text, theme::kLabel, TextAlign::Centre, true);
}

// --- Counters ---------------------------------------------------------------------------------------

void drawCounter(UiPainter& p, const UiBox& box, const eng::Component& c, const WidgetDrawContext&) {
  const level::HudReadings* r = readingsFor(c);
  if (!r) return;
  // The cast is unchecked and holds because this function is registered for HudCounter alone.
  const auto& counter = static_cast<const HudCounter&>(c);
  const bool coins = counter.reading == "coins";
  if (!coins && r->checkpointsTotal == 0) return;  // a parking course has none: no "0/0"
  const ScreenRect& b = box.rect;
  p.fillRect(b, theme::kPanel, b.height * 0.5f);
  const float pad = b.height * 0.16f;
  const float icon = b.height - 2 * pad;
  // Two full-length negative integers with the slash need 24 bytes including the terminator, so
  // the text always fits.
  char text[32];
  if (coins) std::snprintf(text, sizeof text, "%d", r->coins);
  else std::snprintf(text, sizeof text, "%d/%d", r->checkpoints, r->checkpointsTotal);
  platform::drawIcon(p, coins ? "coin" : "flag", {b.x + pad * 1.4f, b.y + pad, icon, icon},
                     coins ? theme::kGold : theme::kGood);
  const float x = b.x + pad * 2.6f + icon;
  platform::drawTextInBox(p, {x, b.y, b.x + b.width - pad * 1.6f - x, b.height}, text, b.height * 0.5f, theme::kText,
                          TextAlign::Left, true);
}

// --- Minimap ----------------------------------------------------------------------------------------

void drawMinimap(UiPainter& p, const UiBox& box, const eng::Component& c, const WidgetDrawContext& ctx) {
  const level::HudReadings* r = readingsFor(c);
  if (!r) return;
  if (r->route.size() < 2) return;  // no route to map (a parking course): no empty panel either
  const ScreenRect& b = box.rect;
  const float corner = std::min(14.0f * ctx.dp, b.width * 0.2f);
  p.fillRect(b, theme::kPanel, corner);
  p.strokeRect(b, theme::kPanelEdge, corner, std::max(1.0f, ctx.dp));
  glm::vec2 lo = r->route.front(), hi = r->route.front();
  for (const glm::vec2& q : r->route) lo = glm::min(lo, q), hi = glm::max(hi, q);
  const float pad = b.width * 0.12f;
  // The minimum of 1 prevents a division by zero when all route points coincide.
  const float span = std::max({hi.x - lo.x, hi.y - lo.y, 1.0f});
  // One scale serves both axes, so the route keeps its shape. In a 200 by 200 box the padding
  // leaves 152; a route 304 by 100 gets k = 0.5 and draws 152 by 50, centred.
  const float k = (std::min(b.width, b.height) - 2 * pad) / span;
  const glm::vec2 mid = (lo + hi) * 0.5f;
  // North (+z) up; east (+x) to the right.
  auto toScreen = [&](glm::vec2 q) { return Point{b.centerX() + (q.x - mid.x) * k, b.centerY() - (q.y - mid.y) * k}; };
  std::vector<Point> line;
  line.reserve(r->route.size());
  for (const glm::vec2& q : r->route) line.push_back(toScreen(q));
  // The scale is fitted to the route alone, so a vehicle or checkpoint away from it could land
  // outside the panel. The clip must be popped on every path out, so no early return belongs
  // before popClip.
  p.pushClip(b);
  // The wide dark stroke goes first and shows as an outline round the narrower light one.
  p.polyline(line.data(), static_cast<int>(line.size()), Rgba{0, 0, 0, 0.5f}, 6.0f * ctx.dp, false);
  p.polyline(line.data(), static_cast<int>(line.size()), Rgba{0.85f, 0.8f, 0.7f, 0.9f}, 3.0f * ctx.dp, false);
  const float dot = 4.0f * ctx.dp;
  p.fillCircle(line.front(), dot, theme::kLabel);
  p.fillRect({line.back().x - dot, line.back().y - dot, 2 * dot, 2 * dot}, theme::kText, 1.0f);  // the finish
  // checkpointPassed is read with the same index, so it must be at least as long as checkpointAt.
  for (size_t i = 0; i < r->checkpointAt.size(); ++i) {
    const Point at = toScreen(r->checkpointAt[i]);
    if (r->checkpointPassed[i]) p.fillCircle(at, dot, theme::kGood);
    else p.strokeCircle(at, dot, theme::kGood, 2.0f * ctx.dp);
  }
  if (r->hasVehicle) {
    // An arrow pointing the vehicle's way: screen x = sin(h), screen y = -cos(h).
    const Point at = toScreen(r->vehicleAt);
    // The heading is in radians, clockwise from north: 0 points up the screen and a quarter turn
    // points right.
    const float s = 9.0f * ctx.dp, h = r->vehicleHeading;
    // Turns an offset in the vehicle's own frame, counted in units of s, into a screen point;
    // positive side is the vehicle's right.
    auto off = [&](float fwd, float side) {
      return Point{at.x + std::sin(h) * fwd * s + std::cos(h) * side * s, at.y - std::cos(h) * fwd * s + std::sin(h) * side * s};
    };
    // Nose, right tail, notch, left tail. The notch makes the outline concave, so it is split from
    // nose to notch into two triangles that fillConvex can fill.
    const Point arrow[4] = {off(1.0f, 0.0f), off(-0.7f, 0.65f), off(-0.35f, 0.0f), off(-0.7f, -0.65f)};
    const Point left[3] = {arrow[0], arrow[1], arrow[2]};
    const Point right[3] = {arrow[0], arrow[2], arrow[3]};
    p.fillCircle(at, s * 1.1f, Rgba{0, 0, 0, 0.45f});
    p.fillConvex(left, 3, theme::kAccent);
    p.fillConvex(right, 3, theme::kAccent);
  }
  p.popClip();
}

// These constants exist for their initialisers, which run the registrations during static
// initialisation; their values are not read. Each ties a component type to the function that draws
// it.
[[maybe_unused]] const bool kSpeedometer = platform::registerWidget<HudSpeedometer>(
    {.name = "HudSpeedometer", .defaultWidth = 180.0f, .defaultHeight = 180.0f, .drawLayer = 10, .draw = drawSpeedometer});
[[maybe_unused]] const bool kFuel = platform::registerWidget<HudFuelGauge>(
    {.name = "HudFuelGauge", .defaultWidth = 200.0f, .defaultHeight = 44.0f, .drawLayer = 10, .draw = drawFuel});
[[maybe_unused]] const bool kCounter = platform::registerWidget<HudCounter>(
    {.name = "HudCounter", .defaultWidth = 150.0f, .defaultHeight = 56.0f, .drawLayer = 10, .draw = drawCounter});
[[maybe_unused]] const bool kMinimap = platform::registerWidget<HudMinimap>(
    {.name = "HudMinimap", .defaultWidth = 200.0f, .defaultHeight = 200.0f, .drawLayer = 10, .draw = drawMinimap});

}  // namespace

void HudCounter::awake() {
  if (reading != "coins" && reading != "checkpoints")
    eng::warn(object().path() + ": HudCounter.reading: \"" + reading + "\" is not coins or checkpoints; coins shown");
}

OFFROAD_COMPONENT(HudSpeedometer) {}
OFFROAD_COMPONENT(HudFuelGauge) {}
OFFROAD_COMPONENT(HudMinimap) {}
OFFROAD_COMPONENT(HudCounter) { t.field("reading", &HudCounter::reading); }
