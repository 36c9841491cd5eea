// Each parking challenge's rules, as its HUD shows them, measured in the game's own font at the
// Rules label's size: every line is whole (no ellipsis, none dropped) at a text size no smaller
// than the HUD's 24 px.
#include <gtest/gtest.h>
#include <imgui.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/log.h"
#include "level/parking_challenge.h"
#include "platform/ui/imgui/imgui_painter.h"
#include "platform/ui/ui_text_fit.h"

namespace {

using nlohmann::json;

// An EXPECT, since an ASSERT cannot be used in a function that returns a value. A file that does
// not open records a failure and yields a null value; malformed JSON throws, which GoogleTest
// reports as a failure.
json readSceneFile(const std::string& relative) {
  std::ifstream in(std::string(OFFROAD_SOURCE_DIR) + "/scenes/" + relative);
  EXPECT_TRUE(in) << relative;
  return in ? json::parse(in) : json();
}

// Looks at direct entries only and returns the first match. The pointer leads into `list`, so the
// parsed document must outlive it; never pass a temporary.
const json* childNamed(const json& list, const std::string& name) {
  for (const json& o : list)
    if (o.value("name", "") == name) return &o;
  return nullptr;
}

const json* componentOf(const json& o, const std::string& type) {
  if (!o.contains("components")) return nullptr;
  for (const json& c : o["components"])
    if (c.value("type", "") == type) return &c;
  return nullptr;
}

// Keeps empty lines: "a\nb" gives "a" and "b", a trailing newline adds an empty last line, and
// empty text gives one empty line.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> out;
  for (size_t start = 0;;) {
    const size_t end = text.find('\n', start);
    out.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) return out;
    start = end + 1;
  }
}

TEST(ParkingRulesFit, EveryChallengesRulesShowWholeInTheHudsBox) {
  eng::setWarningsQuiet(true);
  ImGui::CreateContext();
  ImGui::GetIO().IniFilename = nullptr;
  const platform::UiFonts fonts = platform::loadUiFonts(platform::defaultFontFolders());
  // The built-in font has other glyph widths, so measuring with it would say nothing about the
  // game. The skip returns at once, hence the context is destroyed first.
  if (fonts.builtIn) {
    ImGui::DestroyContext();
    GTEST_SKIP() << "fonts-dejavu-core is not installed";
  }
  unsigned char* pixels = nullptr;
  int tw = 0, th = 0;
  // Called for its side effect: it builds the font atlas, without which there are no glyph widths
  // to measure. The pixels are not used.
  ImGui::GetIO().Fonts->GetTexDataAsRGBA32(&pixels, &tw, &th);
  ImDrawList list(ImGui::GetDrawListSharedData());
  platform::ImGuiPainter painter(&list, fonts, nullptr);

  const json scene = readSceneFile("GamePlay.json");
  const json* canvas = childNamed(scene["objects"], "Canvas");
  ASSERT_NE(canvas, nullptr);
  const json* hud = childNamed((*canvas)["children"], "ParkingHud");
  ASSERT_NE(hud, nullptr);
  const json* rules = childNamed((*hud)["children"], "Rules");
  ASSERT_NE(rules, nullptr);
  const json& box = *componentOf(*rules, "UiRect");
  // Box and font size come from the scene itself, so narrowing the label or enlarging its text
  // there is tested too.
  const float width = box["width"].get<float>(), height = box["height"].get<float>();
  const float pixels24 = static_cast<float>((*componentOf(*rules, "Text"))["fontSize"].get<int>());
  EXPECT_GE(pixels24, 24.0f) << "the HUD's smallest text";

  for (int n = 1; n <= 5; ++n) {
    SCOPED_TRACE("parking" + std::to_string(n));
    const json root = readSceneFile("gameplay/parking" + std::to_string(n) + ".json");
    const json* challenge = componentOf(root, "ParkingChallenge");
    ASSERT_NE(challenge, nullptr);
    const std::string shown = rulesLine((*challenge)["title"].get<std::string>(), (*challenge)["rules"].get<std::string>());
    const std::vector<std::string> want = linesOf(shown);
    EXPECT_EQ(want.size(), 2u) << "the goal, then what mistakes cost: " << shown;
    // Equality covers every way of not fitting: a wrapped line would add an entry, a dropped one
    // would remove one, and an ellipsis would change the text.
    EXPECT_EQ(platform::fitLines(painter, shown, width, height, pixels24), want) << "nothing cut or dropped";
  }
  ImGui::DestroyContext();
}

}  // namespace
