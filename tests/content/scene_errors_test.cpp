// Broken scene files: each fault is reported with its file, object path and field, every
// fault is reported (not just the first), and a failed load leaves nothing behind.
#include <gtest/gtest.h>

#include "content/scene_library.h"
#include "content_test_support.h"

using contenttest::ProbeTarget;
using contenttest::SceneDir;

namespace {

// One row of the fault table: the files to write into an empty folder and the message they must
// cause.
struct BrokenCase {
  const char* title;
  // Pairs of path and text, with the path relative to the test folder. A row lists more than one
  // file when the fault involves a fragment.
  std::vector<std::pair<std::string, std::string>> files;  // the scene is always S.json
  std::string expected;                                    // a piece of the one message, after the folder
};
// The test framework finds this function by its argument type and prints the title for a failing
// row. Without it the struct would be dumped as raw bytes.
void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.title; }

// An object "A" carrying a Probe with the given fields, plus any extra root objects.
std::string probeScene(const std::string& probeFields, const std::string& extraObjects = "") {
  // Both arguments are pasted in as raw JSON, so the caller does the quoting, and a comma goes in
  // only before a part that is not empty. With "count": 1 and no extra objects the result is
  // {"objects": [ {"name": "A", "components": [ {"type": "Probe", "count": 1} ] }] }.
  return R"({"objects": [ {"name": "A", "components": [ {"type": "Probe")" +
         (probeFields.empty() ? "" : ", " + probeFields) + "} ] }" +
         (extraObjects.empty() ? "" : ", " + extraObjects) + "] }";
}
// It must stand above kBroken, whose rows use it while they are being built: within one source
// file, globals are initialised from top to bottom. Rows add it when a binding or reference needs
// a ProbeTarget, which "A" itself lacks.
const std::string kTargetObject = R"({"name": "T", "components": [ {"type": "ProbeTarget"} ]})";

// A row must hold exactly one fault, because the test accepts exactly one message, and expected
// starts with "/" because the test puts the folder in front. Lines and columns count from 1: in
// the first row, four spaces and the 13 characters of {"name": "A"} fill columns 1 to 17, the
// first comma is 18 and the stray one 19. A fault in a fragment names the fragment's file, but its
// object path still runs from the scene root, as in Root/P. Titles must stay distinct, since they
// become test names.
const BrokenCase kBroken[] = {
    {"syntax error", {{"S.json", "{\n  \"objects\": [\n    {\"name\": \"A\"},,\n  ]\n}\n"}},
     "/S.json: line 3, column 19: invalid JSON: syntax error"},
    {"key written twice", {{"S.json", R"({"objects": [ {"name": "A", "name": "B"} ]})"}},
     "/S.json: key \"name\" is written twice"},
    {"not an object", {{"S.json", "[]"}}, "/S.json: a scene file holds an object, found an array"},
    {"unknown top-level key", {{"S.json", R"({"objects": [], "clip": {}})"}},
     "/S.json: clip: unknown key (did you mean \"clips\"?)"},
    {"no objects list", {{"S.json", R"({"scene": "S"})"}}, "/S.json: objects: missing"},
    {"scene name differs", {{"S.json", R"({"scene": "Other", "objects": []})"}},
     "/S.json: scene: names \"Other\" but the file is scene \"S\""},
    {"unknown object key", {{"S.json", R"({"objects": [ {"name": "A", "childs": []} ]})"}},
     "/S.json: A: childs: unknown key (did you mean \"children\"?)"},
    {"missing name", {{"S.json", R"({"objects": [ {"active": true} ]})"}}, "/S.json: objects[0]: name: missing"},
    {"empty name", {{"S.json", R"({"objects": [ {"name": ""} ]})"}}, "/S.json: objects[0]: name: must not be empty"},
    {"name with a slash", {{"S.json", R"({"objects": [ {"name": "A", "children": [ {"name": "B/C"} ]} ]})"}},
     "/S.json: A/children[0]: name: \"B/C\" contains \"/\""},
    {"duplicate sibling", {{"S.json", R"({"objects": [ {"name": "A", "children": [ {"name": "B"}, {"name": "B"} ]} ]})"}},
     "/S.json: A/B: name: another object under \"A\" is already named \"B\""},
    {"duplicate root from a fragment",
     {{"S.json", R"({"objects": [ {"name": "A"}, {"include": "p.json"} ]})"}, {"p.json", R"({"name": "A"})"}},
     "/p.json: A: name: another object at the scene root is already named \"A\""},
    {"active not a boolean", {{"S.json", R"({"objects": [ {"name": "A", "active": "yes"} ]})"}},
     "/S.json: A: active: expected true or false, found a text"},
    {"short position", {{"S.json", R"({"objects": [ {"name": "A", "position": [1, 2]} ]})"}},
     "/S.json: A: position: expected a vector [x, y, z]"},
    {"rotation and euler", {{"S.json", R"({"objects": [ {"name": "A", "rotation": [0,0,0,1], "euler": [0,0,0]} ]})"}},
     "/S.json: A: rotation: give \"rotation\" or \"euler\", not both"},
    {"zero quaternion", {{"S.json", R"({"objects": [ {"name": "A", "rotation": [0,0,0,0]} ]})"}},
     "/S.json: A: rotation: a rotation needs a non-zero quaternion"},
    {"unknown component type", {{"S.json", R"({"objects": [ {"name": "A", "components": [ {"type": "Prob"} ]} ]})"}},
     "/S.json: A: components[0]: unknown component type \"Prob\" (did you mean \"Probe\"?)"},
    {"component without type", {{"S.json", R"({"objects": [ {"name": "A", "components": [ {"count": 1} ]} ]})"}},
     "/S.json: A: components[0]: needs \"type\""},
    {"unknown field", {{"S.json", probeScene(R"("cont": 1)")}},
     "/S.json: A: Probe.cont: Probe has no field \"cont\" (did you mean \"count\"?)"},
    {"wrong kind", {{"S.json", probeScene(R"("count": "seven")")}},
     "/S.json: A: Probe.count: expected an integer, found a text"},
    {"wrong kind in an array", {{"S.json", probeScene(R"("numbers": [1, "x"])")}},
     "/S.json: A: Probe.numbers[1]: expected an integer, found a text"},
    {"reference to nothing", {{"S.json", probeScene(R"("target": "Nowhere")")}},
     "/S.json: A: Probe.target: no object at path \"Nowhere\""},
    {"component reference to an object without it", {{"S.json", probeScene(R"("counter": "A")")}},
     "/S.json: A: Probe.counter: object \"A\" has no ProbeTarget component"},
    {"component reference in an array", {{"S.json", probeScene(R"("counters": ["T", "A"])", kTargetObject)}},
     "/S.json: A: Probe.counters[1]: object \"A\" has no ProbeTarget component"},
    {"clip not declared", {{"S.json", probeScene(R"("sound": "horn")")}},
     "/S.json: A: Probe.sound: no clip named \"horn\""},
    {"binding to an unknown operation", {{"S.json", probeScene(R"("onFire": [ {"call": "ProbeTarget.Hop"} ])", kTargetObject)}},
     "/S.json: A: Probe.onFire: action 0: ProbeTarget has no operation \"Hop\""},
    {"binding with the wrong argument kind",
     {{"S.json", probeScene(R"("onFire": [ {"call": "ProbeTarget.SetLevel", "arg": "three"} ])", kTargetObject)}},
     "/S.json: A: Probe.onFire: action 0: ProbeTarget.SetLevel needs an integer, found a text"},
    {"binding without its argument", {{"S.json", probeScene(R"("onFire": [ {"call": "ProbeTarget.Say"} ])", kTargetObject)}},
     "/S.json: A: Probe.onFire: action 0: ProbeTarget.Say needs a text"},
    {"binding whose target object is not a path",
     {{"S.json", probeScene(R"("onFire": [ {"call": "ProbeTarget.Hit", "on": 3} ])", kTargetObject)}},
     "/S.json: A: Probe.onFire: action 0: \"on\" must be an object path, found an integer"},
    {"binding to a type the scene lacks", {{"S.json", probeScene(R"("onFire": [ {"call": "ProbeTarget.Hit"} ])")}},
     "/S.json: A: Probe.onFire: action 0: no ProbeTarget component in the scene"},
    {"activating nothing", {{"S.json", probeScene(R"("onFire": [ {"activate": "Ghost"} ])")}},
     "/S.json: A: Probe.onFire: no object at path \"Ghost\""},
    {"missing include", {{"S.json", R"({"objects": [ {"include": "parts/none.json"} ]})"}},
     "/S.json: objects[0]: include: cannot read \""},
    {"include with other keys", {{"S.json", R"({"objects": [ {"include": "p.json", "name": "X"} ]})"}, {"p.json", R"({"name": "P"})"}},
     "/S.json: objects[0]: name: an include entry takes no other keys"},
    {"include leaving the folder", {{"S.json", R"({"objects": [ {"include": "../elsewhere.json"} ]})"}},
     "/S.json: objects[0]: include: \"../elsewhere.json\" lies outside the scene folder"},
    {"include cycle",
     {{"S.json", R"({"objects": [ {"include": "a.json"} ]})"},
      {"a.json", R"({"name": "X", "children": [ {"include": "a.json"} ]})"}},
     "/a.json: X/children[0]: include: \"a.json\" includes itself"},
    {"fault inside a fragment names the fragment",
     {{"S.json", R"({"objects": [ {"name": "Root", "children": [ {"include": "parts/p.json"} ]} ]})"},
      {"parts/p.json", R"({"name": "P", "components": [ {"type": "Probe", "count": 1.5} ]})"}},
     "/parts/p.json: Root/P: Probe.count: expected an integer, found a number"},
    {"syntax error inside a fragment",
     {{"S.json", R"({"objects": [ {"include": "p.json"} ]})"}, {"p.json", "{\"name\": }"}},
     "/p.json: line 1, column 10: invalid JSON"},
    {"fragment that holds no object", {{"S.json", R"({"objects": [ {"include": "p.json"} ]})"}, {"p.json", "5"}},
     "/p.json: a fragment holds an object or an array of objects, found an integer"},
    {"clip without a length", {{"S.json", R"({"clips": {"horn": {"tone": 300}}, "objects": []})"}},
     "/S.json: clips: horn.seconds: missing"},
    {"clip volume out of range", {{"S.json", R"({"clips": {"horn": {"tone": 300, "seconds": 1, "volume": 2}}, "objects": []})"}},
     "/S.json: clips: horn.volume: 2 is outside [0, 1]"},
    {"clip of endless length", {{"S.json", R"({"clips": {"horn": {"tone": 300, "seconds": 1e9}}, "objects": []})"}},
     "/S.json: clips: horn.seconds: 1e+09 is outside (0, 600]"},
    {"clip with an unknown wave", {{"S.json", R"({"clips": {"horn": {"tone": 300, "seconds": 1, "wave": "saw"}}, "objects": []})"}},
     "/S.json: clips: horn.wave: expected \"sine\", \"square\" or \"noise\""},
    {"clip naming no known sound", {{"S.json", R"({"clips": {"tune": {"sound": "musik", "seconds": 8}}, "objects": []})"}},
     "/S.json: clips: tune.sound: \"musik\" is not a sound (did you mean \"music\"?)"},
    {"clip sound that is not a name", {{"S.json", R"({"clips": {"tune": {"sound": 3, "seconds": 8}}, "objects": []})"}},
     "/S.json: clips: tune.sound: expected the name of a sound, found an integer"},
    {"number beyond double range", {{"S.json", R"({"clips": {"horn": {"tone": 1e400, "seconds": 1}}, "objects": []})"}},
     "/S.json: line 1, column 29: the number \"1e400\" is beyond the range of numbers"},
    {"negative number beyond double range", {{"S.json", "{\"objects\": [\n {\"name\": \"A\", \"position\": [-1e400, 0, 0]} ]}"}},
     "/S.json: line 2, column 29: the number \"-1e400\" is beyond the range of numbers"},
    {"coordinate beyond float range", {{"S.json", R"({"objects": [ {"name": "A", "position": [1e308, 0, 0]} ]})"}},
     "/S.json: A: position: expected a vector [x, y, z]: element 0: the number 1e+308 is beyond the range"},
    {"size beyond float range", {{"S.json", R"({"objects": [ {"name": "A", "scale": [1, -3.5e38, 1]} ]})"}},
     "/S.json: A: scale: expected a vector [x, y, z]: element 1: the number -3.5e+38 is beyond the range"},
    {"float field beyond float range", {{"S.json", probeScene(R"("speed": 1e39)")}},
     "/S.json: A: Probe.speed: the number 1e+39 is beyond the range"},
    {"colour beyond float range", {{"S.json", probeScene(R"("tint": [1, 1, 1e300, 1])")}},
     "/S.json: A: Probe.tint: expected a colour [r, g, b, a]: element 2: the number 1e+300 is beyond the range"},
    {"integer field beyond 64 bits", {{"S.json", probeScene(R"("count": 18446744073709551615)")}},
     "/S.json: A: Probe.count: integer out of 32-bit range"},
    {"binding float argument beyond float range",
     {{"S.json", probeScene(R"("onFire": [ {"call": "ProbeTarget.SetAmount", "arg": 1e39} ])", kTargetObject)}},
     "/S.json: A: Probe.onFire: action 0: ProbeTarget.SetAmount: the number 1e+39 is beyond the range"},
    {"binding integer argument beyond 32 bits",
     {{"S.json", probeScene(R"("onFire": [ {"call": "ProbeTarget.SetLevel", "arg": 9999999999} ])", kTargetObject)}},
     "/S.json: A: Probe.onFire: action 0: ProbeTarget.SetLevel needs an integer within 32 bits, found 9999999999"},
    {"link that is not a web address",
     {{"S.json", probeScene(R"("onFire": [ {"call": "MainMenu.OpenUrl", "arg": "file:///etc/passwd"} ])",
                            R"({"name": "M", "components": [ {"type": "MainMenu"} ]})")}},
     "/S.json: A: Probe.onFire: action 0: MainMenu.OpenUrl: \"file:///etc/passwd\" is not a web address: only http"},
    {"link without a host",
     {{"S.json", probeScene(R"("onFire": [ {"call": "MainMenu.OpenUrl", "arg": "https:///path"} ])",
                            R"({"name": "M", "components": [ {"type": "MainMenu"} ]})")}},
     "/S.json: A: Probe.onFire: action 0: MainMenu.OpenUrl: \"https:///path\" is not a web address: the address names no host"},
    {"clip with an unknown key", {{"S.json", R"({"clips": {"horn": {"tone": 300, "seconds": 1, "lop": true}}, "objects": []})"}},
     "/S.json: clips: horn.lop: unknown key (did you mean \"loop\"?)"},
};

// No shared state is needed. The class exists so that the test and its table can be joined by
// name.
class BrokenScene : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenScene, ReportsOneMessageNamingFileObjectAndField) {
  const BrokenCase& c = GetParam();
  // A fresh folder for every row, so a fragment written for one row cannot satisfy the include of
  // another.
  SceneDir dir;
  for (const auto& [name, text] : c.files) dir.write(name, text);
  content::SceneLibrary library(dir.path());
  std::vector<std::string> errors;
  // check() covers both passes, reading the files and binding the fields, so the whole table runs
  // without an engine set up here.
  EXPECT_FALSE(library.check("S", errors));
  // More than one message would mean that a single fault set off follow-up reports. The assertion
  // also guards errors[0] below.
  ASSERT_EQ(errors.size(), 1u) << testing::PrintToString(errors);
  // A piece is searched for, not the whole text, because some rows stop early: the missing include
  // ends at the opening quote, before the path that could not be read. Putting the folder in front
  // still ties the message to the right file.
  EXPECT_NE(errors[0].find(dir.path() + c.expected), std::string::npos)
      << "message: " << errors[0] << "\nexpected to contain: " << dir.path() + c.expected;
}

// The generator supplies the last part of each test name. The framework takes letters, digits and
// underscores there and needs every name to be unique within the suite.
INSTANTIATE_TEST_SUITE_P(Faults, BrokenScene, ::testing::ValuesIn(kBroken),
                         [](const ::testing::TestParamInfo<BrokenCase>& tested) {
                           std::string name;
                           // Each character that is not a letter or digit becomes an underscore,
                           // so "no objects list" turns into no_objects_list. Two titles that
                           // differ only in punctuation would collide. The cast is needed because
                           // std::isalnum has undefined behaviour for a negative char.
                           for (const char* p = tested.param.title; *p; ++p)
                             name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           return name;
                         });

TEST(SceneErrors, EveryFaultIsReported) {
  SceneDir dir;
  // A carries two faults that show up only when its fields are bound, while B and C are wrong in
  // shape. A stands first in the file so that the order of the messages tells the two passes
  // apart.
  dir.write("S.json", R"({"objects": [
      {"name": "A", "components": [ {"type": "Probe", "count": "x", "target": "Nowhere"} ]},
      {"name": "B", "colour": [1, 1, 1]},
      {"name": "C", "components": [ {"type": "Nope"} ]} ]})");
  content::SceneLibrary library(dir.path());
  std::vector<std::string> errors;
  ASSERT_FALSE(library.check("S", errors));
  // One fault from B, one from C and two from A. The shape faults of B and C do not stop the
  // fields of A from being checked, and the first wrong field of A does not hide the second.
  ASSERT_EQ(errors.size(), 4u) << testing::PrintToString(errors);
  // Shape faults are found while reading, reference and kind faults while binding.
  EXPECT_NE(errors[0].find("B: colour: unknown key"), std::string::npos) << errors[0];
  // An unknown component type counts as a shape fault, so it is reported before anything about A.
  EXPECT_NE(errors[1].find("C: components[0]: unknown component type \"Nope\""), std::string::npos) << errors[1];
  EXPECT_NE(errors[2].find("A: Probe.count: expected an integer"), std::string::npos) << errors[2];
  EXPECT_NE(errors[3].find("A: Probe.target: no object at path"), std::string::npos) << errors[3];

  // build() hands back the same faults, one a line.
  eng::Engine engine;
  // build() takes a single string where check() takes a list.
  std::string error;
  EXPECT_FALSE(library.build(engine, "S", error));
  // Four messages are separated by three line breaks, with none after the last.
  EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 3) << error;
  EXPECT_TRUE(engine.roots().empty()) << "a file with shape faults is never built into the live engine";
}

TEST(SceneErrors, FailedLoadLeavesNoObjectsAndWakesNothing) {
  SceneDir dir;
  // The fault is found in the binding pass, after every object was made.
  dir.write("S.json", probeScene(R"("target": "Nowhere")", kTargetObject));
  auto library = std::make_shared<content::SceneLibrary>(dir.path());
  eng::Engine engine;
  // This load goes through the engine and its builder, unlike the direct build() calls in other
  // tests here, so the engine's own handling of a failed load is covered too.
  engine.setSceneBuilder(content::makeSceneBuilder(library));
  // The counter is static and shared by all tests in the program, so it is reset before anything
  // is counted.
  ProbeTarget::wakes = 0;
  std::string error;
  EXPECT_FALSE(engine.loadSceneNow("S", &error));
  EXPECT_NE(error.find("Probe.target: no object at path \"Nowhere\""), std::string::npos) << error;
  // T is free of faults and must go as well: one bad reference in A discards the whole scene.
  EXPECT_TRUE(engine.roots().empty());
  // T carries a ProbeTarget that would have raised the counter if components woke as they were
  // made. Zero shows that waking waits until binding has succeeded.
  EXPECT_EQ(ProbeTarget::wakes, 0);
}

TEST(SceneErrors, DirectBuildOutsideBuildModeCleansUpAfterItself) {
  SceneDir dir;
  dir.write("Bad.json", probeScene(R"("target": "Nowhere")", kTargetObject));
  dir.write("Good.json", probeScene(R"("target": "T")", kTargetObject));
  // A plain local is enough here, because build() is called directly and no scene builder has to
  // share the library.
  content::SceneLibrary library(dir.path());
  eng::Engine engine;
  ProbeTarget::wakes = 0;
  std::string error;
  EXPECT_FALSE(library.build(engine, "Bad", error));
  // A failed build must also leave build mode.
  EXPECT_FALSE(engine.building());
  EXPECT_EQ(engine.find("A"), nullptr) << "the half-built scene is gone";
  EXPECT_EQ(ProbeTarget::wakes, 0);
  // The same engine and library are used again on purpose: a failed build must not get in the way
  // of the next one.
  ASSERT_TRUE(library.build(engine, "Good", error)) << error;
  EXPECT_NE(engine.find("T"), nullptr);
  // The failed build left the counter at 0, so this single wake belongs to the T of the good
  // scene.
  EXPECT_EQ(ProbeTarget::wakes, 1) << "a good build wakes its objects once it is complete";
}

TEST(SceneErrors, CheckLeavesTheLiveEngineAlone) {
  SceneDir dir;
  // The scene is valid and has a reference to resolve, so the check goes through the binding pass
  // and does not stop at reading.
  dir.write("S.json", probeScene(R"("target": "T")", kTargetObject));
  content::SceneLibrary library(dir.path());
  eng::Engine live;
  // This object is the witness: the live engine must still hold it, and nothing else, after the
  // check.
  live.createObject("Keep");
  ProbeTarget::wakes = 0;
  std::vector<std::string> errors;
  EXPECT_TRUE(library.check("S", errors)) << testing::PrintToString(errors);
  // The current engine is global state, so code that asks for it after a check must still get the
  // live one.
  EXPECT_EQ(&eng::Engine::current(), &live);
  // A second root here would mean that objects of the checked scene had been created in the live
  // engine.
  ASSERT_EQ(live.roots().size(), 1u);
  EXPECT_EQ(live.roots()[0]->name(), "Keep");
  EXPECT_EQ(ProbeTarget::wakes, 0) << "no game code runs during a check";
  EXPECT_TRUE(library.clips().empty()) << "a check does not change the clips of the scene in play";
}

TEST(SceneErrors, SceneNamesCannotLeaveTheFolder) {
  SceneDir dir;
  // The scene file exists, and the library is rooted in the folder that holds it. "../inner/S"
  // would therefore reach a real file, so its refusal comes from the form of the name and not from
  // a missing file.
  dir.write("inner/S.json", R"({"objects": []})");
  content::SceneLibrary library(dir.path() + "/inner");
  // The names cover climbing out of the folder, a subfolder, a leading dot, an empty name and a
  // backslash. The loop variable is a string by value because the list holds plain character
  // pointers.
  for (const std::string name : {"../inner/S", "sub/S", ".hidden", "", "a\\b"}) {
    std::vector<std::string> errors;
    EXPECT_FALSE(library.check(name, errors)) << name;
    ASSERT_EQ(errors.size(), 1u) << name;
    EXPECT_NE(errors[0].find("is not a scene name"), std::string::npos) << errors[0];
  }
  // Nothing was read, so a name is judged before any scene file is opened.
  EXPECT_EQ(library.filesRead(), 0u);
}

TEST(SceneErrors, MissingSceneSuggestsACloseName) {
  // "Yrd" is one letter short of the scene that the fixture folder does hold, which is close
  // enough for a suggestion.
  content::SceneLibrary library(contenttest::fixtureDir("yard"));
  std::vector<std::string> errors;
  EXPECT_FALSE(library.check("Yrd", errors));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("/Yrd.json: no scene \"Yrd\" in this folder (did you mean \"Yard\"?)"), std::string::npos)
      << errors[0];
}

TEST(SceneErrors, NestingTooDeepIsAFaultNotACrash) {
  // Objects nested in one file, and a field's value nested 10,000 deep (which once overflowed
  // the stack in the copies of the field): both stop at the file's nesting limit, with a place.
  std::string objects = R"({"name": "Leaf"})";
  // Each pass wraps the text in one more object and its children list, two JSON levels at a time,
  // so the result nests far beyond the limit.
  for (size_t i = 0; i < content::kMaxSceneDepth + 50; ++i) objects = R"({"name": "N", "children": [)" + objects + "]}";
  // The brackets balance, so depth is the only thing wrong with this text and no syntax error can
  // be reported in its place.
  const std::string deepValue = std::string(10000, '[') + std::string(10000, ']');
  for (const std::string& scene : {R"({"objects": [)" + objects + "]}", probeScene(R"("label": )" + deepValue)}) {
    SceneDir dir;
    dir.write("S.json", scene);
    content::SceneLibrary library(dir.path());
    std::vector<std::string> errors;
    EXPECT_FALSE(library.check("S", errors));
    // The limit ends the reading of the file, so a single message comes back however many levels
    // lie beyond it.
    ASSERT_EQ(errors.size(), 1u);
    // Neither text contains a line break, so the line is 1 in both cases. The column differs
    // between them and is left open.
    EXPECT_NE(errors[0].find("/S.json: line 1, column "), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(": values nest deeper than 64 levels"), std::string::npos) << errors[0];
  }
}

TEST(SceneErrors, LongNamesAreQuotedByTheirStartOnly) {
  const std::string longName(1000000, 'q');
  SceneDir dir;
  // The long text is used as a component type here, and below as the scene name itself, so two
  // different messages have to shorten it.
  dir.write("S.json", R"({"objects": [ {"name": "A", "components": [ {"type": ")" + longName + R"("} ]} ]})");
  content::SceneLibrary library(dir.path());
  for (const std::string& scene : {std::string("S"), longName}) {
    std::vector<std::string> errors;
    EXPECT_FALSE(library.check(scene, errors));
    ASSERT_EQ(errors.size(), 1u);
    // The bound leaves room for the folder path and the wording but not for the name. The failure
    // output is cut as well, or one failure could print a million characters.
    EXPECT_LT(errors[0].size(), 400u) << errors[0].substr(0, 400);
    // The shortened quote still gives the full length, so the reader can tell that text was left
    // out.
    EXPECT_NE(errors[0].find("qqq...\" (1000000 characters)"), std::string::npos) << errors[0].substr(0, 400);
  }
}

}  // namespace
