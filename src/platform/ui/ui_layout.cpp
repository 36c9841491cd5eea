// ui_layout.cpp - laying out the Canvas trees and hit-testing touches.
#include "platform/ui/ui_layout.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/object.h"
#include "platform/ui/ui_elements.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/widget_table.h"

namespace platform {
namespace {

struct Size {
  float width, height;
};

// Default size in window pixels; a zero component means "the parent's".
Size defaultSize(const eng::GameObject& o, float scale) {
  for (const auto& c : o.components())
    if (const WidgetType* w = widgetTypeOf(*c); w && (w->defaultWidth > 0.0f || w->defaultHeight > 0.0f))
      return {w->defaultWidth * scale, w->defaultHeight * scale};
  return {0.0f, 0.0f};
}

// Fractions of the parent's rectangle from its top-left corner.
void anchorFractions(UiAnchor a, float& fx, float& fy) {
  switch (a) {
    case UiAnchor::TopLeft: fx = 0.0f, fy = 0.0f; return;
    case UiAnchor::Top: fx = 0.5f, fy = 0.0f; return;
    case UiAnchor::TopRight: fx = 1.0f, fy = 0.0f; return;
    case UiAnchor::Left: fx = 0.0f, fy = 0.5f; return;
    case UiAnchor::Right: fx = 1.0f, fy = 0.5f; return;
    case UiAnchor::BottomLeft: fx = 0.0f, fy = 1.0f; return;
    case UiAnchor::Bottom: fx = 0.5f, fy = 1.0f; return;
    case UiAnchor::BottomRight: fx = 1.0f, fy = 1.0f; return;
    case UiAnchor::Center:
    case UiAnchor::Stretch: fx = 0.5f, fy = 0.5f; return;
  }
}

ScreenRect place(const eng::GameObject& o, const ScreenRect& parent, float scale) {
  const glm::vec3 lp = o.localPosition();
  const glm::vec3 ls = o.localScale();
  const UiRect* ui = o.getComponent<UiRect>();
  Size size = defaultSize(o, scale);
  if (ui && ui->width > 0.0f) size.width = ui->width * scale;
  if (ui && ui->height > 0.0f) size.height = ui->height * scale;
  if (size.width <= 0.0f) size.width = parent.width;
  if (size.height <= 0.0f) size.height = parent.height;

  ScreenRect r;
  if (ui && ui->anchorKind() == UiAnchor::Stretch) {
    r.x = parent.x + ui->x * scale + lp.x * scale;
    r.y = parent.y + ui->y * scale - lp.y * scale;
    r.width = std::max(0.0f, parent.width - 2.0f * ui->x * scale) * ls.x;
    r.height = std::max(0.0f, parent.height - 2.0f * ui->y * scale) * ls.y;
    return r;
  }
  float fx = 0.5f, fy = 0.5f;
  if (ui) anchorFractions(ui->anchorKind(), fx, fy);
  const float offX = ((ui ? ui->x : 0.0f) + lp.x) * scale;
  const float offY = ((ui ? ui->y : 0.0f) + lp.y) * scale;
  r.width = std::max(0.0f, size.width * ls.x);
  r.height = std::max(0.0f, size.height * ls.y);
  r.x = parent.x + fx * parent.width + offX - fx * r.width;
  r.y = parent.y + fy * parent.height - offY - fy * r.height;
  return r;
}

bool touchTaking(const eng::GameObject& o) {
  const WidgetType* decider = nullptr;
  const eng::Component* by = nullptr;
  for (const auto& c : o.components()) {
    const WidgetType* w = widgetTypeOf(*c);
    if (w && w->touchRank >= 0 && (!decider || w->touchRank > decider->touchRank)) decider = w, by = c.get();
  }
  if (!decider) return false;
  return !decider->takesTouches || decider->takesTouches(*by);
}

// Whether [at, at + size) covers all of [from, from + span), to half a pixel.
bool spansAxis(float at, float size, float from, float span) {
  constexpr float kSlack = 0.5f;
  return at <= from + kSlack && at + size >= from + span - kSlack;
}

// A box placed from its parent's top-left corner on the reference canvas.
bool pinnedTopLeft(const eng::GameObject& o) {
  const UiRect* ui = o.getComponent<UiRect>();
  return ui && ui->anchorKind() == UiAnchor::TopLeft;
}

// How far a box of the reference canvas moves when its parent grew from `span` to `grown`
// along an axis (a phone wider than 16:9, a tablet taller): one in the canvas's first third
// stays at the near edge, one in its last third keeps to the far edge (the pedals, the pause
// button), one between stays centred. Nothing moves where the parent did not grow.
float edgeShift(float at, float size, float from, float span, float grown) {
  const float extra = grown - span;
  if (extra <= 0.5f || span <= 0.0f) return 0.0f;
  const float centre = (at + size * 0.5f - from) / span;
  if (centre < 1.0f / 3.0f) return 0.0f;
  if (centre > 2.0f / 3.0f) return extra;
  return extra * 0.5f;
}

// `rect` is the box drawn and touched; `frame` is the reference canvas's share of it, scaled
// but not grown to the window's shape, with the same top-left corner. A child is placed in
// `rect` as always; one that spans all of `frame` across (a bar along the screen's foot) or
// down, or both (a dimmer, a full-screen panel's backdrop, the HUD's group), takes the whole of
// `rect` that way instead (a text does not: it stays centred over the buttons it names), so it
// fills the window at any aspect ratio. Everything else keeps its size and keeps to the edge
// it stood nearest on the canvas (edgeShift).
void layOut(eng::GameObject& o, const ScreenRect& rect, const ScreenRect& frame, int parent, float scale,
            std::vector<UiBox>& out) {
  const int index = static_cast<int>(out.size());
  out.push_back(UiBox{&o, rect, parent, touchTaking(o)});
  for (eng::GameObject* child : o.children()) {
    if (!child->activeInHierarchy()) continue;
    ScreenRect box = place(*child, rect, scale);
    ScreenRect childFrame = box;
    // A line of text keeps to the canvas, centred over the buttons it names.
    const bool backing = child->getComponent<Text>() == nullptr;
    if (backing && spansAxis(box.x, box.width, frame.x, frame.width)) {
      box.x = childFrame.x = rect.x;
      box.width = rect.width, childFrame.width = frame.width;
    } else if (pinnedTopLeft(*child)) {
      box.x += edgeShift(box.x, box.width, frame.x, frame.width, rect.width);
      childFrame.x = box.x;
    }
    if (backing && spansAxis(box.y, box.height, frame.y, frame.height)) {
      box.y = childFrame.y = rect.y;
      box.height = rect.height, childFrame.height = frame.height;
    } else if (pinnedTopLeft(*child)) {
      box.y += edgeShift(box.y, box.height, frame.y, frame.height, rect.height);
      childFrame.y = box.y;
    }
    layOut(*child, box, childFrame, index, scale, out);
  }
}

}  // namespace

UiLayout UiLayout::compute(const eng::Engine& engine, int windowWidth, int windowHeight) {
  UiLayout layout;
  const float w = static_cast<float>(std::max(1, windowWidth));
  const float h = static_cast<float>(std::max(1, windowHeight));
  layout.scale_ = std::min(w / kReferenceWidth, h / kReferenceHeight);
  layout.windowWidth_ = w, layout.windowHeight_ = h;
  layout.engine_ = &engine;
  const ScreenRect window{0.0f, 0.0f, w, h};
  const float canvasW = kReferenceWidth * layout.scale_, canvasH = kReferenceHeight * layout.scale_;
  const ScreenRect canvas{0.0f, 0.0f, canvasW, canvasH};
  for (eng::GameObject* root : engine.roots()) {
    if (root->name() != "Canvas" || !root->activeInHierarchy()) continue;
    layOut(*root, window, canvas, -1, layout.scale_, layout.boxes_);
  }
  return layout;
}

UiLayout UiLayout::fromBoxes(std::vector<UiBox> boxes, float scale, float windowWidth, float windowHeight) {
  UiLayout layout;
  layout.boxes_ = std::move(boxes);
  layout.scale_ = scale > 0.0f && std::isfinite(scale) ? scale : 1.0f;
  layout.windowWidth_ = windowWidth, layout.windowHeight_ = windowHeight;
  return layout;
}

const UiBox* UiLayout::find(eng::Handle object) const {
  for (const UiBox& b : boxes_)
    if (b.object->handle() == object) return &b;
  return nullptr;
}

const UiBox* UiLayout::touchTarget(float x, float y) const {
  for (auto it = boxes_.rbegin(); it != boxes_.rend(); ++it)
    if (it->takesTouches && it->rect.contains(x, y)) return &*it;
  return nullptr;
}

const UiBox* UiLayout::handlerFor(const UiBox* touched) const {
  for (const UiBox* b = touched; b; b = b->parent >= 0 ? &boxes_[static_cast<size_t>(b->parent)] : nullptr) {
    if (gestureWidgetOf(*b->object).component) return b;
  }
  return nullptr;
}

}  // namespace platform
