// Timed sequences: scaled and real-time waits, next-frame waits, ownership.
#include <gtest/gtest.h>

#include <memory>

#include "engine/engine.h"

namespace {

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
struct Guard {
  Guard() { ++gAlive; }
  ~Guard() { --gAlive; }
};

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

void stepFor(eng::Engine& e, double seconds) {
  int n = static_cast<int>(seconds / kDt + 0.5);
  for (int i = 0; i < n; ++i) e.step(kDt);
}

TEST(Sequences, RunAtOnceUpToFirstWait) {
  eng::Engine e;
  auto* r = e.createObject("R")->addComponent<Runner>();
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
  e.setTimeScale(0.0f);
  stepFor(e, 1.0);
  EXPECT_EQ(r->log, (std::vector<std::string>{"scaled.begin", "real.begin", "real.end"}));
  EXPECT_DOUBLE_EQ(e.time(), 0.0);
  e.setTimeScale(1.0f);
  stepFor(e, 0.25);
  EXPECT_EQ(r->log.back(), "scaled.end");
}

TEST(Sequences, NextFrameResumesEveryFrame) {
  eng::Engine e;
  auto* r = e.createObject("R")->addComponent<Runner>();
  r->start(r->frames(3));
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
  obj->setActive(true);
  stepFor(e, 2.0);
  EXPECT_EQ(o->resumed, 0) << "never resumed after its owner went away";

  o->start(o->longWait());
  EXPECT_EQ(gAlive, 1);
  e.destroy(obj);
  EXPECT_EQ(gAlive, 0);
  stepFor(e, 2.0);
}

TEST(Sequences, SequenceDeactivatingItsOwnObjectEndsAtItsWait) {
  gAlive = 0;
  eng::Engine e;
  auto* obj = e.createObject("O");
  auto* o = obj->addComponent<Owner>();
  o->start(o->selfDeactivate());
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
  eng::Task waits(eng::WaitKind kind, int n, double s, bool frameFirst) {
    if (frameFirst) co_await eng::nextFrame();
    for (int i = 0; i < n; ++i) {
      co_await (kind == eng::WaitKind::RealTime ? eng::waitRealtime(s) : eng::wait(s));
      ++done;
    }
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
    for (r->frame = 1; r->frame <= 200 && r->endFrame < 0; ++r->frame) e.step(kDt);
    EXPECT_EQ(r->done, c.waits) << c.name;
    EXPECT_EQ(r->endFrame, c.endFrame) << c.name;
  }
}

TEST(Sequences, WaitOnAnotherClockBeginsWhenReached) {
  eng::Engine e;
  auto* r = e.createObject("R")->addComponent<Chain>();
  r->start(r->mixed(0.06));
  for (r->frame = 1; r->frame <= 100 && r->endFrame < 0; ++r->frame) e.step(kDt);
  EXPECT_EQ(r->endFrame, 8) << "4 frames of real time, then 4 of game time from frame 4";
}

TEST(Sequences, PausedScaledChainKeepsItsRemainder) {
  eng::Engine e;
  auto* r = e.createObject("R")->addComponent<Chain>();
  r->start(r->waits(eng::WaitKind::GameTime, 2, 0.06, false));
  for (r->frame = 1; r->frame <= 4; ++r->frame) e.step(kDt);
  ASSERT_EQ(r->done, 1);
  e.setTimeScale(0.0f);
  for (int i = 0; i < 30; ++i, ++r->frame) e.step(kDt);
  e.setTimeScale(1.0f);
  for (; r->frame <= 200 && r->endFrame < 0; ++r->frame) e.step(kDt);
  EXPECT_EQ(r->endFrame, 30 + 8) << "the second wait is due at 0.12 s of game time, frame 8 of play";
}

}  // namespace
