// The settings file: typed reads by dotted key, fallbacks, and faults naming file and key.
#include <gtest/gtest.h>

#include "content/settings_file.h"
#include "content_test_support.h"

namespace {

// Reads settings from JSON, both from text and from files on disk, and checks the values, the
// fallbacks and the fault messages that come back. The tests follow one path: build a
// SettingsFile, read dotted keys with a fallback, then look at errors(), which grows as faulty
// keys are read. The first two tests share this text, which holds two values of an unexpected kind
// on purpose: a number under links.more and a word under ads.loadSeconds.
const char* kSettings = R"({
  "links": {"privacy": "https://example.org/privacy", "more": 5},
  "ads": {"rewardedFill": 0.8, "testMode": true, "loadSeconds": "two"},
  "music": 0.5
})";

TEST(SettingsFile, ReadsTypedValuesByDottedKey) {
  content::SettingsFile s = content::SettingsFile::fromText(kSettings, "game.json");
  ASSERT_TRUE(s.loaded());
  EXPECT_EQ(s.getString("links.privacy", "x"), "https://example.org/privacy");
  EXPECT_DOUBLE_EQ(s.getNumber("ads.rewardedFill", 0), 0.8);
  EXPECT_TRUE(s.getBool("ads.testMode", false));
  EXPECT_DOUBLE_EQ(s.getNumber("music", 1), 0.5);
  // Presence does not depend on kind: links.more holds an integer where the next test asks for
  // text, and it still counts as present.
  EXPECT_TRUE(s.has("links.more"));
  EXPECT_FALSE(s.has("links.store"));
  // Absent keys take the fallback quietly: it is the default.
  EXPECT_EQ(s.getString("links.store", "none"), "none");
  // Here ads is an object without a banner, so the whole path counts as absent. A path through a
  // value that is no object, such as music.volume in the next test, is a fault instead.
  EXPECT_FALSE(s.getBool("ads.banner.top", false));
  EXPECT_TRUE(s.errors().empty()) << testing::PrintToString(s.errors());
}

TEST(SettingsFile, WrongKindsFallBackWithAMessageNamingFileAndKey) {
  content::SettingsFile s = content::SettingsFile::fromText(kSettings, "game.json");
  struct Case {
    // The read is wrapped in a function so that it runs inside the loop, between the two looks at
    // the error count.
    std::function<bool()> readsFallback;
    std::string message;
  };
  const Case cases[] = {
      {[&] { return s.getNumber("ads.loadSeconds", 3) == 3; }, "game.json: ads.loadSeconds: expected a number, found a text"},
      {[&] { return s.getString("links.more", "fb") == "fb"; }, "game.json: links.more: expected a text, found an integer"},
      {[&] { return s.getBool("music", true); }, "game.json: music: expected true or false, found a number"},
      {[&] { return s.getString("music.volume", "fb") == "fb"; },
       "game.json: music: expected an object of settings (for \"music.volume\"), found a number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    size_t before = s.errors().size();
    EXPECT_TRUE(c.readsFallback());
    // Exactly one new message per read. ASSERT stops the test here, since back() on an empty list
    // would be undefined.
    ASSERT_EQ(s.errors().size(), before + 1);
    EXPECT_EQ(s.errors().back(), c.message);
  }
  // Reading a faulty key again does not repeat its message.
  size_t before = s.errors().size();
  // The first case above has already reported this key.
  s.getNumber("ads.loadSeconds", 3);
  EXPECT_EQ(s.errors().size(), before);
}

TEST(SettingsFile, UnreadableFilesLeaveEveryReadOnItsFallback) {
  contenttest::SceneDir dir;
  dir.write("broken.json", "{\n  \"links\": {\"privacy\": \"https://x\"\n}\n");
  dir.write("list.json", "[1, 2]");
  dir.write("huge.json", "{\"ads\": {\"rewarded\": {\n  \"loadSeconds\": -1e400}}}");
  // The opening part is 10 characters long, so the brackets start at column 11. The object is
  // level 1, which makes the 64th bracket, at column 74, level 65 and the first one too deep.
  dir.write("deep.json", "{\"links\": " + std::string(5000, '[') + std::string(5000, ']') + "}");
  struct Case {
    std::string file;
    std::string message;
  };
  const Case cases[] = {
      {"missing.json", "/missing.json: cannot read the settings file"},
      {"broken.json", "/broken.json: line 4, column 1: invalid JSON"},
      {"list.json", "/list.json: a settings file holds an object, found an array"},
      {"huge.json", "/huge.json: line 2, column 18: the number \"-1e400\" is beyond the range of numbers"},
      {"deep.json", "/deep.json: line 1, column 74: values nest deeper than 64 levels"},
  };
  for (const Case& c : cases) {
    content::SettingsFile s = content::loadSettings(dir.path() + "/" + c.file);
    EXPECT_FALSE(s.loaded()) << c.file;
    // broken.json does spell out links.privacy before its fault, yet the read gives the fallback:
    // nothing parsed before a fault is kept.
    EXPECT_EQ(s.getString("links.privacy", "fallback"), "fallback");
    ASSERT_EQ(s.errors().size(), 1u) << c.file;
    EXPECT_NE(s.errors()[0].find(dir.path() + c.message), std::string::npos) << s.errors()[0];
  }
}

TEST(SettingsFile, ReportsSettingsNobodyReads) {
  content::SettingsFile s = content::SettingsFile::fromText(R"({"links": {"privcy": "a", "store": "b"}, "fps": 60})",
                                                            "game.json");
  // The count covers keys present in the file but not in the list. links.privacy is listed and
  // absent, which is not reported.
  EXPECT_EQ(s.reportUnknownKeys({"links.privacy", "links.store", "fps"}), 1u);
  ASSERT_EQ(s.errors().size(), 1u);
  EXPECT_EQ(s.errors()[0], "game.json: links.privcy: unknown setting (did you mean \"links.privacy\"?)");
}

}  // namespace
