// The ImGui painter with the game's fonts, without GL: the shipped font loads, a missing one
// falls back to ImGui's own with one warning, and text cut to its box measures inside the box
// with the real font (the ellipsis glyph included, or "..." with the built-in font).
#include <gtest/gtest.h>
#include <imgui.h>

#include <string>
#include <vector>

#include "engine/log.h"
#include "platform/ui/imgui/imgui_painter.h"
#include "platform/ui/ui_text_fit.h"
#include "support/trace_log.h"

namespace {

struct Context {
  Context() {
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;
  }
  ~Context() { ImGui::DestroyContext(); }
};

int fontWarnings(const leveltest::TraceLog& log) {
  int n = 0;
  for (const auto& e : log.of("warning"))
    if (e.line.dump().find("UI font") != std::string::npos) ++n;
  return n;
}

TEST(ImGuiPainter, AMissingFontFallsBackToTheBuiltInOneWithOneWarning) {
  eng::setWarningsQuiet(true);
  leveltest::TraceLog log;
  {
    Context c;
    const platform::UiFonts fonts = platform::loadUiFonts({"/nonexistent/fonts", "/also/not/here"});
    EXPECT_TRUE(fonts.builtIn);
    ASSERT_NE(fonts.regular, nullptr);
    EXPECT_EQ(fontWarnings(log), 1);
  }
  {
    Context c;
    const platform::UiFonts fonts = platform::loadUiFonts(platform::defaultFontFolders());
    if (fonts.builtIn) GTEST_SKIP() << "fonts-dejavu-core is not installed";
    EXPECT_NE(fonts.bold, fonts.regular);
    EXPECT_EQ(fontWarnings(log), 1);  // no second warning
  }
}

TEST(ImGuiPainter, TextCutToItsBoxFitsWithTheRealFont) {
  eng::setWarningsQuiet(true);
  for (const std::vector<std::string>& folders : {platform::defaultFontFolders(), std::vector<std::string>{}}) {
    Context c;
    const platform::UiFonts fonts = platform::loadUiFonts(folders);
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    ImGui::GetIO().Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    SCOPED_TRACE(fonts.builtIn ? "built-in font" : "DejaVu Sans");
    ImDrawList list(ImGui::GetDrawListSharedData());
    platform::ImGuiPainter painter(&list, fonts, nullptr);
    const std::string line = painter.textWidth("x", 24) > 0 ? "Adverts help us keep the hills open for free." : "";
    for (bool bold : {false, true})
      for (float width : {60.0f, 140.0f, 300.0f}) {
        const std::string cut = platform::fitLine(painter, line, width, 24, bold);
        EXPECT_LE(painter.textWidth(cut, 24, bold), width) << cut;
        EXPECT_NE(cut, line);
        EXPECT_NE(cut.find("\xE2\x80\xA6"), std::string::npos) << cut;
      }
    if (!fonts.builtIn) {
      EXPECT_GT(painter.textWidth(line, 24, true), painter.textWidth(line, 24, false));
    }
    EXPECT_EQ(platform::fitLine(painter, line, 2000, 24), line);
  }
}

}  // namespace
