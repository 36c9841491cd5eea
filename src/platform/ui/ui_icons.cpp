// ui_icons.cpp - each icon as a few shapes on a unit square.
#include "platform/ui/ui_icons.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/log.h"
#include "engine/object.h"
#include "engine/registry.h"
#include "platform/ui/widget_table.h"

namespace platform {
namespace {

constexpr float kPi = 3.14159265f;

// Unit coordinates (0..1 across the icon's square) to window pixels.
struct Square {
  // x and y are the square's top-left corner and s its side, all in pixels; v grows downwards.
  float x, y, s;
  Point at(float u, float v) const { return {x + u * s, y + v * s}; }
  // Radii, stroke widths and corner roundings go through here, so an icon keeps its proportions at
  // every size.
  float len(float u) const { return u * s; }
};

// The corners are in unit coordinates, not pixels: q.at converts them here, so a caller must not
// convert them first.
void triangle(UiPainter& p, const Square& q, Point a, Point b, Point c, Rgba col) {
  const Point pts[3] = {q.at(a.x, a.y), q.at(b.x, b.y), q.at(c.x, c.y)};
  p.fillConvex(pts, 3, col);
}

// (u0, v0) is the top-left corner and (u1, v1) the bottom-right one, not a size. With s = 100, u0
// = 0.2 and u1 = 0.42 give a bar 22 pixels wide. The rounding is a share of the side too.
void box(UiPainter& p, const Square& q, float u0, float v0, float u1, float v1, Rgba col, float round = 0.0f) {
  p.fillRect({q.x + u0 * q.s, q.y + v0 * q.s, (u1 - u0) * q.s, (v1 - v0) * q.s}, col, q.len(round));
}

void arrow(UiPainter& p, const Square& q, float dx, float dy, Rgba col) {
  // A thick chevron-headed arrow pointing along (dx, dy), one of the four axes.
  auto rot = [&](float u, float v) {  // (u, v) for an arrow pointing right, turned to (dx, dy)
    const float cu = u - 0.5f, cv = v - 0.5f;
    // Turns the offset from the centre by the direction. For up, (0, -1), the tip (0.92, 0.5) has
    // the offset (0.42, 0) and lands on (0.5, 0.08). The direction must have length 1, or the
    // arrow would be scaled as well.
    return Point{0.5f + cu * dx - cv * dy, 0.5f + cu * dy + cv * dx};
  };
  const Point head[3] = {q.at(rot(0.92f, 0.5f).x, rot(0.92f, 0.5f).y), q.at(rot(0.5f, 0.1f).x, rot(0.5f, 0.1f).y),
                         q.at(rot(0.5f, 0.9f).x, rot(0.5f, 0.9f).y)};
  p.fillConvex(head, 3, col);
  // The shaft runs on to 0.54, past the head's base at 0.5, so no seam opens between the two
  // shapes.
  const Point shaft[4] = {q.at(rot(0.1f, 0.36f).x, rot(0.1f, 0.36f).y), q.at(rot(0.54f, 0.36f).x, rot(0.54f, 0.36f).y),
                          q.at(rot(0.54f, 0.64f).x, rot(0.54f, 0.64f).y), q.at(rot(0.1f, 0.64f).x, rot(0.1f, 0.64f).y)};
  p.fillConvex(shaft, 4, col);
}

void gear(UiPainter& p, const Square& q, Rgba col) {
  const Point c = q.at(0.5f, 0.5f);
  for (int i = 0; i < 8; ++i) {
    const float a = static_cast<float>(i) * kPi / 4.0f;
    const float ca = std::cos(a), sa = std::sin(a);
    // w is half a tooth's width; r0 and r1 are the distances from the centre at which a tooth
    // starts and ends.
    const float w = 0.09f, r0 = 0.25f, r1 = 0.46f;
    // (ca, sa) points along the tooth and (-sa, ca) across it, so the corners go round the outline
    // in order, as a convex fill needs.
    const Point pts[4] = {{c.x + q.len(r0 * ca - w * sa), c.y + q.len(r0 * sa + w * ca)},
                          {c.x + q.len(r1 * ca - w * sa), c.y + q.len(r1 * sa + w * ca)},
                          {c.x + q.len(r1 * ca + w * sa), c.y + q.len(r1 * sa - w * ca)},
                          {c.x + q.len(r0 * ca + w * sa), c.y + q.len(r0 * sa - w * ca)}};
    p.fillConvex(pts, 4, col);
  }
  // The ring is drawn over the teeth's inner ends at 0.25, which joins them into one wheel; its
  // middle stays open.
  p.strokeCircle(c, q.len(0.26f), col, q.len(0.14f));
}

// Keep this list in step with the branches of drawIcon: a name missing here is warned about though
// it draws, and one missing there passes the check but draws nothing. The array's size has to
// follow the count, since a spare entry would be a null pointer that the search compares with a
// string.
constexpr std::array<const char*, 22> kNames = {"pause", "play",  "respawn", "music",  "controls", "coin",
                                                "flag",  "left",  "right",   "up",     "down",     "lock",
                                                "fuel",  "back",  "settings", "close", "video",    "trophy",
                                                "star",  "sun",   "moon",    "rain"};

}  // namespace

bool isIconName(const std::string& name) {
  // The comparison is by content, exact and case-sensitive.
  return std::find(kNames.begin(), kNames.end(), name) != kNames.end();
}

// Returns whether the name is known, not whether anything was painted.
bool drawIcon(UiPainter& p, const std::string& name, const ScreenRect& r, Rgba col) {
  const float s = std::min(r.width, r.height);
  // Too small to show anything, or an empty or negative rect: nothing is drawn, but the answer is
  // the same as at full size.
  if (s <= 1.0f) return isIconName(name);
  // The largest square that fits, centred: a 100 x 40 rect gives s = 40, starting 30 pixels in
  // from the left.
  const Square q{r.x + (r.width - s) * 0.5f, r.y + (r.height - s) * 0.5f, s};
  const float stroke = q.len(0.12f);
  if (name == "pause") {
    box(p, q, 0.2f, 0.12f, 0.42f, 0.88f, col, 0.05f);
    box(p, q, 0.58f, 0.12f, 0.8f, 0.88f, col, 0.05f);
  } else if (name == "play") {
    triangle(p, q, {0.22f, 0.1f}, {0.88f, 0.5f}, {0.22f, 0.9f}, col);
  } else if (name == "respawn") {
    // The arc spans 1.6 pi, or 288 degrees; the arrowhead sits at one end of the gap that is left.
    p.strokeArc(q.at(0.5f, 0.55f), q.len(0.32f), -kPi * 0.35f, kPi * 1.25f, col, stroke);
    triangle(p, q, {0.58f, 0.02f}, {0.9f, 0.24f}, {0.58f, 0.42f}, col);
  } else if (name == "music") {
    p.fillCircle(q.at(0.28f, 0.76f), q.len(0.15f), col);
    p.fillCircle(q.at(0.74f, 0.66f), q.len(0.15f), col);
    // The stems' right edges, 0.43 and 0.89, are the right edges of the note heads: 0.28 + 0.15
    // and 0.74 + 0.15.
    box(p, q, 0.36f, 0.12f, 0.43f, 0.76f, col);
    box(p, q, 0.82f, 0.04f, 0.89f, 0.66f, col);
    const Point beam[4] = {q.at(0.36f, 0.12f), q.at(0.89f, 0.04f), q.at(0.89f, 0.2f), q.at(0.36f, 0.28f)};
    p.fillConvex(beam, 4, col);
  } else if (name == "controls") {
    p.strokeCircle(q.at(0.5f, 0.5f), q.len(0.38f), col, stroke);
    p.fillCircle(q.at(0.5f, 0.5f), q.len(0.1f), col);
    p.line(q.at(0.12f, 0.5f), q.at(0.88f, 0.5f), col, q.len(0.09f));
    p.line(q.at(0.5f, 0.5f), q.at(0.5f, 0.88f), col, q.len(0.09f));
  } else if (name == "coin") {
    // A coin keeps its own gold whatever colour is passed; just the alpha is taken over, so it
    // still fades with the rest.
    p.fillCircle(q.at(0.5f, 0.5f), q.len(0.46f), Rgba{0.98f, 0.78f, 0.18f, col.a});
    p.strokeCircle(q.at(0.5f, 0.5f), q.len(0.34f), Rgba{0.75f, 0.5f, 0.05f, col.a}, q.len(0.07f));
    box(p, q, 0.44f, 0.28f, 0.56f, 0.72f, Rgba{0.75f, 0.5f, 0.05f, col.a}, 0.03f);
  } else if (name == "flag") {
    box(p, q, 0.16f, 0.06f, 0.24f, 0.96f, col);
    const Point cloth[4] = {q.at(0.24f, 0.08f), q.at(0.88f, 0.2f), q.at(0.88f, 0.52f), q.at(0.24f, 0.6f)};
    p.fillConvex(cloth, 4, col);
  } else if (name == "left") {
    arrow(p, q, -1, 0, col);
  } else if (name == "right") {
    arrow(p, q, 1, 0, col);
  } else if (name == "up") {
    arrow(p, q, 0, -1, col);
  } else if (name == "down") {
    arrow(p, q, 0, 1, col);
  } else if (name == "lock") {
    p.strokeArc(q.at(0.5f, 0.42f), q.len(0.22f), kPi, 2.0f * kPi, col, q.len(0.1f));
    // The arc ends at 0.5 - 0.22 = 0.28 and 0.5 + 0.22 = 0.72; these lines carry both ends down
    // into the body, which begins at 0.48.
    p.line(q.at(0.28f, 0.42f), q.at(0.28f, 0.5f), col, q.len(0.1f));
    p.line(q.at(0.72f, 0.42f), q.at(0.72f, 0.5f), col, q.len(0.1f));
    box(p, q, 0.16f, 0.48f, 0.84f, 0.94f, col, 0.08f);
  } else if (name == "fuel") {
    box(p, q, 0.14f, 0.1f, 0.62f, 0.94f, col, 0.06f);
    // The pump's window is translucent black over the body, not a hole, so it darkens the icon's
    // colour.
    box(p, q, 0.22f, 0.2f, 0.54f, 0.42f, Rgba{0, 0, 0, col.a * 0.6f}, 0.03f);
    p.line(q.at(0.62f, 0.3f), q.at(0.8f, 0.42f), col, q.len(0.07f));
    p.line(q.at(0.8f, 0.42f), q.at(0.8f, 0.8f), col, q.len(0.07f));
  } else if (name == "back") {
    const Point pts[3] = {q.at(0.66f, 0.12f), q.at(0.3f, 0.5f), q.at(0.66f, 0.88f)};
    p.polyline(pts, 3, col, q.len(0.14f), false);
  } else if (name == "settings") {
    gear(p, q, col);
  } else if (name == "close") {
    p.line(q.at(0.2f, 0.2f), q.at(0.8f, 0.8f), col, stroke);
    p.line(q.at(0.8f, 0.2f), q.at(0.2f, 0.8f), col, stroke);
  } else if (name == "video") {
    box(p, q, 0.06f, 0.22f, 0.68f, 0.78f, col, 0.08f);
    triangle(p, q, {0.68f, 0.5f}, {0.94f, 0.26f}, {0.94f, 0.74f}, col);
  } else if (name == "trophy") {
    box(p, q, 0.26f, 0.1f, 0.74f, 0.46f, col, 0.18f);
    box(p, q, 0.45f, 0.46f, 0.55f, 0.74f, col);
    box(p, q, 0.28f, 0.76f, 0.72f, 0.9f, col, 0.03f);
  } else if (name == "sun") {
    p.fillCircle(q.at(0.5f, 0.5f), q.len(0.22f), col);
    for (int i = 0; i < 8; ++i) {
      const float a = static_cast<float>(i) * kPi / 4.0f;
      // Rays start at 0.31, clear of the disc's radius of 0.22, and end at 0.46, inside the
      // square.
      p.line(q.at(0.5f + 0.31f * std::cos(a), 0.5f + 0.31f * std::sin(a)),
             q.at(0.5f + 0.46f * std::cos(a), 0.5f + 0.46f * std::sin(a)), col, q.len(0.07f));
    }
  } else if (name == "moon") {
    // A crescent: a thick arc, widest at its middle where two strokes overlap.
    p.strokeArc(q.at(0.5f, 0.5f), q.len(0.3f), kPi * 0.45f, kPi * 1.55f, col, q.len(0.2f));
    p.strokeArc(q.at(0.44f, 0.5f), q.len(0.3f), kPi * 0.6f, kPi * 1.4f, col, q.len(0.2f));
  } else if (name == "rain") {
    p.fillCircle(q.at(0.34f, 0.42f), q.len(0.17f), col);
    p.fillCircle(q.at(0.56f, 0.33f), q.len(0.22f), col);
    p.fillCircle(q.at(0.74f, 0.45f), q.len(0.14f), col);
    // A flat base that joins the three circles into one cloud.
    box(p, q, 0.2f, 0.42f, 0.86f, 0.58f, col, 0.08f);
    for (float u : {0.32f, 0.52f, 0.72f}) p.line(q.at(u, 0.68f), q.at(u - 0.06f, 0.9f), col, q.len(0.06f));
  } else if (name == "star") {
    Point pts[10];
    for (int i = 0; i < 10; ++i) {
      // Starts at the top point and goes round in steps of 36 degrees, so even indices are tips
      // and odd ones the notches between them.
      const float a = -kPi / 2.0f + static_cast<float>(i) * kPi / 5.0f;
      const float rr = i % 2 == 0 ? 0.48f : 0.2f;
      pts[i] = q.at(0.5f + rr * std::cos(a), 0.54f + rr * std::sin(a));
    }
    for (int i = 0; i < 10; i += 2) {  // five points around a pentagon centre
      // A star is not convex, so it is filled in convex pieces. Each tip joins its two
      // neighbouring notches; + 9 stands for - 1 without going negative, so tip 0 takes points 1
      // and 9.
      const Point tri[3] = {pts[i], pts[(i + 1) % 10], pts[(i + 9) % 10]};
      p.fillConvex(tri, 3, col);
    }
    const Point inner[5] = {pts[1], pts[3], pts[5], pts[7], pts[9]};
    p.fillConvex(inner, 5, col);
  } else {
    return false;
  }
  return true;
}

void UiIcon::awake() {
  // A wrong name only warns. The check reads the name as it is at this moment; one assigned later
  // is not checked here.
  if (!isIconName(icon)) eng::warn(object().path() + ": UiIcon.icon: \"" + icon + "\" is no icon; nothing is drawn");
}

namespace {

// The cast is unchecked: it holds because this function is registered for UiIcon alone. Name and
// colour are read at each draw, so changes to them show without further calls.
void drawUiIcon(UiPainter& p, const UiBox& box, const eng::Component& c, const WidgetDrawContext&) {
  const auto& icon = static_cast<const UiIcon&>(c);
  drawIcon(p, icon.icon, box.rect, Rgba{icon.color.r, icon.color.g, icon.color.b, icon.color.a});
}

// Initialising this constant is what registers the widget; its value is not read, hence
// maybe_unused.
[[maybe_unused]] const bool kIconWidget = registerWidget<UiIcon>({.name = "UiIcon", .drawLayer = 15, .draw = drawUiIcon});

}  // namespace
}  // namespace platform

using platform::UiIcon;

// The quoted field names are separate from the members, so renaming a member leaves its field name
// as it was.
OFFROAD_COMPONENT(UiIcon) {
  t.field("icon", &UiIcon::icon);
  t.field("color", &UiIcon::color);
}
