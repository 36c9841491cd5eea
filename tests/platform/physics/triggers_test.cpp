// Trigger zones: one entry per overlap, delivered after the step, none from inactive zones,
// liveness checked again before every call, a fixed order, and the script's injection.
#include "support/physics_fixture.h"
#include "platform/physics/trigger_delivery.h"

namespace physics_test {
namespace {

class TriggerTest : public PhysicsTest {
 protected:
  // A ball falling from y = 10 through zones standing at y = 5.
  EntryRecorder* fallingBall(const std::string& name = "Ball", glm::vec3 at = glm::vec3(0, 10, 0)) {
    ball = object(name, at);
    body(ball);
    sphere(ball, 0.5f);
    return ball->addComponent<EntryRecorder>();
  }
  eng::GameObject* zone(const std::string& name, glm::vec3 at = glm::vec3(0, 5, 0), bool active = true) {
    eng::GameObject* z = object(name, at, nullptr, active);
    box(z, glm::vec3(3, 3, 3), true);
    return z;
  }
  eng::GameObject* ball = nullptr;
};

TEST_F(TriggerTest, PassingThroughAZoneIsOneEntryDeliveredAfterTheStep) {
  EntryRecorder* rec;
  eng::GameObject* gate;
  {
    Build b(engine);
    rec = fallingBall();
    gate = zone("Gate");
  }
  TraceCapture trace;
  seconds(2.5);  // the ball takes many steps to cross the 3 m zone
  ASSERT_EQ(rec->entries.size(), 1u);
  EXPECT_EQ(rec->entries[0].zone, "Gate");
  // The handler sees the pose of the step that made the overlap: already inside the zone.
  EXPECT_LT(rec->entries[0].bodyPosition.y, 5.0f + 1.5f + 0.5f);
  EXPECT_GT(rec->entries[0].bodyPosition.y, 5.0f + 1.5f + 0.5f - 0.5f);
  auto traced = trace.events("trigger");
  ASSERT_EQ(traced.size(), 1u);
  EXPECT_EQ(traced[0]["body"], "Ball");
  EXPECT_EQ(traced[0]["zone"], "Gate");
  EXPECT_EQ(traced[0]["frame"], rec->entries[0].frame);
  EXPECT_LT(ball->position().y, 2.0f) << "a zone is not solid";
  (void)gate;
}

TEST_F(TriggerTest, LeavingAndComingBackIsANewEntry) {
  EntryRecorder* rec;
  {
    Build b(engine);
    rec = fallingBall("Ball", glm::vec3(0, 5, -6));
    ball->getComponent<platform::RigidBody>()->useGravity = false;
    zone("Gate");
  }
  auto* rb = ball->getComponent<platform::RigidBody>();
  rb->setVelocity(glm::vec3(0, 0, 6));
  seconds(2);  // through and out the far side
  rb->setVelocity(glm::vec3(0, 0, -6));
  seconds(2);  // back through
  EXPECT_EQ(rec->entries.size(), 2u);
}

TEST_F(TriggerTest, InactiveZonesGiveNoEntriesUntilActivated) {
  EntryRecorder* rec;
  eng::GameObject *parent, *gate;
  {
    Build b(engine);
    rec = fallingBall();
    ball->getComponent<platform::RigidBody>()->useGravity = false;
    ball->setPosition(glm::vec3(0, 5, 0));  // inside from the start
    parent = object("Level", glm::vec3(0), nullptr, false);
    gate = zone("Gate", glm::vec3(0, 5, 0));
    gate->setParent(parent, false);
  }
  frames(20);
  EXPECT_TRUE(rec->entries.empty()) << "a zone under an inactive parent is inactive";
  parent->setActive(true);
  frames(2);
  EXPECT_EQ(rec->entries.size(), 1u) << "activated around the body: an entry";
  gate->setActive(false);
  frames(5);
  gate->setActive(true);
  frames(2);
  EXPECT_EQ(rec->entries.size(), 2u) << "reactivated: a new entry";
}

TEST_F(TriggerTest, HandlersThatDeactivateStopLaterDeliveries) {
  // Two zones entered in the same step; two recorders on the body.
  struct Case {
    const char* what;
    bool deactivateBody;  // first call deactivates the body's object, else the first zone
    size_t firstRecorderCalls, secondRecorderCalls;
  };
  const Case cases[] = {
      {"body deactivated", true, 1, 0},  // nothing more for it this step, not even the second zone
      {"zone deactivated", false, 2, 1},  // the second recorder misses zone A, both get zone B
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    eng::GameObject *a, *bz;
    EntryRecorder *first, *second;
    {
      Build b(engine);
      first = fallingBall(std::string("Ball_") + c.what);
      second = ball->addComponent<EntryRecorder>();
      a = zone("A");
      bz = zone("B");
    }
    eng::GameObject* hit = ball;
    bool done = false;
    first->onEntry = [&](eng::GameObject& z) {
      if (done) return;
      done = true;
      (c.deactivateBody ? hit : &z)->setActive(false);
    };
    seconds(2);
    EXPECT_EQ(first->entries.size(), c.firstRecorderCalls);
    EXPECT_EQ(second->entries.size(), c.secondRecorderCalls);
    if (!first->entries.empty()) {
      EXPECT_EQ(first->entries[0].zone, "A") << "zones in scene order";
    }
    engine.destroy(hit);
    engine.destroy(a);
    engine.destroy(bz);
    frames(1);
  }
}

TEST_F(TriggerTest, StaticCollidersAndTheBodysOwnZonesGiveNoEntries) {
  EntryRecorder *rec, *rock;
  {
    Build b(engine);
    zone("Gate");
    eng::GameObject* r = object("Rock", glm::vec3(0, 5, 0));  // static, inside the zone
    box(r, glm::vec3(1, 1, 1));
    rock = r->addComponent<EntryRecorder>();
    rec = fallingBall("Ball", glm::vec3(20, 10, 0));
    sphere(object("Aura", glm::vec3(0), ball), 2.0f, true);  // a zone riding on the ball
  }
  seconds(1);
  EXPECT_TRUE(rock->entries.empty());
  EXPECT_TRUE(rec->entries.empty());
}

TEST_F(TriggerTest, KinematicBodiesEnterZonesToo) {
  EntryRecorder* rec;
  eng::GameObject* mover;
  {
    Build b(engine);
    zone("Gate");
    mover = object("Mover", glm::vec3(0, 5, -10));
    body(mover)->isKinematic = true;
    box(mover, glm::vec3(1, 1, 1));
    rec = mover->addComponent<EntryRecorder>();
  }
  for (int i = 0; i < 60; ++i) {
    mover->setPosition(mover->position() + glm::vec3(0, 0, 0.25f));
    frames(1);
  }
  EXPECT_EQ(rec->entries.size(), 1u);
}

TEST_F(TriggerTest, InjectedEntriesUseTheSameDelivery) {
  EntryRecorder* rec;
  eng::GameObject* gate;
  {
    Build b(engine);
    rec = fallingBall("Jeep", glm::vec3(50, 10, 0));
    gate = zone("Gate");
  }
  TraceCapture trace;
  EXPECT_TRUE(platform::injectTriggerEntry(*ball, *gate));
  ASSERT_EQ(rec->entries.size(), 1u) << "delivered at once, far from the zone";
  EXPECT_EQ(trace.events("trigger").size(), 1u);
  gate->setActive(false);
  EXPECT_FALSE(platform::injectTriggerEntry(*ball, *gate));
  gate->setActive(true);
  ball->setActive(false);
  EXPECT_FALSE(platform::injectTriggerEntry(*ball, *gate));
  EXPECT_EQ(rec->entries.size(), 1u);
  EXPECT_EQ(trace.events("trigger").size(), 1u) << "entries not delivered are not traced";
}

}  // namespace
}  // namespace physics_test
