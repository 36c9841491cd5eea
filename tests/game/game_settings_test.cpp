// The game settings file: the shipped file reads cleanly, and every kind of bad content is
// reported with the file and the key while the rest keeps its defaults.
#include "game/game_settings.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/device/url_policy.h"

namespace {

using frame::GameSettings;

// The same seven keys that validLinks() writes. The shipped-file test goes through this list, so a
// link added to the settings is checked there once its key stands here too.
const char* const kLinkKeys[] = {"privacy", "moreGames", "rateUs", "share", "menuAd", "modeSelection", "menuGame"};

// Gives the "links" member without the outer braces, so a test can put "{" before it and add
// further members after a comma. Each address is a valid https one, which means that any error
// reported comes from what the test itself added.
std::string validLinks() {
  return R"("links": {"privacy": "https://a.example/p", "moreGames": "https://a.example/m",
    "rateUs": "https://a.example/r", "share": "https://a.example/s", "menuAd": "https://a.example/1",
    "modeSelection": "https://a.example/2", "menuGame": "https://a.example/3"})";
}

TEST(GameSettings, ShippedFileReadsWithoutErrors) {
  std::vector<std::string> errors;
  // load() adds to the caller's list instead of throwing, so an empty list is the sign of a clean
  // read.
  GameSettings s = GameSettings::load(frame::defaultGameSettingsPath(), errors);
  EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
  for (const char* key : kLinkKeys) {
    SCOPED_TRACE(key);
    const std::string* url = s.links.byKey(key);
    // Has to stop the test here: byKey() answers an unknown key with null, and the next lines
    // dereference the pointer.
    ASSERT_NE(url, nullptr);
    EXPECT_TRUE(platform::isOpenableUrl(*url));
    EXPECT_EQ(url->rfind("https://", 0), 0u);
  }
  EXPECT_TRUE(s.ads.rewardedFill);
  // Stricter than the reader, which also accepts a length of 0; the shipped file must give the
  // rewarded video a real length.
  EXPECT_GT(s.ads.rewardedVideoSeconds, 0.0);
}

TEST(GameSettings, ValuesAreRead) {
  std::vector<std::string> errors;
  // parse() takes the text itself, and "game.json" is the label its messages start with. The
  // interstitial block leaves out readyAtStart so that one absent key is covered as well.
  GameSettings s = GameSettings::parse("{" + validLinks() + R"(, "ads": {
      "rewarded": {"fill": false, "readyAtStart": false, "loadSeconds": 2.5, "videoSeconds": 0, "outcome": "close"},
      "interstitial": {"fill": false, "loadSeconds": 4}}})",
                                       "game.json", errors);
  ASSERT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
  EXPECT_EQ(s.links.privacy, "https://a.example/p");
  EXPECT_EQ(s.links.menuGame, "https://a.example/3");
  EXPECT_FALSE(s.ads.rewardedFill);
  EXPECT_FALSE(s.ads.rewardedReadyAtStart);
  EXPECT_DOUBLE_EQ(s.ads.rewardedLoadSeconds, 2.5);
  // Zero is the lowest length accepted; the bad-content cases show -1 being refused.
  EXPECT_DOUBLE_EQ(s.ads.rewardedVideoSeconds, 0.0);
  EXPECT_EQ(s.ads.rewardedOutcome, platform::RewardedOutcome::Close);
  EXPECT_FALSE(s.ads.interstitialFill);
  EXPECT_TRUE(s.ads.interstitialReadyAtStart) << "absent keys keep their defaults";
  EXPECT_DOUBLE_EQ(s.ads.interstitialLoadSeconds, 4.0);
  EXPECT_EQ(s.links.byKey("nothing"), nullptr);
}

// Runs a table in which each text is parsed on its own with a fresh error list. Parsing must hand
// back usable settings even when the text was not JSON at all, because the checks at the end of
// the loop read them in every case.
TEST(GameSettings, BadContentIsReportedWithFileAndKey) {
  struct Case {
    const char* name;
    std::string text;
    // Looked for inside errors[0], so the message a case is about must be the first one reported.
    std::string expected;  // part of the first message
    // Cases that leave this out expect exactly one message, which also shows that a single fault
    // does not set off others.
    size_t count = 1;      // messages in all
  };
  // Shared by the cases whose fault lies outside the links; the cases about a link write out their
  // own set with one entry missing or changed.
  const std::string links = validLinks();
  const Case cases[] = {
      {"not JSON", "{\n  \"links\": {\n  \"privacy\" \"x\"", "game.json: line 3"},
      {"top level not an object", "[1, 2]", "game.json: a settings file holds an object, found an array"},
      {"links missing", "{}", "game.json: links.privacy: missing", 7},
      {"key written twice", "{" + links + R"(, "ads": {"interstitial": {"loadSeconds": 1, "loadSeconds": 2}}})",
       "game.json: key \"loadSeconds\" is written twice"},
      {"one link missing", R"({"links": {"privacy": "https://a.example/p", "moreGames": "https://a.example/m",
         "rateUs": "https://a.example/r", "share": "https://a.example/s", "menuAd": "https://a.example/1",
         "modeSelection": "https://a.example/2"}})",
       "game.json: links.menuGame: missing"},
      {"link of the wrong kind", R"({"links": {"privacy": 7, "moreGames": "https://a.example/m",
         "rateUs": "https://a.example/r", "share": "https://a.example/s", "menuAd": "https://a.example/1",
         "modeSelection": "https://a.example/2", "menuGame": "https://a.example/3"}})",
       "game.json: links.privacy: expected a text, found an integer"},
      {"link that is a script", R"j({"links": {"privacy": "javascript:alert(1)", "moreGames": "https://a.example/m",
         "rateUs": "https://a.example/r", "share": "https://a.example/s", "menuAd": "https://a.example/1",
         "modeSelection": "https://a.example/2", "menuGame": "https://a.example/3"}})j",
       "game.json: links.privacy: \"javascript:alert(1)\" is not a web address"},
      {"unknown top-level key", "{" + links + R"(, "adz": 1})", "game.json: adz: unknown setting"},
      {"unknown advert key", "{" + links + R"(, "ads": {"rewarded": {"fil": true}}})",
       "game.json: ads.rewarded.fil: unknown setting (did you mean \"ads.rewarded.fill\"?)"},
      {"negative seconds", "{" + links + R"(, "ads": {"interstitial": {"loadSeconds": -1}}})",
       "game.json: ads.interstitial.loadSeconds: expected seconds of 0 or more"},
      {"seconds as text", "{" + links + R"(, "ads": {"rewarded": {"videoSeconds": "5"}}})",
       "game.json: ads.rewarded.videoSeconds: expected a number, found a text"},
      {"unknown outcome", "{" + links + R"(, "ads": {"rewarded": {"outcome": "win"}}})",
       "game.json: ads.rewarded.outcome: expected \"complete\", \"close\" or \"fail\""},
      {"fill not a flag", "{" + links + R"(, "ads": {"rewarded": {"fill": 1}}})",
       "game.json: ads.rewarded.fill: expected true or false, found an integer"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> errors;
    GameSettings s = GameSettings::parse(c.text, "game.json", errors);
    // Must be an ASSERT, since errors[0] is read next and an empty list has no first entry. A
    // wrong count therefore ends the whole test, and the cases after it do not run.
    ASSERT_EQ(errors.size(), c.count) << ::testing::PrintToString(errors);
    EXPECT_NE(errors[0].find(c.expected), std::string::npos) << errors[0];
    // Whatever was wrong keeps its default.
    const GameSettings defaults;
    EXPECT_EQ(s.ads.rewardedFill, defaults.ads.rewardedFill);
    EXPECT_EQ(s.ads.rewardedOutcome, defaults.ads.rewardedOutcome);
    // Compared with 0 and not with the default: this is the line that fails if the refused -1 gets
    // through to the settings.
    EXPECT_GE(s.ads.interstitialLoadSeconds, 0.0);
  }
}

// Puts faults in three separate parts of one text. The total is reached only if reading goes on
// after each fault, so a reader that stopped at the first bad link would fail here.
TEST(GameSettings, SeveralProblemsAreAllReported) {
  std::vector<std::string> errors;
  GameSettings::parse(R"({"links": {"privacy": "ftp://x"}, "ads": {"rewarded": {"loadSeconds": -2}}, "extra": 1})",
                      "game.json", errors);
  // privacy refused, six links missing, a negative time and an unknown key.
  EXPECT_EQ(errors.size(), 9u) << ::testing::PrintToString(errors);
}

// Covers two kinds of unreadable path: one where nothing exists and one that exists but is a
// folder. On some systems a folder can be opened as a stream and fails only when it is read, so a
// check on opening alone would miss it.
TEST(GameSettings, UnreadableFilesAreReportedByPath) {
  const std::string missing = (std::filesystem::temp_directory_path() / "offroad-no-such-settings.json").string();
  const std::string folder = std::filesystem::temp_directory_path().string();
  for (const std::string& path : {missing, folder}) {
    SCOPED_TRACE(path);
    std::vector<std::string> errors;
    GameSettings s = GameSettings::load(path, errors);
    ASSERT_EQ(errors.size(), 1u);
    // The message must begin with the path exactly as it was passed in, followed by a colon and a
    // space.
    EXPECT_EQ(errors[0].rfind(path + ": ", 0), 0u) << errors[0];
    EXPECT_TRUE(s.links.privacy.empty());
  }
}

TEST(GameSettings, InstalledSettingsAreTheOnesInForce) {
  GameSettings s;
  s.links.rateUs = "https://a.example/rate";
  frame::installGameSettings(s);
  EXPECT_EQ(frame::gameSettings().links.rateUs, "https://a.example/rate");
  // Also the clean-up: the installed settings outlive this test, so later tests in the same
  // process would otherwise find the rateUs address. The check before it is an EXPECT, so this
  // line is reached even when that check fails.
  frame::installGameSettings(GameSettings{});
  EXPECT_TRUE(frame::gameSettings().links.rateUs.empty());
}

}  // namespace
