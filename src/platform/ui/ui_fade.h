// ui_fade.h - panels fade in as they open and out as they close: drawing only.
//
// Each part of the screen under a Canvas root (a panel, the HUD, a button standing alone) is
// drawn at a share of its opacity that rises from kFadeInFrom to 1 over kFadeSeconds after it
// first shows: it takes touches from that frame on, so it is seen on it too, even at a low frame
// rate. What the first drawn frame shows is drawn whole at once. A part that stops showing
// keeps the boxes it was last drawn in for kFadeSeconds, drawn beneath what shows now with an
// opacity falling to 0; those kept boxes are no layout's, so nothing touches them. A part that
// opens where one is still closing waits, undrawn, until that one is gone: one panel at a time,
// never two showing through each other as they swap. Their objects
// are found again by handle each frame: one destroyed since (a scene change) is not drawn.
// Layout, touches and every scene object stay as they are, so a script (and its trace) sees
// exactly what it saw without the fades; only the drawn picture changes for those frames.
#pragma once
#include <cstdint>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "engine/handle.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/ui_painter.h"

namespace platform {

class UiFade {
 public:
  static constexpr float kFadeSeconds = 0.15f;
  static constexpr float kFadeInFrom = 0.5f;  // a part's opacity on the frame it first shows

  // --- Each drawn frame ------------------------------------------------------------------------------
  // Ages what showed in the last frame by `seconds` (not finite or negative: none) and notes
  // what shows now; a part that was not shown last frame starts again from 0.
  void advance(const UiLayout& layout, float seconds);
  // kFadeInFrom..1: how far the part holding box `index` of the layout given to advance has
  // faded in (1 for an index out of range).
  float opacityOf(int index) const;

  // The parts closing at the last advance, each as the boxes it was last drawn in (objects
  // found again in `now`'s engine, without those gone or drawn in `now`) and its opacity.
  struct Closing {
    UiLayout boxes;
    float opacity;
  };
  std::vector<Closing> closingParts(const UiLayout& now) const;

 private:
  struct KeptBox {
    eng::Handle object;
    ScreenRect rect;
  };
  struct KeptPart {
    std::vector<KeptBox> boxes;
    float scale = 1.0f, windowWidth = 0.0f, windowHeight = 0.0f;
    float secondsLeft = 0.0f;
  };
  using PartKey = std::pair<uint32_t, uint32_t>;

  std::map<PartKey, float> ages_;  // by the part's object handle
  std::set<PartKey> waiting_;      // parts held undrawn while one closing where they stand fades out
  std::map<PartKey, KeptPart> shown_;    // each part as drawn at the last advance
  std::map<PartKey, KeptPart> closing_;  // parts that stopped showing, fading out
  const eng::Engine* engine_ = nullptr;  // the engine of the last advance's layout
  std::vector<float> opacity_;                            // by box, for the current frame
  bool started_ = false;                                  // a frame was advanced
};

// Paints through `inner` with every colour's alpha times `opacity` (0..1).
class FadedPainter : public UiPainter {
 public:
  explicit FadedPainter(UiPainter& inner) : inner_(inner) {}
  void setOpacity(float opacity) { opacity_ = opacity; }

  void fillRect(const ScreenRect& r, Rgba c, float rounding) override { inner_.fillRect(r, f(c), rounding); }
  void fillRectGradient(const ScreenRect& r, Rgba top, Rgba bottom) override {
    inner_.fillRectGradient(r, f(top), f(bottom));
  }
  void strokeRect(const ScreenRect& r, Rgba c, float rounding, float thickness) override {
    inner_.strokeRect(r, f(c), rounding, thickness);
  }
  void fillCircle(Point centre, float radius, Rgba c) override { inner_.fillCircle(centre, radius, f(c)); }
  void strokeCircle(Point centre, float radius, Rgba c, float thickness) override {
    inner_.strokeCircle(centre, radius, f(c), thickness);
  }
  void strokeArc(Point centre, float radius, float from, float to, Rgba c, float thickness) override {
    inner_.strokeArc(centre, radius, from, to, f(c), thickness);
  }
  void line(Point a, Point b, Rgba c, float thickness) override { inner_.line(a, b, f(c), thickness); }
  void fillConvex(const Point* points, int count, Rgba c) override { inner_.fillConvex(points, count, f(c)); }
  void polyline(const Point* points, int count, Rgba c, float thickness, bool closed) override {
    inner_.polyline(points, count, f(c), thickness, closed);
  }
  float textWidth(std::string_view text, float pixels, bool bold) override { return inner_.textWidth(text, pixels, bold); }
  void text(Point at, std::string_view text, float pixels, Rgba c, bool bold) override {
    inner_.text(at, text, pixels, f(c), bold);
  }
  bool image(const ScreenRect& r, const Sprite& sprite, Rgba tint) override { return inner_.image(r, sprite, f(tint)); }
  void pushClip(const ScreenRect& r) override { inner_.pushClip(r); }
  void popClip() override { inner_.popClip(); }

 private:
  Rgba f(Rgba c) const { return c.faded(opacity_); }
  UiPainter& inner_;
  float opacity_ = 1.0f;
};

}  // namespace platform
