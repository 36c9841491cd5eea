// The open/close props and the walk-through scene's key handler.
#include <gtest/gtest.h>

#include <memory>

#include "support/service_fixture.h"
#include "engine/registry.h"
#include "platform/anim/animation.h"
#include "props/open_close_props.h"
#include "props/scene_switch.h"

namespace {

// A prop of one kind at the origin with its animator, and the player at `playerAt`.
struct PropWorld : fixture::ServiceWorld {
  eng::GameObject* prop = nullptr;
  eng::GameObject* player = nullptr;
  OpenCloseProp* behaviour = nullptr;
  platform::Animator* anim = nullptr;

  // The default player spot is 5 units from the prop (3-4-5 triangle), well inside the reach, so a
  // test that passes no position gets a prop that answers clicks.
  void build(const OpenClosePropKind& kind, glm::vec3 playerAt = {3, 0, 4}) {
    engine.beginBuild();
    player = make("Player");
    player->setPosition(playerAt);
    prop = make("Prop");
    prop->setPosition({0, 0, 0});
    anim = prop->addComponent<platform::Animator>();
    // "Idle" belongs to no kind, so an animator still in it proves that the prop played nothing.
    anim->states = {"Idle", kind.firstState, kind.secondState};
    anim->state = "Idle";
    const eng::TypeInfo* type = eng::Registry::instance().find(kind.className);
    EXPECT_NE(type, nullptr) << kind.className;
    // The cast is unchecked: className must name a class derived from OpenCloseProp.
    behaviour = static_cast<OpenCloseProp*>(prop->addComponent(type->create(), type));
    // Bind the fields the way a scene file does, by their registered names.
    nlohmann::json animatorRef = "Prop";
    eng::BindContext ctx;
    // The JSON value names an object, not a component, so the prop and its Animator must exist
    // before the bind.
    ctx.findObject = [this](const std::string& path) { return engine.find(path); };
    std::vector<std::string> errors;
    ctx.errors = &errors;
    EXPECT_TRUE(type->field(kind.animatorField)->bind(*behaviour, animatorRef, ctx)) << kind.animatorField;
    behaviour->Player = player;
    engine.endBuild();
    // The first frame runs the prop's start, which clears `open`. Tests that change fields after
    // build() are therefore not undone by it.
    frames(1);
  }
  // Pointer over the prop with button 0 going down in the next frame.
  void click() {
    // Hover and press are both set anew before the step, so two calls in a row make two separate
    // presses in neighbouring frames.
    input.setHovered(prop->handle());
    input.pressMouse(0);
    frames(1);
  }
};

TEST(OpenCloseProps, EveryKindIsItsOwnTypeWithItsAnimatorFieldFirst) {
  for (const OpenClosePropKind& kind : kOpenClosePropKinds) {
    const eng::TypeInfo* type = eng::Registry::instance().find(kind.className);
    ASSERT_NE(type, nullptr) << kind.className;
    // An ASSERT, because the lines below index fields 0 to 2. It also ends the whole loop, so
    // later kinds go unchecked after a failure.
    ASSERT_EQ(type->fields.size(), 3u);
    EXPECT_EQ(type->fields[0].name, kind.animatorField);
    EXPECT_EQ(type->fields[0].componentType, "Animator");
    EXPECT_EQ(type->fields[1].name, "open");
    EXPECT_EQ(type->fields[2].name, "Player");
  }
}

TEST(OpenCloseProps, TwoClicksPlayBothStatesWithTheirLogLinesInOrder) {
  for (const OpenClosePropKind& kind : kOpenClosePropKinds) {
    SCOPED_TRACE(kind.className);
    // A new world for each kind starts with an empty trace, so the log comparison below sees this
    // kind's two lines alone.
    PropWorld w;
    w.build(kind);
    EXPECT_FALSE(w.behaviour->open);
    w.click();
    EXPECT_EQ(w.anim->state, kind.firstState);
    EXPECT_TRUE(w.behaviour->open) << "the flag flips in the frame of the click";
    w.click();  // the very next frame: the 0.5 s wait holds nothing back
    EXPECT_EQ(w.anim->state, kind.secondState);
    EXPECT_FALSE(w.behaviour->open);
    EXPECT_EQ(w.trace.logLines(), (std::vector<std::string>{kind.firstLog, kind.secondLog}));
  }
}

TEST(OpenCloseProps, ShowerCurtainFirstClickCloses) {
  PropWorld w;
  // Tests pick kinds by position in the table, so reordering it changes which prop they exercise.
  w.build(kOpenClosePropKinds[5]);
  w.click();
  EXPECT_EQ(w.anim->state, "SCC");
  EXPECT_EQ(w.trace.logLines(), std::vector<std::string>{"you are Closing"});
  // `open` records that the first state was played, not how the prop looks: here it is true after
  // a closing animation.
  EXPECT_TRUE(w.behaviour->open);
}

TEST(OpenCloseProps, ReachIsStrictlyLessThanFifteenUnitsInThreeDimensions) {
  struct Case {
    glm::vec3 player;
    bool acts;
  };
  // The last two cases differ only in height. A check on x and z alone would measure 14.14 for
  // both and wrongly accept the first.
  const Case cases[] = {
      {{15, 0, 0}, false},      {{14.99f, 0, 0}, true}, {{0, 0, -15}, false},
      {{0, 14.99f, 0}, true},   {{9, 12, 0}, false},    // 15 exactly, across two axes
      {{10, 10, 10}, false},    // 17.3: the height difference counts
      {{10, 0, 10}, true},      // 14.14
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.player.x) + "," + std::to_string(c.player.y) + "," + std::to_string(c.player.z));
    PropWorld w;
    w.build(kOpenClosePropKinds[2], c.player);
    w.click();
    EXPECT_EQ(w.behaviour->open, c.acts);
    EXPECT_EQ(w.anim->state, c.acts ? "Opening" : "Idle");
    EXPECT_EQ(w.trace.logLines().size(), c.acts ? 1u : 0u);
  }
}

TEST(OpenCloseProps, HeldButtonTogglesOnceAndHoverAloneDoesNothing) {
  PropWorld w;
  w.build(kOpenClosePropKinds[0]);
  w.input.setHoverSticky(true);
  w.input.setHovered(w.prop->handle());
  w.frames(5);
  EXPECT_FALSE(w.behaviour->open) << "pointer over the prop, no press";
  w.input.pressMouse(0);
  // The press supplies the single going-down frame and the hold keeps the button down through the
  // rest.
  w.input.holdMouse(0, true);
  w.frames(30);
  EXPECT_TRUE(w.behaviour->open) << "one toggle, in the frame the button went down";
  // The flag alone would also be true after three toggles; the single log line rules that out.
  EXPECT_EQ(w.trace.logLines().size(), 1u);
}

// In a window the pointer's hover is set after every event batch (sticky, nothing under a
// pointer outside the window): a script's click must still land on its prop, for one frame.
TEST(OpenCloseProps, AScriptedClickInAWindowReachesThePropOverThePointersHover) {
  PropWorld w;
  w.build(kOpenClosePropKinds[2]);
  w.input.setHoverSticky(true);
  // The aim has to outlast the setHovered call below, which clears the ordinary hover before the
  // frame runs.
  w.input.aimNextFrame(w.prop->handle());
  w.input.pressMouse(0);
  w.input.setHovered({});  // the window's pointer, outside, after the script's command
  w.frames(1);
  EXPECT_TRUE(w.behaviour->open);
  EXPECT_EQ(w.input.hovered(), w.prop->handle());
  w.frames(1);
  EXPECT_EQ(w.input.hovered(), eng::Handle{}) << "the aim lasts one frame; the pointer's hover returns";
}

TEST(OpenCloseProps, ClickAwayFromThePropIsIgnored) {
  PropWorld w;
  w.build(kOpenClosePropKinds[1]);
  // The player stands within reach, so the hover target is the sole reason for the click to be
  // ignored.
  w.input.setHovered(w.player->handle());
  w.input.pressMouse(0);
  w.frames(1);
  EXPECT_FALSE(w.behaviour->open);
}

TEST(OpenCloseProps, MissingOrDestroyedPlayerIgnoresThePointer) {
  PropWorld w;
  w.build(kOpenClosePropKinds[3]);
  w.behaviour->Player = eng::ObjRef();
  w.click();
  EXPECT_FALSE(w.behaviour->open);
  // Bound again so that the second half tests a reference whose object has been destroyed, as
  // opposed to an empty one.
  w.behaviour->Player = w.player;
  w.engine.destroy(w.player);
  w.frames(1);
  w.click();
  EXPECT_FALSE(w.behaviour->open);
  EXPECT_EQ(w.anim->state, "Idle");
}

TEST(OpenCloseProps, SceneStartResetsTheFlag) {
  PropWorld w;
  // Built by hand because build() already steps a frame, and the start would have run before the
  // flag could be set.
  w.engine.beginBuild();
  eng::GameObject* o = w.make("Door");
  auto* door = o->addComponent<openclosesejail>();
  door->open = true;  // as a scene might hold it
  w.engine.endBuild();
  EXPECT_TRUE(door->open);
  w.frames(1);
  EXPECT_FALSE(door->open);
}

TEST(OpenCloseProps, PropWithoutAnAnimatorStillToggles) {
  PropWorld w;
  w.build(kOpenClosePropKinds[4]);
  // Each kind has its own animator field, so clearing it needs the concrete type, which must match
  // entry 4.
  static_cast<opencloseslide*>(w.behaviour)->openandcloseslide = {};
  w.click();
  EXPECT_TRUE(w.behaviour->open);
  // The Animator component is still on the object, so "Idle" shows that the prop uses its field
  // alone and does not search for one.
  EXPECT_EQ(w.anim->state, "Idle");
}

// --- SceneSwitch ------------------------------------------------------------------------------------

class SceneKeys : public ::testing::Test, public fixture::ServiceWorld {
 protected:
  void SetUp() override { make("Switch")->addComponent<SceneSwitch>(); }
  // Merges load requests and quits into one list in trace order, which loadedScenes and
  // quitRequested() cannot show between them.
  std::vector<std::string> order() const {
    std::vector<std::string> out;
    for (const auto& l : trace.lines) {
      const std::string ev = l.value("ev", "");
      if (ev == "loadRequested") out.push_back("load " + l.value("scene", ""));
      if (ev == "quit") out.push_back("quit");
    }
    return out;
  }
};

TEST_F(SceneKeys, DigitOneLoadsTheWalkThroughScene) {
  input.pressKey(platform::Key::Digit1);
  frames(1);
  // The fixture's scene builder records the name and reports success, so no scene file is read.
  EXPECT_EQ(loadedScenes, std::vector<std::string>{"Structure_01"});
  EXPECT_FALSE(engine.quitRequested());
}

TEST_F(SceneKeys, EscapeQuits) {
  input.pressKey(platform::Key::Escape);
  frames(1);
  EXPECT_TRUE(engine.quitRequested());
  EXPECT_TRUE(loadedScenes.empty());
}

TEST_F(SceneKeys, BothKeysInOneFrameAskForTheLoadFirst) {
  // Escape is pressed first on purpose: the expected order then comes from the handler, not from
  // the order of the presses.
  input.pressKey(platform::Key::Escape);
  input.pressKey(platform::Key::Digit1);
  frames(1);
  EXPECT_EQ(order(), (std::vector<std::string>{"load Structure_01", "quit"}));
}

TEST_F(SceneKeys, OtherKeysAndHeldKeysDoNothingMore) {
  input.pressKey(platform::Key::Digit2);
  // Held without a press, so Escape has no going-down frame in any of the three steps.
  input.holdKey(platform::Key::Escape, true);
  frames(3);
  EXPECT_FALSE(engine.quitRequested()) << "a key only counts in the frame it goes down";
  EXPECT_TRUE(order().empty());
}

}  // namespace
