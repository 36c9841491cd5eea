// menu_art.cpp - flags and the garage card, drawn in the theme.
#include "menu/menu_art.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>
#include <vector>

#include "engine/log.h"
#include "engine/object.h"
#include "engine/registry.h"
#include "menu/main_menu.h"
#include "platform/ui/ui_elements.h"
#include "platform/ui/ui_icons.h"
#include "platform/ui/ui_text_fit.h"
#include "platform/ui/ui_theme.h"
#include "platform/ui/widget_drawing.h"
#include "platform/ui/widget_table.h"

namespace {

using namespace platform::widget_drawing;

// Draws two widgets, a country flag and the garage card, through functions registered with the
// widget table during static initialisation. The flag path fits a cloth into the widget's box,
// clips to it and hands over to one painter per country, whose measures are fractions of the cloth
// so that it scales. The card keeps no state: at each draw it reads CarIndex, the vehicle's texts
// and the Buy button from MainMenu::instance. A new country needs an entry in this list, which
// awake checks, and a branch in drawFlag.
constexpr std::array<const char*, 4> kCountries = {"Canada", "Brazil", "India", "Norway"};

// --- Flags ----------------------------------------------------------------------------------------

// The flag's cloth: 3:2 (Norway 22:16, close enough at this size), centred in the box.
ScreenRect cloth(const ScreenRect& r) {
  // Fits by width first, then by height if that is too tall. A 300 x 100 box would need a height
  // of 200, so the cloth becomes 150 x 100 with 75 free on each side.
  float w = r.width, h = r.width * 2.0f / 3.0f;
  if (h > r.height) h = r.height, w = h * 1.5f;
  return {r.x + (r.width - w) * 0.5f, r.y + (r.height - h) * 0.5f, w, h};
}

void canada(UiPainter& p, const ScreenRect& f) {
  const Rgba red{0.85f, 0.1f, 0.12f, 1};
  p.fillRect(f, theme::kText);
  p.fillRect({f.x, f.y, f.width * 0.25f, f.height}, red);
  p.fillRect({f.x + f.width * 0.75f, f.y, f.width * 0.25f, f.height}, red);
  // A maple leaf, simplified: a star of eleven points over a short stem.
  const Point c{f.x + f.width * 0.5f, f.y + f.height * 0.47f};
  const float rr = f.height * 0.32f;
  std::vector<Point> leaf;
  // Even points are tips at the full radius, odd ones are notches at 0.55 of it. The first angle
  // points straight up, and the steps are half of one eleventh of a turn.
  for (int i = 0; i < 22; ++i) {
    const float a = -kPi / 2.0f + static_cast<float>(i) * kPi / 11.0f;
    const float k = i % 2 == 0 ? 1.0f : 0.55f;
    leaf.push_back({c.x + std::cos(a) * rr * k, c.y + std::sin(a) * rr * k});
  }
  // The star is not convex, so each tip is filled as its own triangle with the notches beside it.
  // Adding 21 modulo 22 means one point back: tip 0 uses points 1 and 21.
  for (int i = 0; i < 22; i += 2) {
    const Point tri[3] = {leaf[static_cast<size_t>(i)], leaf[static_cast<size_t>((i + 1) % 22)],
                          leaf[static_cast<size_t>((i + 21) % 22)]};
    p.fillConvex(tri, 3, red);
  }
  // Fills the middle that the triangles leave open; 0.56 reaches just past the notches at 0.55, so
  // no seam shows.
  p.fillCircle(c, rr * 0.56f, red);
  p.line(c, {c.x, c.y + rr * 1.25f}, red, std::max(1.5f, f.height * 0.05f));
}

void brazil(UiPainter& p, const ScreenRect& f) {
  p.fillRect(f, Rgba{0.0f, 0.6f, 0.29f, 1});
  const float mx = f.width * 0.085f, my = f.height * 0.12f;
  const Point diamond[4] = {{f.x + mx, f.centerY()}, {f.centerX(), f.y + my}, {f.x + f.width - mx, f.centerY()},
                            {f.centerX(), f.y + f.height - my}};
  p.fillConvex(diamond, 4, Rgba{1.0f, 0.87f, 0.0f, 1});
  const Point c{f.centerX(), f.centerY()};
  p.fillCircle(c, f.height * 0.25f, Rgba{0.0f, 0.15f, 0.46f, 1});
  // The band is the top of a larger circle centred below the disc: 0.45 down less a radius of 0.5
  // puts its crest 0.05 of the flag's height above the disc's centre.
  p.strokeArc({c.x - f.height * 0.05f, c.y + f.height * 0.45f}, f.height * 0.5f, -kPi * 0.66f, -kPi * 0.38f,
              theme::kText, std::max(1.0f, f.height * 0.045f));
}

void india(UiPainter& p, const ScreenRect& f) {
  const float band = f.height / 3.0f;
  p.fillRect({f.x, f.y, f.width, band}, Rgba{1.0f, 0.6f, 0.2f, 1});
  p.fillRect({f.x, f.y + band, f.width, band}, theme::kText);
  // Takes whatever height is left instead of a third band, so rounding cannot leave a strip
  // uncovered at the bottom.
  p.fillRect({f.x, f.y + 2 * band, f.width, f.height - 2 * band}, Rgba{0.07f, 0.53f, 0.03f, 1});
  const Rgba navy{0.0f, 0.0f, 0.5f, 1};
  const Point c{f.centerX(), f.centerY()};
  const float rr = band * 0.42f;
  p.strokeCircle(c, rr, navy, std::max(1.0f, band * 0.07f));
  for (int i = 0; i < 12; ++i) {  // 24 spokes read as a blur at this size; 12 read as a wheel
    // Each line crosses the whole wheel and so gives two opposite spokes; steps of 30 degrees make
    // 12 directions.
    const float a = static_cast<float>(i) * kPi / 6.0f;
    p.line({c.x - std::cos(a) * rr, c.y - std::sin(a) * rr}, {c.x + std::cos(a) * rr, c.y + std::sin(a) * rr}, navy,
           std::max(0.8f, band * 0.03f));
  }
}

void norway(UiPainter& p, const ScreenRect& f) {
  p.fillRect(f, Rgba{0.73f, 0.05f, 0.18f, 1});
  // Works on a grid of 22 by 16 units. Across, that gives 6 red, 1 white, 2 blue, 1 white and 12
  // red; the blue cross must come after the white one it lies on.
  const float u = f.width / 22.0f, v = f.height / 16.0f;
  p.fillRect({f.x + 6 * u, f.y, 4 * u, f.height}, theme::kText);
  p.fillRect({f.x, f.y + 6 * v, f.width, 4 * v}, theme::kText);
  const Rgba blue{0.0f, 0.13f, 0.36f, 1};
  p.fillRect({f.x + 7 * u, f.y, 2 * u, f.height}, blue);
  p.fillRect({f.x, f.y + 7 * v, f.width, 2 * v}, blue);
}

void drawFlag(UiPainter& p, const UiBox& box, const eng::Component& c, const WidgetDrawContext& ctx) {
  const auto& flag = static_cast<const UiFlag&>(c);
  const ScreenRect f = cloth(box.rect);
  ScreenRect shadow = f;
  shadow.y += 3.0f * ctx.dp;
  // Drawn before the clip is set, because the shadow reaches 3 dp below the cloth and would be cut
  // off.
  p.fillRect(shadow, theme::kShade, 4.0f * ctx.dp);
  p.pushClip(f);
  if (flag.country == "Canada") canada(p, f);
  else if (flag.country == "Brazil") brazil(p, f);
  else if (flag.country == "India") india(p, f);
  else if (flag.country == "Norway") norway(p, f);
  else p.fillRect(f, theme::kText);
  p.popClip();
  // Comes after popClip so that the clip cannot trim the outline.
  p.strokeRect(f, Rgba{0, 0, 0, 0.35f}, 0.0f, std::max(1.0f, ctx.dp));
}

// --- The garage card --------------------------------------------------------------------------------

const platform::Text* childText(const eng::GameObject& o, const char* name) {
  const eng::GameObject* child = o.findChild(name);
  return child ? child->getComponent<platform::Text>() : nullptr;
}

// "900 N m, 45 km/h, 1200 kg" -> its parts.
std::vector<std::string_view> parts(std::string_view s) {
  std::vector<std::string_view> out;
  while (!s.empty()) {
    const size_t at = s.find(", ");
    out.push_back(s.substr(0, at));
    if (at == std::string_view::npos) break;
    s.remove_prefix(at + 2);
  }
  return out;
}

void drawGarageCard(UiPainter& p, const UiBox& box, const eng::Component&, const WidgetDrawContext& ctx) {
  const MainMenu* menu = MainMenu::instance.get();
  // Draws nothing without a menu or a valid index. CarIndex changes at the arrow press, so the
  // card shows the new vehicle a second before VehicleActive does.
  if (!menu || menu->CarIndex < 0 || static_cast<size_t>(menu->CarIndex) >= menu->Vehicles.size()) return;
  const eng::GameObject* vehicle = menu->Vehicles[static_cast<size_t>(menu->CarIndex)].get();
  if (!vehicle) return;
  const ScreenRect& r = box.rect;
  const platform::Text* name = childText(*vehicle, "Name");
  const platform::Text* figures = childText(*vehicle, "Figures");
  const platform::Button* buy = menu->BuyBtn.get();
  // The visible Buy button stands for "not owned", since Enable shows it only then; this saves a
  // second look at the store.
  const bool locked = buy && buy->object().activeInHierarchy();
  const float lockW = locked ? 40.0f * ctx.dp : 0.0f;
  if (locked) platform::drawIcon(p, "lock", {r.x, r.y + 8.0f * ctx.dp, 30.0f * ctx.dp, 30.0f * ctx.dp}, theme::kAccent);
  platform::drawTextInBox(p, {r.x + lockW, r.y, r.width - lockW, 52.0f * ctx.scale}, name ? name->text : "",
                          40.0f * ctx.scale, theme::kText, TextAlign::Left, true);
  if (!figures) return;
  // One chip a figure, side by side under the caption.
  const std::vector<std::string_view> list = parts(figures->text);
  // Also keeps the division by the list size below from dividing by zero.
  if (list.empty()) return;
  const float gap = 10.0f * ctx.scale;
  // The gaps come off before the split: a width of 320 with three figures and a gap of 10 gives
  // chips of 100, starting at 0, 110 and 220.
  const float chipW = (r.width - gap * static_cast<float>(list.size() - 1)) / static_cast<float>(list.size());
  const float chipY = r.y + 92.0f * ctx.scale, chipH = 50.0f * ctx.scale;
  for (size_t i = 0; i < list.size(); ++i) {
    const ScreenRect chip{r.x + static_cast<float>(i) * (chipW + gap), chipY, chipW, chipH};
    p.fillRect(chip, Rgba{1, 1, 1, 0.08f}, chipH * 0.3f);
    platform::drawTextInBox(p, chip, list[i], 26.0f * ctx.scale, theme::kText, TextAlign::Centre, true);
  }
}

[[maybe_unused]] const bool kFlag = platform::registerWidget<UiFlag>({.name = "UiFlag", .drawLayer = 10, .draw = drawFlag});
[[maybe_unused]] const bool kCard =
    platform::registerWidget<GarageCard>({.name = "GarageCard", .drawLayer = 10, .draw = drawGarageCard});

}  // namespace

// Only warns and leaves the field alone. The comparison is exact, so "canada" is reported and
// drawFlag falls through to the plain cloth.
void UiFlag::awake() {
  if (std::find(kCountries.begin(), kCountries.end(), country) == kCountries.end())
    eng::warn(object().path() + ": UiFlag.country: \"" + country +
              "\" is not Canada, Brazil, India or Norway; a white flag is drawn");
}

OFFROAD_COMPONENT(UiFlag) { t.field("country", &UiFlag::country); }
// Has no fields to bind, because the card takes its content from the menu.
OFFROAD_COMPONENT(GarageCard) {}
