// A good scene builds the expected tree: names, order, flags, tags, transforms, every field
// kind, component references, included fragments, clips, and bindings that run.
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "content/euler_angles.h"
#include "content/scene_library.h"
#include "content_test_support.h"
#include "platform/ui/ui_elements.h"

using contenttest::Probe;
using contenttest::ProbeTarget;

namespace {

// Only direct children are listed, in the order children() gives them, so comparing the result
// checks order as well as names.
std::vector<std::string> childNames(const eng::GameObject* o) {
  std::vector<std::string> names;
  for (const auto* c : o->children()) names.push_back(c->name());
  return names;
}

// Each component may differ by less than 1e-4, which absorbs the rounding of rotations. A NaN
// component fails too, since no comparison with NaN holds. The text in what tells apart the many
// calls made from one test.
void expectNear(const glm::vec3& actual, const glm::vec3& expected, const char* what) {
  EXPECT_TRUE(glm::all(glm::epsilonEqual(actual, expected, 1e-4f)))
      << what << ": (" << actual.x << ", " << actual.y << ", " << actual.z << ") instead of (" << expected.x << ", "
      << expected.y << ", " << expected.z << ")";
}

// Each test gets its own library and engine with the Yard scene already loaded, so a test may fire
// bindings or switch objects without disturbing the next one.
class YardScene : public ::testing::Test {
 protected:
  void SetUp() override {
    // The library is shared: the scene builder is made from it, and the fixture keeps its own
    // pointer so that a test can read clips() after the load.
    library = std::make_shared<content::SceneLibrary>(contenttest::fixtureDir("yard"));
    engine.setSceneBuilder(content::makeSceneBuilder(library));
    std::string error;
    // A fatal failure in SetUp() makes the framework skip the test body, so no test goes on to
    // look up objects in a scene that did not load.
    ASSERT_TRUE(engine.loadSceneNow("Yard", &error)) << error;
  }
  std::shared_ptr<content::SceneLibrary> library;
  eng::Engine engine;
};

TEST_F(YardScene, BuildsTheTreeInFileOrderWithIncludesInPlace) {
  std::vector<std::string> roots;
  for (const auto* r : engine.roots()) roots.push_back(r->name());
  // Shed is expected as an ordinary root, in its place in the list, with no extra node standing
  // for the include.
  EXPECT_EQ(roots, (std::vector<std::string>{"Controller", "Board", "Hidden", "Shed"}));
  const eng::GameObject* shed = engine.find("Shed");
  ASSERT_NE(shed, nullptr);
  EXPECT_EQ(childNames(shed), (std::vector<std::string>{"Door", "WindowLeft", "WindowRight"}))
      << "an array fragment joins its list in place";
  EXPECT_EQ(engine.sceneName(), "Yard");
}

TEST_F(YardScene, SetsFlagsTagsAndTransforms) {
  EXPECT_FALSE(engine.find("Hidden")->activeSelf());
  EXPECT_TRUE(engine.find("Board")->activeSelf()) << "active by default";
  EXPECT_EQ(engine.find("Controller")->tag(), "GameController");
  EXPECT_EQ(engine.find("Board")->tag(), "Untagged") << "the default tag";
  EXPECT_EQ(engine.find("Shed/Door")->tag(), "Door");

  expectNear(engine.find("Board")->localPosition(), {10, 0, -4}, "Board position");
  expectNear(engine.find("Board")->localScale(), {2, 2, 2}, "Board scale");
  // forward() is the object's +Z axis after rotation, so a quarter turn about Y carries it from
  // (0, 0, 1) to (1, 0, 0).
  expectNear(engine.find("Hidden")->forward(), {1, 0, 0}, "euler [0,90,0] faces +X");
  expectNear(engine.find("Shed")->forward(), {1, 0, 0}, "the quaternion is [x, y, z, w]");
  // Children are placed relative to their parent.
  expectNear(engine.find("Shed/WindowLeft")->position(), {0, 1, 6}, "WindowLeft world position");
}

TEST_F(YardScene, BindsEveryFieldKind) {
  const Probe* p = engine.find("Controller")->getComponent<Probe>();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->count, 7);
  EXPECT_FLOAT_EQ(p->speed, 2.5f);
  EXPECT_TRUE(p->flag);
  EXPECT_EQ(p->label, "yard");
  expectNear(p->offset, {1, 2, 3}, "offset");
  EXPECT_EQ(p->tint, (eng::Color{0.5f, 0.25f, 1, 1}));
  // Pointers are compared, not names: the path written in the file must resolve to the very object
  // in this engine.
  EXPECT_EQ(p->target.get(), engine.find("Shed/Door"));
  // A component reference also names an object by path, but what gets bound is the ProbeTarget on
  // it.
  EXPECT_EQ(p->counter.get(), engine.find("Board")->getComponent<ProbeTarget>());
  EXPECT_EQ(p->sound.name, "engine");
  // The size is asserted first because items[2] would read past the end of a shorter list.
  ASSERT_EQ(p->items.size(), 3u);
  EXPECT_EQ(p->items[2].get(), engine.find("Board"));
  EXPECT_EQ(p->numbers, (std::vector<int>{4, 5, 6}));
  ASSERT_EQ(p->counters.size(), 2u);
  EXPECT_EQ(p->counters[1].get(), engine.find("Shed/Door")->getComponent<ProbeTarget>());
  EXPECT_TRUE(p->targetBoundAtAwake) << "fields are bound before any component wakes";
}

TEST_F(YardScene, BindingsRunAgainstTheComponentsTheyName) {
  Probe* p = engine.find("Controller")->getComponent<Probe>();
  ProbeTarget* board = engine.find("Board")->getComponent<ProbeTarget>();
  ProbeTarget* door = engine.find("Shed/Door")->getComponent<ProbeTarget>();
  // One Fire() runs the whole list of bindings, and every check up to the state of Shed reads a
  // result of this single call.
  p->Fire();
  EXPECT_EQ(board->hits, 1) << "a call without \"on\" goes to the first ProbeTarget in scene order";
  EXPECT_EQ(door->level, 3) << "\"on\" picks the component on that object";
  // The level call was aimed at the door. A board level other than -1 would mean it had landed on
  // the first ProbeTarget as well.
  EXPECT_EQ(board->level, -1);
  EXPECT_FLOAT_EQ(board->amount, 0.5f);
  EXPECT_EQ(board->word, "go");
  EXPECT_TRUE(engine.find("Hidden")->activeSelf());
  EXPECT_FALSE(engine.find("Shed")->activeSelf());

  // Fire() has just switched Shed off and the button sits on a child of it, so the parent is made
  // active again before the press.
  engine.find("Shed")->setActive(true);
  EXPECT_TRUE(engine.find("Shed/Door")->getComponent<platform::Button>()->press());
  EXPECT_EQ(door->hits, 1) << "the included button's binding reaches its target";
}

TEST_F(YardScene, ClipTableFollowsTheBuiltScene) {
  const content::ClipTable& clips = library->clips();
  // The three are engine, horn and rain. The lookup of "music" at the end shows that an undeclared
  // name gives null, not a default clip.
  ASSERT_EQ(clips.size(), 3u);
  const content::ClipSpec* engineClip = clips.find("engine");
  ASSERT_NE(engineClip, nullptr);
  EXPECT_FLOAT_EQ(engineClip->tone, 80);
  EXPECT_FLOAT_EQ(engineClip->seconds, 4);
  EXPECT_TRUE(engineClip->loop);
  EXPECT_FLOAT_EQ(engineClip->volume, 0.4f);
  EXPECT_EQ(engineClip->wave, content::Wave::Square);
  const content::ClipSpec* horn = clips.find("horn");
  ASSERT_NE(horn, nullptr);
  EXPECT_FALSE(horn->loop) << "defaults: no loop, full volume, sine";
  EXPECT_FLOAT_EQ(horn->volume, 1);
  EXPECT_EQ(horn->wave, content::Wave::Sine);
  EXPECT_EQ(horn->sound, "tone");
  EXPECT_EQ(clips.find("rain")->wave, content::Wave::Noise) << "noise needs no tone";
  EXPECT_EQ(clips.find("music"), nullptr);
}

TEST(EulerAngles, YawThenPitchThenRoll) {
  // Two axes are enough to pin a rotation down, because the third follows from them. Checking
  // forward alone would miss roll, which leaves +Z where it is.
  struct Case {
    glm::vec3 euler;
    glm::vec3 forward;
    glm::vec3 up;
  };
  // The last row fixes the order of the turns. Pitch 30 takes +Z to (0, -0.5, 0.866), then yaw 90
  // swings that to (0.866, -0.5, 0). With yaw first, +Z would become +X, which a pitch about the
  // fixed X axis leaves alone, giving (1, 0, 0).
  const Case cases[] = {
      {{0, 0, 0}, {0, 0, 1}, {0, 1, 0}},
      {{0, 90, 0}, {1, 0, 0}, {0, 1, 0}},
      {{90, 0, 0}, {0, -1, 0}, {0, 0, 1}},   // positive pitch puts the nose down
      {{0, 0, 90}, {0, 0, 1}, {-1, 0, 0}},   // positive roll tips the top to the left
      {{30, 90, 0}, {0.8660254f, -0.5f, 0}, {0.5f, 0.8660254f, 0}},  // pitch about the turned X
  };
  for (const Case& c : cases) {
    glm::quat q = content::eulerDegreesToQuat(c.euler);
    // All rows fail on the same source lines, so the trace adds the angles of the row at fault.
    SCOPED_TRACE(testing::Message() << "euler " << c.euler.x << "," << c.euler.y << "," << c.euler.z);
    expectNear(q * glm::vec3(0, 0, 1), c.forward, "forward");
    expectNear(q * glm::vec3(0, 1, 0), c.up, "up");
  }
}

}  // namespace
