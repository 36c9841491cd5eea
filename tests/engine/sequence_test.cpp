// Timed sequences: scaled and real-time waits, next-frame waits, ownership, awaiting sequences.
#include <gtest/gtest.h>

#include <memory>

#include "engine/engine.h"

namespace {

// Runs coroutine sequences on components and checks on which frame they resume, when their frames
// are freed and how awaiting one another works. A component hands a Task to its own start, which
// runs it up to the first wait; engine steps then resume it. Runner logs its progress, Owner and
// Nester count live coroutine frames through Guard, and Chain notes the frame on which its waits
// end. The counter gAlive is global, so tests that use it set it to zero first.
struct Runner : eng::Component {
  std::vector<std::string> log;
  eng::Task scaled(double s) {
    log.push_back("scaled.begin");
    co_await eng::wait(s);
    log.push_back("scaled.end");
  }
  eng::Task realtime(double s) {
    log.push_back("real.begin");
    co_await eng::waitRealtime(s);
    log.push_back("real.end");
  }
  eng::Task frames(int n) {
    for (int i = 0; i < n; ++i) {
      log.push_back("frame" + std::to_string(i));
      co_await eng::nextFrame();
    }
  }
};

// Counts live coroutine frames through a guard object held in the frame.
int gAlive = 0;
// Built when a body is entered and destroyed when its coroutine frame goes, whether the body
// finished or not. A sequence that was made but never started is not counted.
struct Guard {
  Guard() { ++gAlive; }
  ~Guard() { --gAlive; }
};

// resumed counts the bodies that got past their wait, which must not happen once the owner has
// gone.
struct Owner : eng::Component {
  int resumed = 0;
  eng::Task longWait() {
    Guard g;
    co_await eng::wait(1.0);
    ++resumed;
  }
  eng::Task selfDeactivate() {
    Guard g;
    object().setActive(false);  // ends this very sequence
    co_await eng::wait(0.1);
    ++resumed;
  }
};

constexpr double kDt = 1.0 / 60;

// Rounds to the nearest whole step. Adding 0.5 keeps a quotient just below a whole number from
// losing a frame: 0.2 s gives 12 steps.
void stepFor(eng::Engine& e, double seconds) {
  int n = static_cast<int>(seconds / kDt + 0.5);
  for (int i = 0; i < n; ++i) e.step(kDt);
}

TEST(Sequences, RunAtOnceUpToFirstWait) {
  eng::Engine e;
  auto* r = e.createObject("R")->addComponent<Runner>();
  // The body runs inside start, so its first entry is there before any step.
  r->start(r->scaled(0.5));
  EXPECT_EQ(r->log, (std::vector<std::string>{"scaled.begin"}));
}

TEST(Sequences, ScaledWaitResumesOnTheFrameItsTimeHasPassed) {
  eng::Engine e;
  auto* r = e.createObject("R")->addComponent<Runner>();
  r->start(r->scaled(0.5));
  for (int i = 0; i < 29; ++i) e.step(kDt);
  EXPECT_EQ(r->log.size(), 1u) << "29 frames are 0.4833 s";
  e.step(kDt);
  EXPECT_EQ(r->log.back(), "scaled.end") << "frame 30 reaches 0.5 s exactly";
}

TEST(Sequences, TimeScaleZeroFreezesScaledWaitButNotRealtime) {
  eng::Engine e;
  auto* r = e.createObject("R")->addComponent<Runner>();
  r->start(r->scaled(0.2));
  r->start(r->realtime(0.2));
  // Set after both sequences have begun, so each is already in its wait when game time stops.
  e.setTimeScale(0.0f);
  stepFor(e, 1.0);
  EXPECT_EQ(r->log, (std::vector<std::string>{"scaled.begin", "real.begin", "real.end"}));
  EXPECT_DOUBLE_EQ(e.time(), 0.0);
  e.setTimeScale(1.0f);
  // 15 steps, enough for the 12 that the scaled wait still needs in full, as none of it passed
  // during the freeze.
  stepFor(e, 0.25);
  EXPECT_EQ(r->log.back(), "scaled.end");
}

TEST(Sequences, NextFrameResumesEveryFrame) {
  eng::Engine e;
  auto* r = e.createObject("R")->addComponent<Runner>();
  r->start(r->frames(3));
  // start already logs frame0. Two steps add frame1 and frame2, and the third only lets the loop
  // finish.
  EXPECT_EQ(r->log.size(), 1u);
  e.step(kDt);
  EXPECT_EQ(r->log.size(), 2u);
  e.step(kDt);
  EXPECT_EQ(r->log.size(), 3u);
  e.step(kDt);
  EXPECT_EQ(e.runningSequences(), 0u);
}

TEST(Sequences, EndAndAreFreedWhenOwnerDeactivatedOrDestroyed) {
  gAlive = 0;
  eng::Engine e;
  auto* obj = e.createObject("O");
  auto* o = obj->addComponent<Owner>();
  o->start(o->longWait());
  EXPECT_EQ(gAlive, 1);
  obj->setActive(false);
  EXPECT_EQ(gAlive, 0) << "deactivation frees the frame at once";
  // Activating the object again does not bring back the ended sequence, though the steps that
  // follow go well past its 1 s wait.
  obj->setActive(true);
  stepFor(e, 2.0);
  EXPECT_EQ(o->resumed, 0) << "never resumed after its owner went away";

  // The same component can start a new sequence once its object is active again.
  o->start(o->longWait());
  EXPECT_EQ(gAlive, 1);
  e.destroy(obj);
  // The coroutine frame is freed inside destroy, before the object itself is torn down in the next
  // step. From there on o is not read.
  EXPECT_EQ(gAlive, 0);
  stepFor(e, 2.0);
}

TEST(Sequences, SequenceDeactivatingItsOwnObjectEndsAtItsWait) {
  gAlive = 0;
  eng::Engine e;
  auto* obj = e.createObject("O");
  auto* o = obj->addComponent<Owner>();
  o->start(o->selfDeactivate());
  // The body ran on after setActive up to its wait, and was freed there instead of being left
  // suspended.
  EXPECT_EQ(gAlive, 0);
  obj->setActive(true);
  stepFor(e, 1.0);
  EXPECT_EQ(o->resumed, 0);
}

TEST(Sequences, SequenceOnInactiveObjectDoesNotStart) {
  gAlive = 0;
  eng::Engine e;
  auto* obj = e.createObject("O", nullptr, false);
  auto* o = obj->addComponent<Owner>();
  // The Task is made, but its body is never entered, so no Guard is built.
  o->start(o->longWait());
  EXPECT_EQ(gAlive, 0);
  EXPECT_EQ(e.runningSequences(), 0u);
}

// A chain of waits on one clock ends at its start plus the sum of the lengths: each wait carries
// the part of a frame by which the previous one was late. 0.06 s at 60 frames a second is due
// 3.6 frames after its start, so ten waits end at frame 36, not at 4 frames apiece (40).
struct Chain : eng::Component {
  int done = 0;
  int endFrame = -1;
  int frame = 0;  // counted by the test
  // With frameFirst the chain begins one frame later, when nextFrame resumes it, so its end moves
  // by one as well.
  eng::Task waits(eng::WaitKind kind, int n, double s, bool frameFirst) {
    if (frameFirst) co_await eng::nextFrame();
    for (int i = 0; i < n; ++i) {
      co_await (kind == eng::WaitKind::RealTime ? eng::waitRealtime(s) : eng::wait(s));
      ++done;
    }
    // Copies the number of the step being run, since the test sets frame before calling step.
    endFrame = frame;
  }
  eng::Task mixed(double s) {
    co_await eng::waitRealtime(s);
    co_await eng::wait(s);  // another clock: begins when it is reached
    endFrame = frame;
  }
};

TEST(Sequences, ChainedWaitsCarryTheirRemainder) {
  struct Case {
    const char* name;
    eng::WaitKind kind;
    int waits;
    double seconds;
    bool frameFirst;
    int endFrame;
  };
  // The remaining ends follow in the same way: the frame wait adds 1 to 36, three waits of 0.5 s
  // are 1.5 s or 90 frames, and five waits of 1 ms take five frames because a wait does not end
  // before the next step.
  const Case cases[] = {
      {"real-time chain", eng::WaitKind::RealTime, 10, 0.06, false, 36},
      {"scaled chain", eng::WaitKind::GameTime, 10, 0.06, false, 36},
      {"chain after a frame wait", eng::WaitKind::RealTime, 10, 0.06, true, 37},
      {"exact lengths lose nothing", eng::WaitKind::GameTime, 3, 0.5, false, 90},
      {"waits shorter than a frame take one each", eng::WaitKind::RealTime, 5, 0.001, false, 5},
  };
  for (const Case& c : cases) {
    eng::Engine e;
    auto* r = e.createObject("R")->addComponent<Chain>();
    r->start(r->waits(c.kind, c.waits, c.seconds, c.frameFirst));
    // Frames are counted from 1, so endFrame is the number of steps taken. The limit of 200 stops
    // a chain that never ends.
    for (r->frame = 1; r->frame <= 200 && r->endFrame < 0; ++r->frame) e.step(kDt);
    EXPECT_EQ(r->done, c.waits) << c.name;
    EXPECT_EQ(r->endFrame, c.endFrame) << c.name;
  }
}

TEST(Sequences, WaitOnAnotherClockBeginsWhenReached) {
  eng::Engine e;
  auto* r = e.createObject("R")->addComponent<Chain>();
  // Each wait lasts 3.6 frames: the first ends on frame 4, the second is due at 7.6 and so ends on
  // frame 8.
  r->start(r->mixed(0.06));
  for (r->frame = 1; r->frame <= 100 && r->endFrame < 0; ++r->frame) e.step(kDt);
  EXPECT_EQ(r->endFrame, 8) << "4 frames of real time, then 4 of game time from frame 4";
}

TEST(Sequences, PausedScaledChainKeepsItsRemainder) {
  eng::Engine e;
  auto* r = e.createObject("R")->addComponent<Chain>();
  r->start(r->waits(eng::WaitKind::GameTime, 2, 0.06, false));
  for (r->frame = 1; r->frame <= 4; ++r->frame) e.step(kDt);
  // The first wait was due at frame 3.6 and ended on frame 4; the second is under way when the
  // pause begins.
  ASSERT_EQ(r->done, 1);
  e.setTimeScale(0.0f);
  // The counter goes on through the pause, which is why 30 is added to the expected frame.
  for (int i = 0; i < 30; ++i, ++r->frame) e.step(kDt);
  e.setTimeScale(1.0f);
  for (; r->frame <= 200 && r->endFrame < 0; ++r->frame) e.step(kDt);
  EXPECT_EQ(r->endFrame, 30 + 8) << "the second wait is due at 0.12 s of game time, frame 8 of play";
}

// --- Awaiting another sequence ---------------------------------------------------------------

// How a step ends the chain's owner: taking its object out of the hierarchy or destroying it.
enum class Ending { Deactivate, Destroy };

void endOwner(eng::Engine& e, eng::GameObject& obj, Ending how) {
  if (how == Ending::Deactivate)
    obj.setActive(false);
  else
    e.destroy(&obj);
}

// Writes to the fixture, which outlives a destroyed owner.
struct Nester : eng::Component {
  // The three pointers are borrowed from the fixture and must be set before a sequence is started,
  // as the bodies use them without a check.
  std::vector<std::string>* out = nullptr;
  int* resumed = nullptr;
  eng::Engine* engine = nullptr;
  void note(const std::string& step) { out->push_back(step); }

  // The name is taken by value, so the coroutine frame holds its own copy for the note after the
  // wait.
  eng::Task leaf(std::string name, double s) {
    Guard g;
    note(name + ".begin");
    co_await eng::wait(s);
    note(name + ".end");
  }
  // co_return makes this a coroutine although it never waits, so awaiting it passes straight
  // through.
  eng::Task instant() {
    Guard g;
    note("instant");
    co_return;
  }
  // Awaiting leaf starts it on the spot. The second wait begins only when leaf has ended, so the
  // whole takes inner plus after seconds.
  eng::Task outer(double inner, double after) {
    Guard g;
    note("outer.begin");
    co_await leaf("inner", inner);
    note("outer.after");
    co_await eng::wait(after);
    note("outer.end");
  }
  eng::Task middle() {
    Guard g;
    note("middle.begin");
    co_await leaf("inner", 0.5);
    note("middle.after");
    co_await eng::wait(0.25);
    note("middle.end");
  }
  // Has no wait of its own after middle, so it ends in the same frame as middle does.
  eng::Task top() {
    Guard g;
    note("top.begin");
    co_await middle();
    note("top.after");
  }
  eng::Task throughInstant() {
    // There is no Guard in this body, so gAlive shows only whether the awaited instant was freed.
    note("before");
    co_await instant();
    // An empty Task has nothing to run, and the awaiter goes on at once.
    co_await eng::Task();
    note("after");
    co_await eng::wait(0.1);
  }
  // The inner step ends its own owner, then ends at once or at a wait.
  eng::Task endsOwner(Ending how, bool waitAfter) {
    Guard g;
    endOwner(*engine, object(), how);
    if (waitAfter) co_await eng::wait(0.1);
    // Reached only without the wait: code already running finishes, but a wait after the owner's
    // end is not resumed.
    note("inner.after");
  }
  eng::Task awaitsEnder(Ending how, bool waitAfter) {
    Guard g;
    co_await endsOwner(how, waitAfter);
    // Neither increment may run, since by then the owner has been ended by the awaited sequence.
    // The counter lives in the fixture and can be read after the component is gone.
    ++*resumed;
    co_await eng::wait(0.1);
    ++*resumed;
  }
  // Ends its owner itself, then tries to await another sequence.
  eng::Task endsThenAwaits(Ending how) {
    Guard g;
    endOwner(*engine, object(), how);
    // The owner is already ended, so leaf must not even log its beginning.
    co_await leaf("late", 0.1);
    ++*resumed;
  }
};

struct AwaitFixture : ::testing::Test {
  // Also called by hand in the middle of a test, so it resets the shared counters and puts a new
  // object with a new Nester into the same engine.
  void SetUp() override {
    gAlive = 0;
    log.clear();
    resumedAfterEnd = 0;
    obj = e.createObject("C");
    c = obj->addComponent<Nester>();
    c->out = &log;
    c->resumed = &resumedAfterEnd;
    c->engine = &e;
  }
  // Declared before the engine, so it is destroyed after it and stays valid for components until
  // the engine is gone.
  std::vector<std::string> log;
  int resumedAfterEnd = 0;
  eng::Engine e;
  eng::GameObject* obj = nullptr;
  Nester* c = nullptr;
};

using Log = std::vector<std::string>;

TEST_F(AwaitFixture, AwaitedSequenceRunsAtOnceAndItsAwaiterResumesTheFrameItEnds) {
  c->start(c->outer(0.5, 0.25));
  EXPECT_EQ(log, (Log{"outer.begin", "inner.begin"})) << "runs to the inner's first wait inside start";
  EXPECT_EQ(gAlive, 2);
  EXPECT_EQ(e.runningSequences(), 1u) << "the chain is one sequence of its owner";
  // The inner wait of 0.5 s ends on step 30, so 29 steps change nothing.
  for (int i = 0; i < 29; ++i) e.step(kDt);
  EXPECT_EQ(log.size(), 2u);
  e.step(kDt);
  EXPECT_EQ(log, (Log{"outer.begin", "inner.begin", "inner.end", "outer.after"})) << "same frame, no delay";
  EXPECT_EQ(gAlive, 1) << "the ended inner frame is freed as its awaiter resumes";
  // The awaiter's 0.25 s are 15 steps counted from step 30: 14 are not enough, and the next ends
  // it.
  for (int i = 0; i < 14; ++i) e.step(kDt);
  EXPECT_EQ(log.back(), "outer.after");
  e.step(kDt);
  EXPECT_EQ(log.back(), "outer.end") << "the awaiter's own wait began when the inner ended";
  EXPECT_EQ(gAlive, 0);
  EXPECT_EQ(e.runningSequences(), 0u);
}

TEST_F(AwaitFixture, AwaitedSequenceThatNeverWaitsRunsThroughInsideTheAwait) {
  c->start(c->throughInstant());
  EXPECT_EQ(log, (Log{"before", "instant", "after"}));
  EXPECT_EQ(gAlive, 0);
  // 0.2 s goes past the closing wait of 0.1 s, so the sequence has ended.
  stepFor(e, 0.2);
  EXPECT_EQ(e.runningSequences(), 0u);
}

TEST_F(AwaitFixture, AwaitsNestTwoDeep) {
  c->start(c->top());
  EXPECT_EQ(log, (Log{"top.begin", "middle.begin", "inner.begin"}));
  EXPECT_EQ(gAlive, 3);
  for (int i = 0; i < 30; ++i) e.step(kDt);
  EXPECT_EQ(log.back(), "middle.after");
  // The inner frame is gone; middle and top remain.
  EXPECT_EQ(gAlive, 2);
  // These 15 steps are middle's own wait of 0.25 s.
  for (int i = 0; i < 15; ++i) e.step(kDt);
  EXPECT_EQ(log, (Log{"top.begin", "middle.begin", "inner.begin", "inner.end", "middle.after", "middle.end",
                         "top.after"}))
      << "the middle's end hands straight back to the top, in the same frame";
  EXPECT_EQ(gAlive, 0);
  EXPECT_EQ(e.runningSequences(), 0u);
}

// Runs each test below once per way of ending the owner, since both must stop a chain alike.
class AwaitEnding : public AwaitFixture, public ::testing::WithParamInterface<Ending> {};

TEST_P(AwaitEnding, OwnerEndedDuringTheInnerWaitFreesTheWholeChain) {
  c->start(c->top());
  // 12 steps lead into the inner wait of 0.5 s, with all three bodies suspended.
  stepFor(e, 0.2);
  ASSERT_EQ(gAlive, 3);
  endOwner(e, *obj, GetParam());
  EXPECT_EQ(gAlive, 0) << "every frame of the chain is freed at once";
  EXPECT_EQ(e.runningSequences(), 0u);
  // Only a deactivated object can come back; a destroyed one must not be touched again.
  if (GetParam() == Ending::Deactivate) obj->setActive(true);
  stepFor(e, 2.0);
  EXPECT_EQ(log, (Log{"top.begin", "middle.begin", "inner.begin"})) << "nothing resumes afterwards";
}

TEST_P(AwaitEnding, InnerSequenceEndingItsOwnerStopsTheChain) {
  for (bool waitAfter : {false, true}) {
    SCOPED_TRACE(waitAfter ? "inner waits after ending its owner" : "inner ends right after");
    // The first round has ended its object, so the second needs a new one along with an empty log
    // and counters at zero.
    SetUp();
    c->start(c->awaitsEnder(GetParam(), waitAfter));
    EXPECT_EQ(gAlive, 0) << "freed as soon as the chain suspends";
    EXPECT_EQ(resumedAfterEnd, 0) << "the ended inner does not hand back to its awaiter";
    EXPECT_EQ(e.runningSequences(), 0u);
    stepFor(e, 0.5);
    EXPECT_EQ(log, waitAfter ? Log{} : Log{"inner.after"}) << "the step in progress finishes, no later one";
  }
}

TEST_P(AwaitEnding, AwaitAfterTheOwnerEndedDoesNotStartTheAwaited) {
  c->start(c->endsThenAwaits(GetParam()));
  // An empty log shows that the awaited body was never entered.
  EXPECT_EQ(log, Log{});
  EXPECT_EQ(gAlive, 0);
  EXPECT_EQ(resumedAfterEnd, 0);
  stepFor(e, 0.5);
  EXPECT_EQ(resumedAfterEnd, 0);
}

// The names returned here become the last part of the test names in place of an index.
INSTANTIATE_TEST_SUITE_P(Sequences, AwaitEnding, ::testing::Values(Ending::Deactivate, Ending::Destroy),
                         [](const auto& tested) { return tested.param == Ending::Deactivate ? "Deactivate" : "Destroy"; });

}  // namespace
