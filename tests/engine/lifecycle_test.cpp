// Lifecycle order, activation in hierarchy and teardown; where a step's time is charged.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "engine/engine.h"

namespace {

// Records the callbacks that components receive and compares their order with the expected one,
// then checks that each phase of a step is timed apart. Recorder components append "id.event" to
// this shared list while the engine runs them, and the tests read it between calls. It outlives
// each test, so the fixture empties it before the next. The timing test at the end stands apart
// from it and uses engines of its own.
std::vector<std::string> gLog;

struct Recorder : eng::Component {
  std::string id;
  void awake() override { gLog.push_back(id + ".awake"); }
  void onEnable() override { gLog.push_back(id + ".enable"); }
  void start() override { gLog.push_back(id + ".start"); }
  void update() override { gLog.push_back(id + ".update"); }
  void onDisable() override { gLog.push_back(id + ".disable"); }
  void onDestroy() override { gLog.push_back(id + ".destroy"); }
};

// The id is set after addComponent returns, so an event logged during that call would carry an
// empty id. Tests that read awake entries therefore add the recorder during a build or below an
// inactive parent.
Recorder* addRecorder(eng::GameObject* o, const std::string& id) {
  auto* r = o->addComponent<Recorder>();
  r->id = id;
  return r;
}

class Lifecycle : public ::testing::Test {
 protected:
  void SetUp() override { gLog.clear(); }
  eng::Engine engine;
};

TEST_F(Lifecycle, StepsRunInDocumentedOrder) {
  // Between beginBuild and endBuild objects are created without being woken; endBuild then wakes
  // them in creation order.
  engine.beginBuild();
  auto* a = engine.createObject("A");
  addRecorder(a, "a");
  auto* b = engine.createObject("B");
  addRecorder(b, "b");
  EXPECT_TRUE(gLog.empty()) << "nothing wakes while a scene is being built";
  engine.endBuild();
  // Waking goes object by object, awake then enable, whereas the step below runs start on both
  // before the first update.
  EXPECT_EQ(gLog, (std::vector<std::string>{"a.awake", "a.enable", "b.awake", "b.enable"}));
  gLog.clear();
  engine.step(1.0 / 60);
  EXPECT_EQ(gLog, (std::vector<std::string>{"a.start", "b.start", "a.update", "b.update"}));
  gLog.clear();
  a->setActive(false);
  engine.step(1.0 / 60);
  // No a.update follows the disable, and b does not start a second time.
  EXPECT_EQ(gLog, (std::vector<std::string>{"a.disable", "b.update"}));
}

TEST_F(Lifecycle, ObjectCreatedInactiveWakesOnFirstActivation) {
  auto* parent = engine.createObject("Parent", nullptr, false);
  // The child is active by its own flag; only the parent holds it back.
  auto* child = engine.createObject("Child", parent);
  addRecorder(child, "c");
  EXPECT_FALSE(child->activeInHierarchy());
  engine.step(1.0 / 60);
  EXPECT_TRUE(gLog.empty());
  parent->setActive(true);
  EXPECT_TRUE(child->activeInHierarchy()) << "activating a parent activates its children in hierarchy";
  // Both callbacks run inside setActive, without waiting for a step.
  EXPECT_EQ(gLog, (std::vector<std::string>{"c.awake", "c.enable"}));
  engine.step(1.0 / 60);
  EXPECT_EQ(gLog.back(), "c.update");
  // Entries 0 and 1 are awake and enable, so start comes third, ahead of the first update.
  EXPECT_EQ(gLog[2], "c.start");
}

TEST_F(Lifecycle, InactiveChildStaysInactiveWhenParentActivates) {
  auto* parent = engine.createObject("Parent", nullptr, false);
  // The child's own flag is off this time, so activating the parent is not enough to wake it.
  auto* child = engine.createObject("Child", parent, false);
  addRecorder(child, "c");
  parent->setActive(true);
  EXPECT_FALSE(child->activeInHierarchy());
  EXPECT_TRUE(gLog.empty());
}

TEST_F(Lifecycle, DestroyIsDeferredToEndOfFrameAndTearsDown) {
  auto* a = engine.createObject("A");
  addRecorder(a, "a");
  engine.step(1.0 / 60);
  gLog.clear();
  // Taken before the destroy, so that the test can ask whether the object still resolves without
  // touching the pointer.
  eng::ObjRef ref(a);
  engine.destroy(a);
  EXPECT_FALSE(ref) << "a destroyed object no longer resolves";
  // Disabling happens within destroy itself; onDestroy waits for the next step, which runs no
  // update for the object. After that step the pointer must not be used.
  EXPECT_EQ(gLog, (std::vector<std::string>{"a.disable"}));
  engine.step(1.0 / 60);
  EXPECT_EQ(gLog, (std::vector<std::string>{"a.disable", "a.destroy"}));
  EXPECT_TRUE(engine.roots().empty());
}

TEST_F(Lifecycle, WorldTransformsFollowParents) {
  auto* parent = engine.createObject("P");
  auto* child = engine.createObject("C", parent);
  parent->setLocalPosition({10, 0, 0});
  // A quarter turn about y takes +z to +x, so the child's local (0, 0, 1) lands at 10 + 1 = 11 on
  // x and 0 on z.
  parent->setLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
  child->setLocalPosition({0, 0, 1});
  glm::vec3 p = child->position();
  EXPECT_NEAR(p.x, 11.0f, 1e-5);
  EXPECT_NEAR(p.z, 0.0f, 1e-5);
  child->setPosition({0, 5, 0});
  EXPECT_NEAR(child->position().y, 5.0f, 1e-5);
  // The second argument keeps the world position through the change of parent. Without a parent
  // local and world position are the same, so both read 5, and the path shrinks to the bare name.
  child->setParent(nullptr, true);
  EXPECT_NEAR(child->position().y, 5.0f, 1e-5);
  EXPECT_NEAR(child->localPosition().y, 5.0f, 1e-5);
  EXPECT_EQ(child->path(), "C");
}

}  // namespace

// Each phase's wall time lands in its own slot: a system that holds its phase for a while
// shows at least that long there, whichever phase it is in.
TEST(EngineStepTimes, EachPhaseIsChargedWithItsOwnWork) {
  using Clock = std::chrono::steady_clock;
  // Spins until the deadline has passed, so the time spent is at least the time asked for.
  const auto hold = [](double seconds) {
    const Clock::time_point until = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    while (Clock::now() < until) {
    }
  };
  struct Case {
    eng::Phase phase;
    // A pointer to member lets one loop read a different field of StepTimes for each phase.
    double eng::Engine::StepTimes::*slot;
  };
  for (const Case& c : {Case{eng::Phase::Input, &eng::Engine::StepTimes::input},
                        Case{eng::Phase::Physics, &eng::Engine::StepTimes::physics},
                        Case{eng::Phase::Render, &eng::Engine::StepTimes::render}}) {
    eng::Engine e;
    // The lambda refers to hold, which lives longer than the engine of this pass.
    const int id = e.addSystem(c.phase, [&] { hold(0.004); });
    e.step(1.0 / 60);
    const eng::Engine::StepTimes& t = e.lastStepTimes();
    EXPECT_GE(t.*c.slot, 0.004) << "phase " << static_cast<int>(c.phase);
    e.removeSystem(id);
    e.step(1.0 / 60);
    // The system is gone, so a slot that added up over steps would still show 4 ms or more. The
    // check counts on an empty phase taking less than that.
    EXPECT_LT(e.lastStepTimes().*c.slot, 0.004) << "the next step measures afresh";
  }
}
