// Rigid bodies: drag, kinematic flag, falling onto static ground, teleports, game time, and
// bodies following their objects' activation.
#include <cmath>
#include <vector>

#include "support/physics_fixture.h"

namespace physics_test {
namespace {

using platform::PhysicsWorld;

// Steps a real physics world through the shared fixture and checks where bodies end up, how fast
// they move, what is traced and how many fixed steps ran. Objects are made while a Build is alive,
// and each test that advances the engine lets that scope close first. Expected values come from
// simple motion formulas, with tolerances for the solver.
TEST_F(PhysicsTest, DragDividesVelocityByOnePlusDragTimesStepEachStep) {
  struct Case {
    float drag;
    int steps;
  };
  // With a step of 1/60 s, drag 20 for one step gives 10 / (1 + 20/60) = 7.5, and drag 3 for 30
  // steps gives 10 / 1.05^30, about 2.31.
  const Case cases[] = {{0.0f, 1}, {0.01f, 1}, {3.0f, 1}, {20.0f, 1}, {3.0f, 30}, {0.1f, 120}};
  for (const Case& c : cases) {
    eng::GameObject* o;
    platform::RigidBody* rb;
    {
      Build b(engine);
      o = object("Puck" + std::to_string(c.drag) + "_" + std::to_string(c.steps), glm::vec3(0, 100, 0));
      rb = body(o, 1.0f, false);
      sphere(o);
      rb->setDrag(c.drag);
      rb->setVelocity(glm::vec3(10, 0, 0));
    }
    frames(c.steps);
    double expected = 10.0 * std::pow(1.0 / (1.0 + c.drag * PhysicsWorld::kFixedStep), c.steps);
    EXPECT_NEAR(rb->velocity().x, expected, 1e-4 * expected + 1e-6) << "drag " << c.drag << ", " << c.steps << " steps";
    // Every puck starts at the same spot, so the old one is removed, with a frame to let it go,
    // before the next is built.
    engine.destroy(o);
    frames(1);
  }
}

TEST_F(PhysicsTest, SetDragIsTracedAndRefusesNegativeValues) {
  Build b(engine);
  auto* rb = body(object("Car"));
  TraceCapture trace;
  rb->setDrag(8.0f);
  // The negative value is stored as 0, and the trace reports that stored value, not the -2 asked
  // for.
  rb->setDrag(-2.0f);
  EXPECT_EQ(rb->drag(), 0.0f);
  auto drags = trace.events("drag");
  ASSERT_EQ(drags.size(), 2u);
  EXPECT_EQ(drags[0]["path"], "Car");
  EXPECT_EQ(drags[0]["drag"], 8.0);
  EXPECT_EQ(drags[1]["drag"], 0.0);
}

TEST_F(PhysicsTest, SphereFallsOntoStaticBoxAndRests) {
  eng::GameObject* ball;
  {
    Build b(engine);
    ground();
    ball = object("Ball", glm::vec3(0, 5, 0));
    body(ball);
    sphere(ball, 0.5f);
  }
  seconds(0.5);
  // Free fall for 0.5 s covers about 1.23 m; the factor 0.9 asks for only 1.10 m, so the ball must
  // be below about 3.9.
  EXPECT_LT(ball->position().y, 5.0f - 0.5f * 9.81f * 0.25f * 0.9f) << "it falls under gravity";
  seconds(3);
  EXPECT_NEAR(ball->position().y, 0.5f, 0.05f) << "it rests on the floor's top";
  EXPECT_LT(glm::length(ball->getComponent<platform::RigidBody>()->velocity()), 0.05f);
}

TEST_F(PhysicsTest, MoreTouchingPairsThanTheContactPoolHoldsAllRest) {
  // 30 x 30 balls on the floor: 900 touching pairs, beyond the 512 the world keeps pooled.
  std::vector<eng::GameObject*> balls;
  {
    Build b(engine);
    ground();
    for (int i = 0; i < 30; ++i)
      for (int j = 0; j < 30; ++j) {
        // Centres 3 m apart with a radius of 0.5 leave 2 m between neighbours, so each ball
        // touches only the floor and the pair count stays at one per ball.
        balls.push_back(object("Ball", glm::vec3(-45.0f + 3.0f * static_cast<float>(i), 1.0f, -45.0f + 3.0f * static_cast<float>(j))));
        body(balls.back());
        sphere(balls.back(), 0.5f);
      }
  }
  seconds(2);
  for (eng::GameObject* ball : balls) ASSERT_NEAR(ball->position().y, 0.5f, 0.05f) << "every ball rests on the floor";
}

TEST_F(PhysicsTest, CollidersOnChildObjectsFormOneBody) {
  eng::GameObject* crate;
  {
    Build b(engine);
    ground();
    crate = object("Crate", glm::vec3(0, 4, 0));
    body(crate, 10.0f);
    // The only part hangs 1 m below the body's origin: the origin ends 1.5 m above the floor.
    box(object("Bottom", glm::vec3(0, -1, 0), crate), glm::vec3(1, 1, 1));
  }
  seconds(3);
  EXPECT_NEAR(crate->position().y, 1.5f, 0.06f);
  // The child's position is in world space: 1.5 less its offset of 1 m, which shows that it
  // travelled with the body.
  EXPECT_NEAR(crate->findChild("Bottom")->position().y, 0.5f, 0.06f);
}

TEST_F(PhysicsTest, KinematicBodyStaysWhereItIsUntilMadeDynamicAgain) {
  eng::GameObject* o;
  platform::RigidBody* rb;
  {
    Build b(engine);
    o = object("Jeep", glm::vec3(0, 50, 0));
    rb = body(o, 500.0f);
    box(o, glm::vec3(2, 1, 4));
  }
  seconds(1);
  // Makes sure there is real speed to lose, or the zero check below would prove nothing.
  ASSERT_LT(rb->velocity().y, -5.0f);
  TraceCapture trace;
  rb->setKinematic(true);
  // Read before any further step, so it is setKinematic itself that clears the velocity.
  EXPECT_EQ(glm::length(rb->velocity()), 0.0f);
  const glm::vec3 frozen = o->position();
  seconds(2);
  EXPECT_EQ(o->position(), frozen) << "no gravity, no leftover speed";
  ASSERT_EQ(trace.events("kinematic").size(), 1u);
  EXPECT_EQ(trace.events("kinematic")[0]["kinematic"], true);
  rb->setKinematic(false);
  seconds(0.5);
  EXPECT_LT(o->position().y, frozen.y - 0.5f) << "dynamic again, it falls from rest";
}

TEST_F(PhysicsTest, KinematicBodyMovedByGameCodePushesDynamicBodies) {
  eng::GameObject *pusher, *ball;
  {
    Build b(engine);
    ground();
    pusher = object("Pusher", glm::vec3(-3, 1, 0));
    body(pusher)->isKinematic = true;
    box(pusher, glm::vec3(1, 2, 4));
    ball = object("Ball", glm::vec3(0, 0.5f, 0));
    body(ball);
    sphere(ball);
  }
  // 120 moves of 0.05 m carry the pusher from -3 to 3. Its box is 1 m wide, so its front face ends
  // at 3.5.
  for (int i = 0; i < 120; ++i) {
    pusher->setPosition(pusher->position() + glm::vec3(0.05f, 0, 0));
    frames(1);
  }
  EXPECT_NEAR(pusher->position().x, 3.0f, 1e-3f) << "a kinematic body goes where its object is put";
  EXPECT_GT(ball->position().x, 3.4f) << "and shoves the ball ahead of it";
}

TEST_F(PhysicsTest, TeleportKeepsVelocity) {
  eng::GameObject* o;
  platform::RigidBody* rb;
  {
    Build b(engine);
    o = object("Jeep", glm::vec3(0, 10, 0));
    rb = body(o, 100.0f, false);
    box(o, glm::vec3(2, 1, 4));
    rb->setVelocity(glm::vec3(0, 0, 12));
  }
  seconds(1);
  const glm::quat turned = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
  o->setPosition(glm::vec3(100, 10, 0));
  o->setRotation(turned);
  frames(1);
  EXPECT_NEAR(o->position().x, 100.0f, 1e-4f);
  // The second before the teleport had carried it along z; setting the position discards that, and
  // one step at 12 m/s adds 0.2 m.
  EXPECT_NEAR(o->position().z, 12.0f / 60.0f, 1e-4f) << "moved one step on from the new place";
  EXPECT_NEAR(rb->velocity().z, 12.0f, 1e-4f);
  // A quaternion and its negative are the same rotation, hence the absolute value.
  EXPECT_NEAR(std::fabs(glm::dot(o->rotation(), turned)), 1.0f, 1e-5f);
}

TEST_F(PhysicsTest, TimeScaleZeroStopsStepsAndLongFramesAreCapped) {
  eng::GameObject* o;
  {
    Build b(engine);
    o = object("Ball", glm::vec3(0, 100, 0));
    body(o);
    sphere(o);
  }
  PhysicsWorld& world = physics->world();
  frames(3);
  const auto before = world.stepCount();
  const glm::vec3 at = o->position();
  engine.setTimeScale(0.0f);
  frames(30);
  EXPECT_EQ(world.stepCount(), before);
  EXPECT_EQ(o->position(), at);
  engine.setTimeScale(1.0f);
  // Two seconds would be 120 steps at 1/60 s; only kMaxSubSteps of them run and the rest of the
  // time is dropped.
  engine.step(2.0);  // a stalled frame
  EXPECT_EQ(world.stepCount(), before + PhysicsWorld::kMaxSubSteps);
  frames(1);
  EXPECT_EQ(world.stepCount(), before + PhysicsWorld::kMaxSubSteps + 1) << "the stall is not caught up later";
  engine.setTimeScale(0.5f);
  frames(4);
  // The 3 is the single step after the stall plus two from these four half-speed frames.
  EXPECT_EQ(world.stepCount(), before + PhysicsWorld::kMaxSubSteps + 3) << "half speed: a step every other frame";
}

TEST_F(PhysicsTest, DeactivatedOrDestroyedObjectsLeaveTheWorldAndReactivatedOnesReturn) {
  eng::GameObject *floor, *ball;
  {
    Build b(engine);
    floor = ground();
    ball = object("Ball", glm::vec3(0, 0.5f, 0));
    body(ball);
    sphere(ball);
  }
  seconds(1);
  EXPECT_NEAR(ball->position().y, 0.5f, 0.02f);
  floor->setActive(false);
  seconds(0.5);
  EXPECT_LT(ball->position().y, -0.5f) << "the floor went with its object";
  // The ball has dropped below the floor's level, so it is lifted and its falling speed cleared
  // before the floor returns; otherwise it would start beneath it.
  ball->setPosition(glm::vec3(0, 3, 0));
  ball->getComponent<platform::RigidBody>()->setVelocity(glm::vec3(0));
  floor->setActive(true);
  seconds(2);
  EXPECT_NEAR(ball->position().y, 0.5f, 0.05f) << "and came back with it";
  engine.destroy(floor);
  engine.destroy(ball);
  frames(2);  // nothing refers to the destroyed objects any more
  EXPECT_GT(physics->world().stepCount(), 0u);
}

TEST_F(PhysicsTest, VelocitySetWhileInactiveIsKeptForTheStart) {
  eng::GameObject* o;
  platform::RigidBody* rb;
  {
    Build b(engine);
    o = object("Late", glm::vec3(0, 10, 0), nullptr, false);
    rb = body(o, 1.0f, false);
    sphere(o);
  }
  frames(2);
  rb->setVelocity(glm::vec3(6, 0, 0));
  EXPECT_EQ(rb->velocity().x, 6.0f);
  o->setActive(true);
  seconds(1);
  // 6 m/s for one second. A single step is worth 0.1 m, so the 1 mm tolerance would expose one
  // step lost or gained on activation.
  EXPECT_NEAR(o->position().x, 6.0f, 1e-3f);
}

}  // namespace
}  // namespace physics_test
