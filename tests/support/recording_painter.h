// recording_painter.h - a UiPainter that keeps what it was asked to draw, for the UI's tests.
//
// Text is measured as a fixed-width font: each character (not byte) is half the text's height
// wide, so a test can work out what fits. The clip in force is kept with each text.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/ui_painter.h"

namespace uitest {

struct DrawnText {
  platform::Point at;
  std::string text;
  float pixels;
  float width;
  platform::ScreenRect clip;
  bool clipped;
};

class RecordingPainter : public platform::UiPainter {
 public:
  std::vector<DrawnText> texts;
  std::vector<platform::ScreenRect> rects;
  int shapes = 0;
  int images = 0;

  static size_t characters(std::string_view s) {
    size_t n = 0;
    for (char c : s)
      if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
  }

  void fillRect(const platform::ScreenRect& r, platform::Rgba, float) override { rects.push_back(r), ++shapes; }
  void fillRectGradient(const platform::ScreenRect& r, platform::Rgba, platform::Rgba) override {
    rects.push_back(r), ++shapes;
  }
  void strokeRect(const platform::ScreenRect&, platform::Rgba, float, float) override { ++shapes; }
  void fillCircle(platform::Point, float, platform::Rgba) override { ++shapes; }
  void strokeCircle(platform::Point, float, platform::Rgba, float) override { ++shapes; }
  void strokeArc(platform::Point, float, float, float, platform::Rgba, float) override { ++shapes; }
  void line(platform::Point, platform::Point, platform::Rgba, float) override { ++shapes; }
  void fillConvex(const platform::Point*, int, platform::Rgba) override { ++shapes; }
  void polyline(const platform::Point*, int, platform::Rgba, float, bool) override { ++shapes; }
  float textWidth(std::string_view text, float pixels, bool = false) override {
    return 0.5f * pixels * static_cast<float>(characters(text.substr(0, text.find('\n'))));
  }
  void text(platform::Point at, std::string_view text, float pixels, platform::Rgba, bool) override {
    texts.push_back({at, std::string(text), pixels, textWidth(text, pixels), clips_.empty() ? platform::ScreenRect{} : clips_.back(),
                     !clips_.empty()});
  }
  bool image(const platform::ScreenRect&, const platform::Sprite&, platform::Rgba) override {
    ++images;
    return false;
  }
  void pushClip(const platform::ScreenRect& r) override { clips_.push_back(r); }
  void popClip() override {
    if (!clips_.empty()) clips_.pop_back();
  }
  size_t openClips() const { return clips_.size(); }

 private:
  std::vector<platform::ScreenRect> clips_;
};

}  // namespace uitest
