// Scene loads at the end of the frame, survivors, notification, stale slots, delayed calls.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/registry.h"

namespace {

// Loads small scenes one after another and checks when objects are swapped, which ones stay, and
// what becomes of slots and delayed calls. The tests install buildNamed first; it makes one root
// per scene with a Marker created through the registry. On waking, a Marker puts itself in the
// static Instance slot, so the slot follows the newest scene. The slot is shared by the tests,
// which read it only after loading a scene of their own.
struct Marker : eng::Component {
  static eng::Slot<Marker> Instance;
  int calls = 0;
  void awake() override { Instance.set(this); }
  void Ping() { ++calls; }
};
eng::Slot<Marker> Marker::Instance;

}  // namespace

// Registers the type under the name buildNamed looks up, and Ping under the name invoke uses.
OFFROAD_COMPONENT(Marker) { t.op("Ping", &Marker::Ping); }

namespace {

// A builder that makes a scene with one root named after the scene.
bool buildNamed(eng::Engine& e, const std::string& name, std::string& err) {
  // Fails before any object is made.
  if (name == "Broken") {
    err = "broken on purpose";
    return false;
  }
  auto* root = e.createObject(name + "Root");
  root->addComponent(eng::Registry::instance().find("Marker")->create(), eng::Registry::instance().find("Marker"));
  return true;
}

TEST(Scenes, LoadReplacesObjectsOnlyAtEndOfFrame) {
  eng::Engine e;
  e.setSceneBuilder(buildNamed);
  ASSERT_TRUE(e.loadSceneNow("First"));
  e.step(1.0 / 60);
  // Only asks for the load; the swap comes at the end of the next step, unlike loadSceneNow, which
  // is done when it returns.
  e.loadScene("Second");
  EXPECT_NE(e.find("FirstRoot"), nullptr) << "still there until the frame ends";
  e.step(1.0 / 60);
  EXPECT_EQ(e.find("FirstRoot"), nullptr);
  EXPECT_NE(e.find("SecondRoot"), nullptr);
  EXPECT_EQ(e.sceneName(), "Second");
}

TEST(Scenes, SurvivorStaysAndHearsTheNotification) {
  eng::Engine e;
  e.setSceneBuilder(buildNamed);
  ASSERT_TRUE(e.loadSceneNow("First"));
  auto* keeper = e.createObject("Keeper");
  e.markSurvivesLoad(keeper);
  std::vector<std::string> heard;
  e.subscribeSceneLoaded([&](const std::string& s, eng::LoadMode) {
    // Looking up the root from inside the callback shows that listeners are told after the new
    // scene's objects exist.
    heard.push_back(s + (e.find(s + "Root") ? ":built" : ":missing"));
  });
  e.loadScene("Second");
  e.step(1.0 / 60);
  EXPECT_NE(e.find("Keeper"), nullptr);
  EXPECT_EQ(heard, (std::vector<std::string>{"Second:built"}));
}

TEST(Scenes, SlotOfUnloadedSceneIsNotLive) {
  eng::Engine e;
  e.setSceneBuilder(buildNamed);
  ASSERT_TRUE(e.loadSceneNow("First"));
  ASSERT_TRUE(Marker::Instance.live());
  Marker* first = Marker::Instance.get();
  // A copy keeps the first marker's handle, while Instance is overwritten when the second marker
  // wakes.
  eng::Slot<Marker> old = Marker::Instance;
  e.loadScene("Second");
  e.step(1.0 / 60);
  EXPECT_FALSE(old.live()) << "the old controller is gone";
  EXPECT_TRUE(Marker::Instance.live());
  EXPECT_NE(Marker::Instance.handle(), old.handle());
  (void)first;
}

TEST(Scenes, FailedLoadReportsError) {
  eng::Engine e;
  e.setSceneBuilder(buildNamed);
  std::string err;
  EXPECT_FALSE(e.loadSceneNow("Broken", &err));
  EXPECT_EQ(err, "broken on purpose");
}

TEST(DelayedCalls, RunByNameAfterScaledDelayAndDieWithObject) {
  eng::Engine e;
  e.setSceneBuilder(buildNamed);
  ASSERT_TRUE(e.loadSceneNow("First"));
  Marker* m = Marker::Instance.get();
  m->invoke("Ping", 0.5);
  m->invoke("NoSuchOp", 0.1);  // warned, not scheduled
  // 0.5 s is 30 steps of 1/60 s, so 29 steps must leave the call pending.
  for (int i = 0; i < 29; ++i) e.step(1.0 / 60);
  EXPECT_EQ(m->calls, 0);
  e.step(1.0 / 60);
  EXPECT_EQ(m->calls, 1);
  // Due after about 6 steps, but the load at the end of the first step removes its object.
  m->invoke("Ping", 0.1);
  e.loadScene("Second");
  for (int i = 0; i < 20; ++i) e.step(1.0 / 60);  // must not touch the destroyed marker
  // Reads the second scene's marker through the slot, as m points to a destroyed one by now.
  EXPECT_EQ(Marker::Instance->calls, 0);
}

}  // namespace
