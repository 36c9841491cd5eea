// level_picture.cpp - the picture source and the button's picture widget.
#include "game/level_picture.h"

#include <algorithm>
#include <utility>

#include "engine/object.h"
#include "engine/registry.h"
#include "platform/ui/ui_elements.h"
#include "platform/ui/ui_theme.h"
#include "platform/ui/widget_table.h"

namespace frame {
namespace {

LevelPictureSource& source() {
  static LevelPictureSource s;
  return s;
}

}  // namespace

void setLevelPictureSource(LevelPictureSource s) { source() = std::move(s); }

std::shared_ptr<platform::Sprite> levelPicture(int level) {
  return source() ? source()(level) : nullptr;
}

}  // namespace frame

namespace {

// 16:9 across the button, under its caption; the lock or open mark and the best time draw
// over its lower part.
void drawLevelPicture(platform::UiPainter& p, const platform::UiBox& box, const eng::Component& c,
                      const platform::WidgetDrawContext& ctx) {
  const auto& pic = static_cast<const LevelPicture&>(c);
  if (!pic.picture) return;
  const platform::ScreenRect& b = box.rect;
  const float inset = 6.0f * ctx.scale;
  const float w = b.width - 2 * inset;
  const float h = std::min(w * 9.0f / 16.0f, b.height - 58.0f * ctx.scale);
  if (w <= 0.0f || h <= 0.0f) return;
  const platform::ScreenRect r{b.x + inset, b.y + 52.0f * ctx.scale, w, h};
  const auto* image = c.object().getComponent<platform::Image>();
  const bool open = image && image->raycastTarget;
  const platform::Rgba tint = open ? platform::Rgba{1, 1, 1, 1} : platform::Rgba{0.45f, 0.45f, 0.5f, 1};
  if (!p.image(r, *pic.picture, tint)) return;
  // A shade along the bottom keeps the mark's words readable over the picture.
  const platform::ScreenRect foot{r.x, r.y + r.height * 0.4f, r.width, r.height * 0.6f};
  p.fillRectGradient(foot, platform::Rgba{0, 0, 0, 0}, platform::Rgba{0, 0, 0, 0.7f});
  p.strokeRect(r, platform::theme::kPanelEdge, 0.0f, std::max(1.0f, ctx.dp));
}

// Above the button's plate (layer 0) and its feedback, under its children.
[[maybe_unused]] const bool kLevelPicture = platform::registerWidget<LevelPicture>(
    {.name = "LevelPicture", .drawLayer = 5, .draw = drawLevelPicture});

}  // namespace

void LevelPicture::awake() { picture = frame::levelPicture(level); }

OFFROAD_COMPONENT(LevelPicture) { t.field("level", &LevelPicture::level); }
