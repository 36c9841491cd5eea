// Reloading a scene is served from the checked plan: no file is read again.
#include <gtest/gtest.h>

#include "content/scene_library.h"
#include "content_test_support.h"

using contenttest::Probe;
using contenttest::ProbeTarget;
using contenttest::SceneDir;

namespace {

// The same fragment hangs under Left and Right, and the probe points once into each copy. The two
// parts share a name, so only the full path tells them apart, and a plan that mixed up the copies
// would bind the wrong one.
const char* kScene = R"({"objects": [
  {"name": "Controller", "components": [ {"type": "Probe", "target": "Left/Part", "counter": "Right/Part"} ]},
  {"name": "Left", "children": [ {"include": "part.json"} ]},
  {"name": "Right", "children": [ {"include": "part.json"} ]} ]})";
const char* kPart = R"({"name": "Part", "components": [ {"type": "ProbeTarget"} ]})";

TEST(SceneCache, ReloadReadsNoFileAndBuildsFreshObjects) {
  SceneDir dir;
  dir.write("S.json", kScene);
  dir.write("part.json", kPart);
  auto library = std::make_shared<content::SceneLibrary>(dir.path());
  eng::Engine engine;
  engine.setSceneBuilder(content::makeSceneBuilder(library));
  std::string error;
  ASSERT_TRUE(engine.loadSceneNow("S", &error)) << error;
  EXPECT_EQ(library->filesRead(), 2u) << "a fragment included twice is read once";
  // The handle is kept, not the pointer, because the reload replaces the object and the old
  // pointer must not be used afterwards.
  eng::Handle first = engine.find("Controller")->handle();

  // With both files gone, the second load can succeed only from what the library already holds.
  dir.remove("S.json");
  dir.remove("part.json");
  // The counter is static and the first load has already raised it. From zero, the reload must
  // give exactly 2, one wake for each copy of the part.
  ProbeTarget::wakes = 0;
  ASSERT_TRUE(engine.loadSceneNow("S", &error)) << error;
  // filesRead() is a running total, so an unchanged 2 means that the reload read nothing.
  EXPECT_EQ(library->filesRead(), 2u);
  const eng::GameObject* controller = engine.find("Controller");
  ASSERT_NE(controller, nullptr);
  EXPECT_NE(controller->handle(), first) << "the reload made new objects";
  EXPECT_EQ(ProbeTarget::wakes, 2);
  const Probe* p = controller->getComponent<Probe>();
  EXPECT_EQ(p->target.get(), engine.find("Left/Part")) << "references point into the new scene";
  EXPECT_EQ(p->counter.get(), engine.find("Right/Part")->getComponent<ProbeTarget>());

  // After forget() the files are needed again.
  library->forget();
  // The files are still deleted, so this failure shows that forget() really dropped the plan and
  // sent the library back to the disk.
  EXPECT_FALSE(engine.loadSceneNow("S", &error));
  EXPECT_NE(error.find("no scene \"S\""), std::string::npos) << error;
}

TEST(SceneCache, AFaultyFileIsReadAgainOnceFixed) {
  SceneDir dir;
  // One library serves all three attempts. A new one for each attempt would have no cache and
  // prove nothing.
  content::SceneLibrary library(dir.path());
  std::vector<std::string> errors;
  // One fault found while reading, one while binding: neither kind stays cached.
  const std::pair<const char*, const char*> broken[] = {
      {R"({"objects": [ {"name": "A", "colour": 1} ]})", "colour: unknown key"},
      {R"({"objects": [ {"name": "A", "components": [ {"type": "Probe", "target": "B"} ]} ]})", "no object at path"},
  };
  // Each round overwrites the same S.json. If the first failure stayed cached, the second round
  // would report the unknown key again in place of the missing object.
  for (const auto& [text, fault] : broken) {
    dir.write("S.json", text);
    // Emptied before each check, so that the expected size of 1 counts this round's faults alone.
    errors.clear();
    EXPECT_FALSE(library.check("S", errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(fault), std::string::npos) << errors[0];
  }
  dir.write("S.json", R"({"objects": [ {"name": "A"} ]})");
  errors.clear();
  EXPECT_TRUE(library.check("S", errors)) << testing::PrintToString(errors);
  // Three reads: two for the faulty texts and one for the good text.
  EXPECT_EQ(library.filesRead(), 3u);
}

TEST(SceneCache, EachSceneHasItsOwnPlanAndClips) {
  SceneDir dir;
  // The two scenes share no object name and no clip name, so anything left over from the other
  // scene shows up at once.
  dir.write("One.json", R"({"clips": {"a": {"tone": 200, "seconds": 1}}, "objects": [ {"name": "First"} ]})");
  dir.write("Two.json", R"({"clips": {"b": {"tone": 300, "seconds": 1}}, "objects": [ {"name": "Second"} ]})");
  auto library = std::make_shared<content::SceneLibrary>(dir.path());
  eng::Engine engine;
  engine.setSceneBuilder(content::makeSceneBuilder(library));
  std::string error;
  ASSERT_TRUE(engine.loadSceneNow("One", &error)) << error;
  // clips() follows the scene built last: "a" here, "b" after Two, and "a" again once One is
  // reloaded.
  EXPECT_TRUE(library->clips().contains("a"));
  ASSERT_TRUE(engine.loadSceneNow("Two", &error)) << error;
  EXPECT_NE(engine.find("Second"), nullptr);
  EXPECT_EQ(engine.find("First"), nullptr);
  EXPECT_TRUE(library->clips().contains("b"));
  EXPECT_FALSE(library->clips().contains("a"));
  ASSERT_TRUE(engine.loadSceneNow("One", &error)) << error;
  EXPECT_TRUE(library->clips().contains("a"));
  // Three loads but two reads, because going back to One uses its stored plan even though Two was
  // built in between.
  EXPECT_EQ(library->filesRead(), 2u);
  EXPECT_EQ(library->sceneNames(), (std::vector<std::string>{"One", "Two"}));
}

}  // namespace
