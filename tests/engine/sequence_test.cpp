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

}  // namespace
