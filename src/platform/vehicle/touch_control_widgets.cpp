// touch_control_widgets.cpp - the widget entries of the driving controls: pedals and steering
// buttons held by a pointer, the wheel turned by one; drawn as pedals, arrows and a wheel.
#include <algorithm>
#include <cmath>

#include "engine/object.h"
#include "platform/ui/ui_elements.h"
#include "platform/ui/ui_icons.h"
#include "platform/ui/ui_text_fit.h"
#include "platform/ui/ui_theme.h"
#include "platform/ui/widget_table.h"
#include "platform/vehicle/pedal_button.h"
#include "platform/vehicle/steering_wheel.h"

namespace platform {
namespace {

constexpr float kPi = 3.14159265f;

// --- Pedals and steering buttons -----------------------------------------------------------------

// A pedal: a rounded metal plate with treads, lit along its edge while held.
void drawPedalPlate(UiPainter& p, const ScreenRect& r, const PedalButton& pedal, const WidgetDrawContext& ctx) {
  const float corner = std::min(16.0f * ctx.dp, 0.25f * std::min(r.width, r.height));
  const bool held = pedal.held();
  ScreenRect plate = r;
  if (held) {  // pressed in: a little smaller, as a pedal under a foot
    const float in = 3.0f * ctx.dp;
    plate = {r.x + in, r.y + in, r.width - 2 * in, r.height - 2 * in};
  }
  ScreenRect shadow = plate;
  shadow.y += 4.0f * ctx.dp;
  p.fillRect(shadow, theme::kShade, corner);
  p.fillRect(plate, Rgba{0.17f, 0.18f, 0.21f, 0.88f}, corner);
  const float inset = 0.16f * plate.width;
  const float captionH = std::min(30.0f * ctx.dp, plate.height * 0.22f);
  const float treadTop = plate.y + 0.1f * plate.height, treadBottom = plate.y + plate.height - captionH - 0.04f * plate.height;
  const int treads = std::max(3, static_cast<int>((treadBottom - treadTop) / (22.0f * ctx.dp)));
  const float pitch = (treadBottom - treadTop) / static_cast<float>(treads);
  const Rgba tread = pedal.axis == "gas" ? theme::kAccent.faded(held ? 1.0f : 0.75f) : Rgba{0.75f, 0.77f, 0.8f, 0.7f};
  for (int i = 0; i < treads; ++i)
    p.fillRect({plate.x + inset, treadTop + pitch * static_cast<float>(i) + pitch * 0.25f, plate.width - 2 * inset,
                pitch * 0.45f},
               tread, pitch * 0.2f);
  p.strokeRect(plate, held ? theme::kAccent : Rgba{1, 1, 1, 0.22f}, corner, std::max(1.5f, (held ? 3.0f : 1.5f) * ctx.dp));
  const char* caption = pedal.axis == "gas" ? "GAS" : "BRAKE";
  drawTextInBox(p, {plate.x, plate.y + plate.height - captionH - 0.04f * plate.height, plate.width, captionH}, caption,
                std::min(22.0f * ctx.dp, captionH), theme::kLabel, TextAlign::Centre, true);
}

// A steering button: a round plate with an arrow.
void drawSteerButton(UiPainter& p, const ScreenRect& r, const PedalButton& pedal, const WidgetDrawContext& ctx) {
  const float radius = 0.5f * std::min(r.width, r.height);
  const Point c{r.centerX(), r.centerY()};
  p.fillCircle({c.x, c.y + 4.0f * ctx.dp}, radius, theme::kShade);
  p.fillCircle(c, radius, pedal.held() ? Rgba{0.28f, 0.2f, 0.12f, 0.92f} : Rgba{0.12f, 0.13f, 0.16f, 0.78f});
  p.strokeCircle(c, radius - 1.5f * ctx.dp, pedal.held() ? theme::kAccent : Rgba{1, 1, 1, 0.25f},
                 std::max(1.5f, (pedal.held() ? 3.0f : 1.5f) * ctx.dp));
  const float s = radius * 0.95f;
  drawIcon(p, pedal.axis == "left" ? "left" : "right", {c.x - s * 0.5f, c.y - s * 0.5f, s, s},
           pedal.held() ? theme::kAccent : theme::kText);
}

void drawPedal(UiPainter& p, const UiBox& box, const eng::Component& c, const WidgetDrawContext& ctx) {
  const auto& pedal = static_cast<const PedalButton&>(c);
  if (pedal.axis == "left" || pedal.axis == "right") drawSteerButton(p, box.rect, pedal, ctx);
  else drawPedalPlate(p, box.rect, pedal, ctx);
  if (!pedal.holdable()) p.fillRect(box.rect, theme::kDisabled, 16.0f * ctx.dp);
}

void holdPedal(eng::Component& c, const GesturePoint&) { static_cast<PedalButton&>(c).setHeld(true); }
void releasePedal(eng::Component& c, const GesturePoint&, bool) { static_cast<PedalButton&>(c).setHeld(false); }
void cancelPedal(eng::Component& c) { static_cast<PedalButton&>(c).setHeld(false); }

// --- The steering wheel -----------------------------------------------------------------------------

// The pointer as an offset from the box's centre in radii of the largest circle inside it.
bool wheelOffset(const GesturePoint& at, float& nx, float& ny) {
  const float radius = 0.5f * std::min(at.box.width, at.box.height);
  if (radius <= 0.0f) return false;
  nx = (at.x - at.box.centerX()) / radius;
  ny = (at.y - at.box.centerY()) / radius;
  return true;
}

void grabWheel(eng::Component& c, const GesturePoint& at) {
  float nx = 0.0f, ny = 0.0f;
  if (wheelOffset(at, nx, ny)) static_cast<SteeringWheel&>(c).grab(nx, ny);
}
void turnWheel(eng::Component& c, const GesturePoint& at) {
  float nx = 0.0f, ny = 0.0f;
  if (wheelOffset(at, nx, ny)) static_cast<SteeringWheel&>(c).drag(nx, ny);
}
void releaseWheel(eng::Component& c, const GesturePoint&, bool) { static_cast<SteeringWheel&>(c).release(); }
void cancelWheel(eng::Component& c) { static_cast<SteeringWheel&>(c).release(); }

// A leather rim with grips, three spokes and a hub turned by the wheel's angle; a mark on the
// rim shows the top.
void drawWheel(UiPainter& p, const UiBox& box, const eng::Component& c, const WidgetDrawContext& ctx) {
  const auto& wheel = static_cast<const SteeringWheel&>(c);
  const ScreenRect& r = box.rect;
  const float radius = 0.5f * std::min(r.width, r.height);
  if (radius < 2.0f) return;
  const Point centre{r.centerX(), r.centerY()};
  const float rim = std::max(3.0f, radius * 0.17f);
  const float ring = radius - rim * 0.5f;
  const float turn = wheel.angle() * kPi / 180.0f;
  auto along = [&](float degrees, float dist) {
    const float a = turn + degrees * kPi / 180.0f;
    return Point{centre.x + std::sin(a) * dist, centre.y - std::cos(a) * dist};  // 0 up, clockwise
  };
  p.fillCircle({centre.x, centre.y + 4.0f * ctx.dp}, radius, theme::kShade.faded(0.6f));
  p.fillCircle(centre, radius - rim, Rgba{0.05f, 0.06f, 0.08f, 0.3f});
  p.strokeCircle(centre, ring, wheel.held() ? Rgba{0.26f, 0.22f, 0.2f, 0.97f} : Rgba{0.14f, 0.14f, 0.16f, 0.94f}, rim);
  p.strokeCircle(centre, ring + rim * 0.32f, Rgba{1, 1, 1, 0.12f}, std::max(1.0f, rim * 0.12f));
  for (float grip : {-60.0f, 60.0f}) {  // the hands' grips at ten to two
    const float a0 = turn + (grip - 90.0f - 18.0f) * kPi / 180.0f, a1 = a0 + 36.0f * kPi / 180.0f;
    p.strokeArc(centre, ring, a0, a1, Rgba{0.3f, 0.3f, 0.33f, 0.97f}, rim * 1.08f);
  }
  const Rgba spoke{0.55f, 0.57f, 0.6f, 0.95f};
  for (float s : {90.0f, 180.0f, 270.0f}) p.line(along(s, radius * 0.2f), along(s, ring), spoke, std::max(2.0f, rim * 0.6f));
  p.fillCircle(centre, radius * 0.24f, Rgba{0.2f, 0.21f, 0.24f, 1.0f});
  p.strokeCircle(centre, radius * 0.24f, spoke, std::max(1.0f, rim * 0.18f));
  p.fillCircle(along(0.0f, ring), rim * 0.55f, theme::kAccent);
  if (wheel.held()) p.strokeCircle(centre, radius + 2.0f * ctx.dp, theme::kAccent.faded(0.8f), 2.5f * ctx.dp);
  if (!wheel.holdable()) p.fillCircle(centre, radius, theme::kDisabled);
}

// Ranks: under the Button's press and the Slider's drag, as a pedal with a Button is a button.
[[maybe_unused]] const bool kPedal = registerWidget<PedalButton>(
    {.name = "PedalButton",
     .defaultWidth = 200.0f,
     .defaultHeight = 60.0f,
     .touchRank = 0,
     .gestureRank = 1,
     .gesture = {.down = holdPedal, .up = releasePedal, .cancel = cancelPedal},
     .drawLayer = 10,
     .draw = drawPedal});
[[maybe_unused]] const bool kWheel = registerWidget<SteeringWheel>(
    {.name = "SteeringWheel",
     .defaultWidth = 220.0f,
     .defaultHeight = 220.0f,
     .touchRank = 0,
     .gestureRank = 0,
     .gesture = {.down = grabWheel, .move = turnWheel, .up = releaseWheel, .cancel = cancelWheel, .onePointer = true},
     .drawLayer = 10,
     .draw = drawWheel});

}  // namespace
}  // namespace platform
