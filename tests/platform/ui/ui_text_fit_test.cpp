// Text keeps to its box: a line too wide is cut with an ellipsis at a character boundary, lines
// below the box are dropped with an ellipsis on the last one shown, and every line is drawn
// inside the box under a clip to it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/ui_text_fit.h"
#include "support/recording_painter.h"

namespace {

using platform::ScreenRect;
using uitest::RecordingPainter;

const std::string kEllipsis = "\xE2\x80\xA6";

struct FitCase {
  const char* name;
  std::string text;
  float width, height, pixels;  // with the painter's font each character is pixels / 2 wide
  std::vector<std::string> expected;
};

TEST(UiTextFit, CutsLinesToTheirBox) {
  const FitCase cases[] = {
      {"fits as it is", "Play", 100, 30, 20, {"Play"}},
      {"exactly the width", "0123456789", 100, 30, 20, {"0123456789"}},
      {"one character too many", "0123456789A", 100, 30, 20, {"012345678" + kEllipsis}},
      {"a trailing space before the cut goes", "Torque and speed", 80, 30, 20, {"Torque" + kEllipsis}},
      {"two-byte letters are never split", "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", 50, 30, 20,
       {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9" + kEllipsis}},
      {"box narrower than the ellipsis: nothing", "Play", 8, 30, 20, {""}},
      {"two lines that fit", "One\nTwo", 100, 50, 20, {"One", "Two"}},
      {"a second line that has no room is dropped, the first says so", "One\nTwo", 100, 30, 20,
       {"One" + kEllipsis}},
      {"box lower than one line: no lines", "One", 100, 10, 20, {}},
      {"an empty text is one empty line", "", 100, 30, 20, {""}},
  };
  for (const FitCase& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingPainter p;
    EXPECT_EQ(platform::fitLines(p, c.text, c.width, c.height, c.pixels), c.expected);
  }
}

TEST(UiTextFit, DrawsEveryLineInsideItsBoxUnderAClip) {
  const ScreenRect box{100, 200, 160, 60};
  const char* texts[] = {"Short", "A label far too long for the narrow box it sits in",
                         "We keep your progress on this device only.\nAdverts help us keep the hills open.\nThird"};
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    RecordingPainter p;
    for (auto align : {platform::TextAlign::Centre, platform::TextAlign::Left, platform::TextAlign::Right})
      platform::drawTextInBox(p, box, text, 24, platform::Rgba{}, align);
    ASSERT_FALSE(p.texts.empty());
    EXPECT_EQ(p.openClips(), 0u);
    for (const uitest::DrawnText& t : p.texts) {
      EXPECT_TRUE(t.clipped);
      EXPECT_GE(t.at.x, box.x - 0.01f);
      EXPECT_LE(t.at.x + t.width, box.x + box.width + 0.01f);
      EXPECT_GE(t.at.y, box.y - 0.01f);
      EXPECT_LE(t.at.y + t.pixels, box.y + box.height + 0.01f);
    }
  }
}

// A text drawn in part (a typewriter's) keeps the whole text's layout: every part of a line starts
// where the whole line does, on the same row, at every alignment; a cut line's ellipsis waits
// until all of the line that fits is shown.
TEST(UiTextFit, APartOfTheTextIsDrawnWhereTheWholeTextPutsIt) {
  const ScreenRect box{100, 200, 160, 100};
  const std::string text = "Centred line\nA second line far too long\n\xC3\xA9t\xC3\xA9";
  for (auto align : {platform::TextAlign::Centre, platform::TextAlign::Left, platform::TextAlign::Right}) {
    SCOPED_TRACE(static_cast<int>(align));
    RecordingPainter whole;
    platform::drawTextInBox(whole, box, text, 20, platform::Rgba{}, align);
    ASSERT_EQ(whole.texts.size(), 3u);
    ASSERT_EQ(whole.texts[1].text, "A second line f" + kEllipsis) << "the fixture's second line is cut";
    for (size_t shown = 0; shown <= text.size(); ++shown) {
      if (shown < text.size() && (static_cast<unsigned char>(text[shown]) & 0xC0) == 0x80) continue;
      SCOPED_TRACE(shown);
      RecordingPainter part;
      platform::drawTextInBox(part, box, text, 20, platform::Rgba{}, align, false, shown);
      ASSERT_LE(part.texts.size(), whole.texts.size());
      for (size_t i = 0; i < part.texts.size(); ++i) {
        EXPECT_FLOAT_EQ(part.texts[i].at.x, whole.texts[i].at.x) << "line " << i;
        EXPECT_FLOAT_EQ(part.texts[i].at.y, whole.texts[i].at.y) << "line " << i;
        EXPECT_EQ(whole.texts[i].text.compare(0, part.texts[i].text.size(), part.texts[i].text), 0)
            << part.texts[i].text << " starts line " << i;
      }
      // What shows is the shown part of each line, no more: the cut line's ellipsis included
      // only once that line has been shown up to its cut.
      const size_t secondStart = text.find('\n') + 1, thirdStart = text.find('\n', secondStart) + 1;
      const bool secondWhole = shown >= thirdStart - 1;
      if (shown > secondStart && shown < thirdStart - 1) {
        EXPECT_EQ(part.texts[1].text.find(kEllipsis), std::string::npos) << "no ellipsis while its line types";
      }
      if (secondWhole) {
        EXPECT_EQ(part.texts[1].text, whole.texts[1].text);
      }
      EXPECT_EQ(part.texts.size(), shown == 0 ? 0u : shown <= secondStart ? 1u : shown <= thirdStart ? 2u : 3u);
    }
  }
}

TEST(UiTextFit, AFontTallerThanItsBoxShrinksToIt) {
  RecordingPainter p;
  platform::drawTextInBox(p, {0, 0, 400, 30}, "Title", 48, platform::Rgba{});
  ASSERT_EQ(p.texts.size(), 1u);
  EXPECT_FLOAT_EQ(p.texts[0].pixels, 30.0f);
  EXPECT_EQ(p.texts[0].text, "Title");
}

}  // namespace
