// Two runs of the same drive give the same poses, bit for bit.
#include <cstring>

#include "support/physics_fixture.h"

namespace physics_test {
namespace {

// The test drives the same scripted route three times, each in an engine of its own: twice with a
// default Drive and once with steerAt3s changed. runDrive returns the poses as one flat list of
// floats, and sameBits compares two such lists. The changed run guards the comparison itself,
// because equal first and second runs would prove little if a different steer gave equal poses
// too. The drag and the crate's displacement come back beside the poses, so the test can show that
// the drive really met the zone and the crate.
struct Drive {
  float steerAt3s = 0.06f;  // a knob to show that the comparison notices a difference
};

// Ten seconds of scripted driving along a hilly road with a zone that changes drag, a loose
// crate in the way and an engine kill and restart. Returns every frame's poses.
std::vector<float> runDrive(const Drive& d, float* dragAtEnd = nullptr, float* crateMoved = nullptr) {
  eng::Engine engine;
  auto physics = platform::installPhysics(engine);
  eng::GameObject *jeep, *crate;
  platform::VehicleController* controller;
  {
    Build b(engine);
    auto* road = engine.createObject("Road")->addComponent<platform::TerrainCollider>();
    road->points = {{0, 0, -10}, {0, 0, 20}, {5, 1.5f, 50}, {20, 1.0f, 80}, {40, 0, 100}, {70, 0, 110}};
    road->width = 12;
    auto* field = engine.createObject("Field")->addComponent<platform::TerrainCollider>();
    field->columns = 4;
    field->cellSize = 40;
    // Sixteen heights in 4 columns make 4 rows, so the field is 3 cells of 40 m each way and, with
    // its offset, covers x -60 to 60 and z -20 to 100. Its usual -1 keeps it below the road; the
    // -0.5 stands at x -20, z 20 and the -2 at x 20, z 60.
    field->heights = {-1, -1, -1, -1, -1, -0.5f, -1, -1, -1, -1, -2, -1, -1, -1, -1, -1};
    field->object().setLocalPosition({-60, 0, -20});

    jeep = engine.createObject("Jeep");
    jeep->setLocalPosition({0, 0.75f, 0});
    auto* rb = jeep->addComponent<platform::RigidBody>();
    rb->mass = 1200;
    rb->centerOfMass = {0, -0.3f, 0};
    rb->linearDrag = 0.01f;
    auto* chassis = jeep->addComponent<platform::BoxCollider>();
    chassis->size = {1.8f, 0.8f, 4.0f};
    chassis->center = {0, 0.3f, 0};
    controller = jeep->addComponent<platform::VehicleController>();
    const glm::vec3 places[] = {{-0.85f, 0, 1.3f}, {0.85f, 0, 1.3f}, {-0.85f, 0, -1.3f}, {0.85f, 0, -1.3f}};
    for (int i = 0; i < 4; ++i) {
      eng::GameObject* w = engine.createObject("Wheel" + std::to_string(i), jeep);
      w->setLocalPosition(places[i]);
      w->addComponent<platform::WheelCollider>();  // slots filled by position
    }
    auto* zoneRec = jeep->addComponent<EntryRecorder>();
    // Nothing in the drive sets the drag back, so a final 0.5 instead of the starting 0.01 proves
    // the entry was delivered.
    zoneRec->onEntry = [rb](eng::GameObject&) { rb->setDrag(0.5f); };

    eng::GameObject* zone = engine.createObject("SlowZone");
    zone->setLocalPosition({1, 1, 24});
    auto* trigger = zone->addComponent<platform::BoxCollider>();
    trigger->size = {14, 4, 6};
    trigger->isTrigger = true;

    crate = engine.createObject("Crate");
    crate->setLocalPosition({0.7f, 0.5f, 16});
    crate->addComponent<platform::RigidBody>()->mass = 40;
    crate->addComponent<platform::BoxCollider>();
  }
  std::vector<float> poses;
  for (int frame = 0; frame < 600; ++frame) {
    // Time comes from the frame number and not from a clock, so the script's turns fall on the
    // same frames in each run: steerAt3s acts from frame 180 to 299.
    const double t = frame / 60.0;
    if (frame == 30) controller->startEngine();
    if (frame == 450) controller->killEngine();
    if (frame == 510) controller->startEngine();
    if (t < 3)
      controller->setInput(0.05f, 1, 0);
    else if (t < 5)
      controller->setInput(d.steerAt3s, 0.8f, 0);
    else if (t < 6)
      controller->setInput(0, 0, 1);
    else
      controller->setInput(-0.3f, 1, 0);
    engine.step(kFrame);
    for (eng::GameObject* o : {jeep, crate}) {
      glm::vec3 p = o->position();
      glm::quat q = o->rotation();
      // Seven floats for each object, jeep first, make 14 a frame; the test's indexing relies on
      // this layout and order.
      poses.insert(poses.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
    }
  }
  if (dragAtEnd) *dragAtEnd = jeep->getComponent<platform::RigidBody>()->drag();
  if (crateMoved) *crateMoved = glm::distance(crate->position(), glm::vec3(0.7f, 0.5f, 16));
  return poses;
}

// Comparing bytes is stricter than comparing floats: 0.0 and -0.0 differ here, while two NaNs with
// the same bits match. The size check comes first so that memcmp stays within both arrays.
bool sameBits(const std::vector<float>& a, const std::vector<float>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

TEST(Determinism, SameDriveGivesBitIdenticalPoses) {
  eng::setWarningsQuiet(true);
  float drag = 0, crateMoved = 0;
  const std::vector<float> first = runDrive({}, &drag, &crateMoved);
  const std::vector<float> second = runDrive({});
  Drive nudged;
  nudged.steerAt3s = 0.07f;
  const std::vector<float> third = runDrive(nudged);
  // Warnings go back on before the first ASSERT, which would leave the test early on failure.
  eng::setWarningsQuiet(false);

  ASSERT_EQ(first.size(), 600u * 14u);
  const glm::vec3 start(first[0], first[1], first[2]);
  const size_t last = first.size() - 14;
  const glm::vec3 end(first[last], first[last + 1], first[last + 2]);
  EXPECT_GT(glm::distance(start, end), 30.0f) << "the vehicle really drove";
  EXPECT_EQ(drag, 0.5f) << "through the zone";
  EXPECT_GT(crateMoved, 1.0f) << "the crate was knocked away";
  EXPECT_TRUE(sameBits(first, second));
  EXPECT_FALSE(sameBits(first, third)) << "a different steer shows in the poses";
}

}  // namespace
}  // namespace physics_test
