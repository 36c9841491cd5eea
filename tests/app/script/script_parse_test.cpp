// Reading scripts: what each command line means, and what is refused up front with file:line.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <variant>

#include "script/script.h"
#include "script/script_commands.h"
#include "script/script_player.h"
#include "script/script_tokens.h"
#include "probe.h"

namespace {

using runner::CommandKind;
using runner::Target;

// Feeds script text to the runner's reader and checks the commands that come back or the errors it
// collects with file and line. parseOne serves lines expected to be good, and tables of cases
// cover refusals, stored values and timing. Some tests call the steps beneath parseScript
// directly, splitWords and parseStoredValue, and one passes a parsed script on to checkSceneNames,
// which adds to the same kind of error list. The command table is held against both the parser and
// the README, so a new command has to appear in all three.
runner::Command parseOne(const std::string& line) {
  std::vector<std::string> errors;
  runner::Script s = runner::parseScript(line, "t.script", errors);
  EXPECT_TRUE(errors.empty()) << line << " -> " << (errors.empty() ? "" : errors[0]);
  EXPECT_EQ(s.commands.size(), 1u) << line;
  // The expectations above do not stop the test, so a line that gave no command still arrives
  // here; a default command is returned instead of indexing an empty vector.
  return s.commands.empty() ? runner::Command{} : s.commands[0];
}

TEST(ScriptWords, QuotesHoldBlanksAndHashesAndEscapes) {
  std::vector<runner::Word> w;
  std::string error;
  // The raw string hands the backslashes to the splitter untouched. The first hash is inside
  // quotes and stays in its word, while the second starts the comment, which leaves three words.
  ASSERT_TRUE(runner::splitWords(R"(pref "control type" "a \"b\" # c\\" # comment)", w, error)) << error;
  ASSERT_EQ(w.size(), 3u);
  EXPECT_EQ(w[1].text, "control type");
  EXPECT_TRUE(w[1].quoted);
  EXPECT_EQ(w[2].text, "a \"b\" # c\\");
  EXPECT_FALSE(w[0].quoted);
  // A two-line label's text: "\n" breaks the line inside quotes only.
  ASSERT_TRUE(runner::splitWords(R"(expect text Rules "Goal.\nCosts." a\nb)", w, error)) << error;
  // w still held three words from the call before, so a count of five also shows that splitWords
  // replaces the contents and does not append.
  ASSERT_EQ(w.size(), 5u);
  EXPECT_EQ(w[3].text, "Goal.\nCosts.");
  // Outside quotes the backslash is an ordinary character, so this word has four characters: a,
  // backslash, n, b.
  EXPECT_EQ(w[4].text, "a\\nb");

  ASSERT_TRUE(runner::splitWords("frames 3# no blank needed before a comment", w, error));
  EXPECT_EQ(w.size(), 2u);

  EXPECT_FALSE(runner::splitWords(R"(expect text Label "open)", w, error));
  // A closing quote has to end the word; text directly after it is refused and not joined on.
  EXPECT_FALSE(runner::splitWords(R"(expect text Label "a"b)", w, error));
}

TEST(ScriptParse, EachCommandReadsItsArguments) {
  auto c = parseOne("wait 1.5");
  EXPECT_EQ(c.kind, CommandKind::Wait);
  EXPECT_DOUBLE_EQ(c.seconds, 1.5);

  c = parseOne("frames 12");
  EXPECT_EQ(c.kind, CommandKind::Frames);
  EXPECT_EQ(c.frames, 12);

  c = parseOne("press Canvas/PausePanel/ResumeBtn");
  EXPECT_EQ(c.kind, CommandKind::Press);
  EXPECT_EQ(c.target.kind, Target::Kind::Path);
  EXPECT_EQ(c.target.path, "Canvas/PausePanel/ResumeBtn");

  c = parseOne("press RunnerProbe.Pick(2)");
  EXPECT_EQ(c.target.kind, Target::Kind::Operation);
  EXPECT_EQ(c.target.typeName, "RunnerProbe");
  EXPECT_EQ(c.target.member, "Pick");
  // The type of the argument follows the operation's parameter: Pick takes an int and gets the
  // integer 2, Scale takes a float and gets 0.5f, and Say takes a string and gets the unquoted hi
  // as text.
  EXPECT_EQ(c.target.arg, eng::OpArg(2));

  c = parseOne("press RunnerProbe.Scale(0.5)");
  EXPECT_EQ(c.target.arg, eng::OpArg(0.5f));
  c = parseOne("press RunnerProbe.Say(hi)");
  EXPECT_EQ(c.target.arg, eng::OpArg(std::string("hi")));
  c = parseOne("press RunnerProbe.Ping");
  EXPECT_EQ(c.target.kind, Target::Kind::Operation);
  // An operation named without parentheses carries monostate, which keeps "no argument" apart from
  // an empty string or a zero.
  EXPECT_TRUE(std::holds_alternative<std::monostate>(c.target.arg));

  c = parseOne("expect active RunnerProbe.items[1]");
  EXPECT_EQ(c.kind, CommandKind::ExpectActive);
  // active and inactive share one command kind, and flag tells which of them was asked for.
  EXPECT_TRUE(c.flag);
  EXPECT_EQ(c.target.kind, Target::Kind::Field);
  EXPECT_EQ(c.target.member, "items");
  EXPECT_EQ(c.target.index, 1);

  c = parseOne("await inactive RunnerProbe.panel 2");
  EXPECT_EQ(c.kind, CommandKind::AwaitActive);
  EXPECT_FALSE(c.flag);
  // An index of -1 means that the target named no element, since 0 is a real position in a list.
  EXPECT_EQ(c.target.index, -1);
  EXPECT_DOUBLE_EQ(c.seconds, 2.0);

  c = parseOne("slide Canvas/Volume 0.75");
  EXPECT_EQ(c.kind, CommandKind::Slide);
  EXPECT_FLOAT_EQ(c.number, 0.75f);

  c = parseOne("key escape");
  EXPECT_EQ(c.key, platform::Key::Escape);
  c = parseOne("hold right");
  EXPECT_EQ(c.kind, CommandKind::Hold);
  EXPECT_EQ(c.key, platform::Key::Right);
  c = parseOne("release right");
  EXPECT_EQ(c.kind, CommandKind::Release);
  EXPECT_EQ(c.key, platform::Key::Right);

  c = parseOne("ads rewarded close");
  EXPECT_EQ(c.kind, CommandKind::AdsRewarded);
  EXPECT_EQ(c.rewarded, runner::RewardedSetting::Close);
  c = parseOne("ads interstitial none");
  EXPECT_EQ(c.kind, CommandKind::AdsInterstitial);
  EXPECT_FALSE(c.flag);

  c = parseOne("network off");
  EXPECT_EQ(c.kind, CommandKind::Network);
  EXPECT_FALSE(c.flag);

  c = parseOne(R"(pref "control type" 2)");
  EXPECT_EQ(c.kind, CommandKind::Pref);
  EXPECT_EQ(c.name, "control type");
  // The type counts as well as the number: an unquoted 2 is stored as an int32_t, not as a float
  // or a string.
  EXPECT_EQ(c.value, StoredValue(int32_t{2}));

  c = parseOne(R"(expect text Canvas/Label "Level 3"   # the level number)");
  EXPECT_EQ(c.kind, CommandKind::ExpectText);
  EXPECT_EQ(c.name, "Level 3");
  // source keeps the line as written, quotes included, but without the trailing comment and the
  // blanks before it.
  EXPECT_EQ(c.source, R"(expect text Canvas/Label "Level 3")");

  c = parseOne("enter-tag CheckPoint");
  EXPECT_EQ(c.kind, CommandKind::EnterTag);
  EXPECT_EQ(c.name, "CheckPoint");

  c = parseOne("dump Jeep.001");  // not a registered type: a root object with a dot in its name
  EXPECT_EQ(c.target.kind, Target::Kind::Path);
  EXPECT_EQ(c.target.path, "Jeep.001");

  // The quotes let the path contain a blank, and the ending is accepted in capitals.
  c = parseOne(R"(shot "shots/main menu.PNG")");
  EXPECT_EQ(c.kind, CommandKind::Shot);
  EXPECT_EQ(c.name, "shots/main menu.PNG");
}

TEST(ScriptParse, StoreValuesFollowTheirSpelling) {
  struct Case {
    const char* text;
    bool quoted;
    bool ok;
    StoredValue value;
  };
  // Spelling decides the type: digits alone make an int32_t, a decimal point makes a float, and
  // quotes make a string even around digits. An unquoted word or an exponent is refused. The
  // integer limits are not symmetric: 2147483648 is one too many, while -2147483648 is exactly
  // INT32_MIN and must pass, so the sign has to take part in the range check.
  const Case cases[] = {
      {"3", false, true, int32_t{3}},
      {"-12", false, true, int32_t{-12}},
      {"0.5", false, true, 0.5f},
      {"3.", false, true, 3.0f},
      {"-.25", false, true, -0.25f},
      {"3", true, true, std::string("3")},
      {"", true, true, std::string("")},
      {"Day", false, false, {}},
      {"1e3", false, false, {}},
      {"2147483648", false, false, {}},
      {"-2147483648", false, true, int32_t{INT32_MIN}},
      {".", false, false, {}},
      {"-", false, false, {}},
  };
  for (const Case& c : cases) {
    StoredValue v;
    EXPECT_EQ(runner::parseStoredValue(c.text, c.quoted, v), c.ok) << c.text;
    // After a refusal only the returned false is checked; what v then holds is left open.
    if (c.ok) {
      EXPECT_EQ(v, c.value) << c.text;
    }
  }
}

TEST(ScriptParse, MalformedLinesAreRefusedWithTheirReason) {
  struct Case {
    const char* line;
    const char* message;  // part of the expected message
  };
  // Neighbouring cases separate reasons that are easily merged. wait 1e9 fails as a spelling,
  // because exponents are not read as seconds, while wait 1000001 is well spelled and fails for
  // its size. RunnerProbe.Pong under press is reported as neither field nor operation, while
  // pannel under expect active is reported as a missing field, because operations are not allowed
  // there.
  const Case cases[] = {
      {"jump 3", "unknown command \"jump\""},
      {"wait", "expected wait S"},
      {"wait 1 2", "expected wait S"},
      {"wait -1", "expected seconds"},
      {"wait soon", "expected seconds"},
      {"wait 1e9", "expected seconds"},
      {"frames 1.5", "whole number of frames"},
      {"frames -2", "whole number of frames"},
      {"key f13", "unknown key \"f13\""},
      {"hold", "expected hold NAME"},
      {"release up down", "expected release NAME"},
      {"hold f13", "unknown key \"f13\""},
      {"pad steer -1.5", "the steer value \"-1.5\" is outside -1..1"},
      {"pad gas -0.1", "the gas value \"-0.1\" is outside 0..1"},
      {"pad brake full", "expected a slider value (a number)"},
      {"pad clutch 1", "expected steer, gas or brake"},
      {"network maybe", "expected on or off"},
      {"ads rewarded later", "expected ready, none, complete, close or fail"},
      {"ads banner ready", "expected ads rewarded"},
      {"ads interstitial complete", "expected ready or none"},
      {"pref Coins lots", "is not a store value"},
      {"pref Coins", "expected pref KEY VALUE"},
      {"expect pref Coins 99999999999", "is not a store value"},
      {"expect visible Canvas", "expected expect active|inactive"},
      {"expect text Canvas/Label two words", "expect text TARGET TEXT"},
      {"await scene GamePlay", "expected await scene NAME S"},
      {"await active Canvas/Panel", "expected await active|inactive TARGET S"},
      {"drive fast", "expected auto, buttons or off"},
      {"slide Canvas/Volume loud", "expected a slider value"},
      {"press Canvas//Btn", "not a hierarchy path"},
      {"press /Canvas", "not a hierarchy path"},
      {"press RunnerProbe.Pong", "RunnerProbe has no field or operation \"Pong\""},
      {"expect active RunnerProbe.pannel", "RunnerProbe has no field \"pannel\""},
      {"expect active RunnerProbe.count", "RunnerProbe.count is not an object reference"},
      {"expect active RunnerProbe.items", "is a list; name one element"},
      {"expect active RunnerProbe.panel[0]", "is not a list"},
      {"expect active RunnerProbe.items[x]", "the index must be a whole number"},
      {"expect active RunnerProbe.Ping", "only press can name one"},
      {"dump RunnerProbe.Pick(2)", "only press can name one"},
      {"shot menu.jpg", "name a file ending in .png"},
      {"shot .png", "name a file ending in .png"},
      {"shot", "expected shot FILE"},
      {"press RunnerProbe.Pick", "takes an integer; write RunnerProbe.Pick(...)"},
      {"press RunnerProbe.Pick(two)", "takes an integer, not \"two\""},
      {"press RunnerProbe.Ping(1)", "takes no argument"},
      {"press RunnerProbe.Pick(2", "not closed"},
      {"expect text Canvas/Label \"open", "not closed"},
      {"wait 1000001", "out of range"},
      {"wait 99999999999999999999999999999999", "out of range"},
      {"await scene GamePlay 1000001", "out of range"},
      {"frames 100000001", "out of range"},
      {"frames 99999999999999999999", "out of range"},
      {"expect absent", "expected expect absent KEY"},
      {"expect absent Coins 0", "expected expect absent KEY"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> errors;
    // The comment line in front puts the bad line second, so the number 2 in the error shows that
    // lines without a command are counted too.
    runner::Script s = runner::parseScript(std::string("# header\n") + c.line + "\n", "dir/bad.script", errors);
    // This one has to stop the test, because errors[0] is read right after it.
    ASSERT_EQ(errors.size(), 1u) << c.line;
    EXPECT_EQ(errors[0].rfind("dir/bad.script:2: ", 0), 0u) << errors[0];
    EXPECT_NE(errors[0].find(c.message), std::string::npos) << c.line << " -> " << errors[0];
    // A refused line must leave nothing behind, not even a half-filled command.
    EXPECT_TRUE(s.commands.empty()) << c.line;
  }
}

TEST(ScriptParse, NumbersBeyondFloatOrIntegerRangeAreRefused) {
  // 400 nines are beyond a double, whose largest value is about 1.8e308, so even the widest
  // ordinary conversion overflows.
  const std::string huge(400, '9');
  // Without a decimal point the value is read as an integer, and with .5 or .0 as a float, so both
  // conversions meet the oversized number, the float one with a minus sign as well.
  for (const std::string& line : {"pref Coins " + huge, "pref Vol " + huge + ".5", "slide Canvas/Volume " + huge,
                                 "expect pref Coins -" + huge + ".0"}) {
    std::vector<std::string> errors;
    runner::parseScript(line, "n.script", errors);
    // Only the start of the line is printed, to keep 400 digits out of a failure message.
    ASSERT_EQ(errors.size(), 1u) << line.substr(0, 30);
    EXPECT_EQ(errors[0].rfind("n.script:1: ", 0), 0u) << errors[0];
  }
}

TEST(ScriptParse, LongWordsAreQuotedOnlyAsABoundedPrefix) {
  // 1 << 20 is 1,048,576 characters, so an error that repeated the word in full would be far over
  // the limit of 400 checked below.
  const std::string longName(1 << 20, 'x');
  // The lines put the long word in different places, as command, path, key, number, member and
  // stored value, because each of these is refused with its own message.
  for (const std::string& line : {longName, "press " + longName + "//b", "key " + longName, "wait " + longName,
                                 "press RunnerProbe." + longName, "pref Coins " + longName}) {
    std::vector<std::string> errors;
    runner::parseScript(line, "long.script", errors);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_LT(errors[0].size(), 400u) << errors[0].substr(0, 200);
    // The shortened quotation has to say that it was cut, and the note doing so ends in this text.
    EXPECT_NE(errors[0].find("characters)"), std::string::npos) << errors[0].substr(0, 200);
  }
}

TEST(ScriptParse, ExpectAbsentNamesAKey) {
  auto c = parseOne("expect absent \"control type\"");
  EXPECT_EQ(c.kind, CommandKind::ExpectAbsent);
  EXPECT_EQ(c.name, "control type");
}

TEST(ScriptParse, LoadsOfScenesThatDoNotExistAreCaughtUpFront) {
  std::vector<std::string> errors;
  runner::Script s = runner::parseScript("load GamePlay\nframes 1\nload GamePlai\n", "s.script", errors);
  // Parsing alone accepts the misspelt scene; names are judged only by the separate check that
  // follows, which needs a parsed script and a way to ask whether a scene exists.
  ASSERT_TRUE(errors.empty());
  runner::checkSceneNames(s, [](const std::string& n) { return n == "GamePlay"; }, errors);
  ASSERT_EQ(errors.size(), 1u);
  // The load is the third line, so the command must have kept its line number after parsing for
  // this later check to report it.
  EXPECT_EQ(errors[0].rfind("s.script:3: ", 0), 0u) << errors[0];
  EXPECT_NE(errors[0].find("\"GamePlai\""), std::string::npos) << errors[0];
}

TEST(ScriptCommandTable, EveryCommandIsReadByItsOwnEntry) {
  // A line written as the grammar, with a sample for each argument, reads without error and
  // every verb with several entries tells them apart.
  const std::map<std::string, std::string> samples = {
      {"S", "1"}, {"N", "2"}, {"TARGET", "Canvas/Btn"}, {"VALUE", "3"}, {"AMOUNT", "0.5"}, {"KEY", "Coins"}, {"NAME", "GamePlay"},
      {"TAG", "CheckPoint"}, {"SCENE", "GamePlay"}, {"TEXT", "hi"}, {"FILE", "/tmp/x.png"}};
  std::set<std::string> grammars;
  for (const runner::CommandSpec& spec : runner::scriptCommands()) {
    // insert reports false for a grammar already in the set, so two entries with the same grammar
    // fail here.
    EXPECT_TRUE(grammars.insert(std::string(spec.grammar)).second) << spec.grammar;
    EXPECT_FALSE(spec.help.empty()) << spec.grammar;
    std::string line;
    std::istringstream words{std::string(spec.grammar)};
    for (std::string w; words >> w;) {
      const auto sample = samples.find(w);
      // A placeholder is replaced by its sample; any other word is cut at the first bar, or kept
      // whole if it has none. So "await active|inactive TARGET S" becomes "await active Canvas/Btn
      // 1".
      std::string value = sample != samples.end() ? sample->second : w.substr(0, w.find('|'));
      // line equals the bare verb only while the second word is being added. For these three verbs
      // that word names a key, so the scene name that NAME otherwise stands for would be refused.
      if (line == "key" || line == "hold" || line == "release") value = "escape";
      line += (line.empty() ? "" : " ") + value;
    }
    std::vector<std::string> errors;
    runner::parseScript(line, "t.script", errors);
    EXPECT_TRUE(errors.empty()) << line << " -> " << (errors.empty() ? "" : errors[0]);
    EXPECT_NE(runner::scriptCommandHelp().find(std::string(spec.grammar)), std::string::npos) << spec.grammar;
  }
}

TEST(ScriptCommandTable, TheReadmeListsExactlyTheTable) {
  std::ifstream in(std::string(OFFROAD_SOURCE_DIR) + "/README.md");
  std::stringstream text;
  text << in.rdbuf();
  const std::string readme = text.str();
  const size_t from = readme.find("A script is one command a line");
  // The search starts at from, so an earlier mention of the closing phrase cannot end the
  // paragraph too soon. If the opening phrase is missing, both positions are npos and the
  // assertions stop the test before substr is called.
  const size_t to = readme.find("A TARGET is", from);
  ASSERT_NE(from, std::string::npos);
  ASSERT_NE(to, std::string::npos);
  std::string paragraph = readme.substr(from, to - from);
  // A command that is wrapped over two README lines has a line break where its grammar has a
  // blank, so the breaks are turned into blanks before comparing.
  std::replace(paragraph.begin(), paragraph.end(), '\n', ' ');
  std::vector<std::string> listed;
  // Backticks are taken in pairs: at stands on the opening one and end on the closing one, and the
  // search resumes after end. The text "`wait S`, `frames N`" therefore gives "wait S" and "frames
  // N" and skips the comma between them.
  for (size_t at = paragraph.find('`'); at != std::string::npos; at = paragraph.find('`', at)) {
    const size_t end = paragraph.find('`', at + 1);
    listed.push_back(paragraph.substr(at + 1, end - at - 1));
    at = end + 1;
  }
  std::vector<std::string> table;
  for (const runner::CommandSpec& spec : runner::scriptCommands()) table.emplace_back(spec.grammar);
  table.push_back("offroad --help");  // the pointer to the printed table
  std::vector<std::string> readmeCommands;
  // The README also shows the comment sign between backticks, and that is not a command.
  for (const std::string& l : listed)
    if (l != "#") readmeCommands.push_back(l);
  // Sorting makes the order in the README irrelevant, but whole vectors are compared, so a command
  // listed twice still fails.
  std::sort(table.begin(), table.end());
  std::sort(readmeCommands.begin(), readmeCommands.end());
  EXPECT_EQ(readmeCommands, table);
}

TEST(ScriptParse, EveryBadLineOfAScriptIsReportedNotOnlyTheFirst) {
  const std::string text =
      "frames 1\n"
      "presss Canvas/OpenBtn\n"
      "\n"
      "   # indented comment\n"
      "expect active Canvas/Panel\n"
      "wait forever\n";
  std::vector<std::string> errors;
  runner::Script s = runner::parseScript(text, "long.script", errors);
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0].rfind("long.script:2: ", 0), 0u) << errors[0];
  EXPECT_EQ(errors[1].rfind("long.script:6: ", 0), 0u) << errors[1];
  ASSERT_EQ(s.commands.size(), 2u);
  EXPECT_EQ(s.commands[0].line, 1);
  EXPECT_EQ(s.commands[1].line, 5);
}

TEST(ScriptParse, AnUnreadableFileIsOneErrorNamingIt) {
  std::vector<std::string> errors;
  runner::loadScript("/nonexistent/folder/x.script", errors);
  ASSERT_EQ(errors.size(), 1u);
  // There is no line to point at when the file cannot be read, so only the path is looked for.
  EXPECT_NE(errors[0].find("/nonexistent/folder/x.script"), std::string::npos);
}

TEST(ScriptTiming, SecondsBecomeWholeFramesRoundedUp) {
  struct Case {
    double seconds, dt;
    int64_t frames;
  };
  // Part of a frame counts as a whole one: 0.25 / 0.1 is 2.5 and gives 3, 2.0 / 0.3 is about 6.67
  // and gives 7, and zero seconds stay at zero frames. A plain ceil would turn the hair above 249
  // in the last case into 250, so the rounding has to forgive tiny floating-point excess.
  const Case cases[] = {
      {1.0, 1.0 / 60, 60}, {0.5, 1.0 / 60, 30}, {0.01, 1.0 / 60, 1}, {1.0 / 60, 1.0 / 60, 1},
      {0.0, 1.0 / 60, 0},  {3.5, 0.1, 35},      {0.25, 0.1, 3},      {2.0, 0.3, 7},
      {4.15, 1.0 / 60, 249},  // 4.15 / (1/60) comes out a hair above 249
  };
  for (const Case& c : cases)
    EXPECT_EQ(runner::ScriptPlayer::framesFor(c.seconds, c.dt), c.frames) << c.seconds << " at " << c.dt;
}

}  // namespace
