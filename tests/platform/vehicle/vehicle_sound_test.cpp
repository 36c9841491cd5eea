// The player vehicle's sound reaches the audio output: engine state, revs and gears as it
// drives, knocks on a hard landing, and silence once the engine is off or the vehicle gone.
#include <vector>

#include "support/physics_fixture.h"
#include "platform/audio/audio_output.h"
#include "platform/services.h"
#include "platform/vehicle/engine_revs.h"

namespace physics_test {
namespace {

// Keeps every sound and event in the order sent. The lists only grow, so a test clears them before
// the phase it wants to judge and then scans what has come in since.
class RecordingAudio : public platform::NullAudioOutput {
 public:
  void setVehicleSound(const platform::VehicleSound& s) override { sounds.push_back(s); }
  void soundEvent(platform::SoundEvent e, float strength) override { events.push_back({e, strength}); }
  std::vector<platform::VehicleSound> sounds;
  std::vector<std::pair<platform::SoundEvent, float>> events;
};

class VehicleSoundTest : public PhysicsTest {
 protected:
  // The member order matters: audio is declared before installed_, so it exists when its address
  // goes into the table and is destroyed only after installed_ has gone.
  VehicleSoundTest() : installed_(servicesWithAudio()) {}
  // Starts from a copy of the current table, so only the audio entry differs for the code under
  // test.
  platform::Services servicesWithAudio() {
    platform::Services s = platform::services();
    s.audio = &audio;
    return s;
  }
  VehicleParts onFloor() {
    Build b(engine);
    ground();
    return vehicle("Jeep");
  }
  RecordingAudio audio;

 private:
  platform::ScopedServices installed_;
};

TEST_F(VehicleSoundTest, TheEngineNoteFollowsTheVehicleFromStartToStop) {
  VehicleParts v = onFloor();
  seconds(0.5);
  ASSERT_FALSE(audio.sounds.empty()) << "sent every frame";
  EXPECT_FALSE(audio.sounds.back().engineRunning) << "silent until the engine starts";

  v.controller->startEngine();
  seconds(0.2);
  EXPECT_TRUE(audio.sounds.back().engineRunning);
  EXPECT_NEAR(audio.sounds.back().rpm, platform::Gearbox::kIdleRpm, 1.0f) << "idling at rest";
  EXPECT_EQ(audio.sounds.back().throttle, 0.0f);

  // Drops the idling samples, so the peaks below come from the drive alone.
  audio.sounds.clear();
  v.controller->setInput(0.0f, 1.0f, 0.0f);
  seconds(6);
  // Peaks over the whole run are compared because the last sample may fall just after a shift,
  // when the revs are low.
  int highestGear = 0;
  float highestRpm = 0.0f;
  for (const auto& s : audio.sounds) {
    highestGear = std::max(highestGear, s.gear);
    highestRpm = std::max(highestRpm, s.rpm);
  }
  EXPECT_GE(highestGear, 2) << "it shifted up while accelerating to " << v.controller->speedKmh() << " km/h";
  EXPECT_GT(highestRpm, 3000.0f);
  EXPECT_GT(audio.sounds.back().throttle, 0.5f) << "under load";

  v.controller->killEngine();
  frames(1);
  EXPECT_FALSE(audio.sounds.back().engineRunning);
  // The engine is started again first, so that the silence after the destroy comes from the
  // missing vehicle and not from the kill above.
  v.controller->startEngine();
  frames(1);
  engine.destroy(v.root);
  frames(1);
  EXPECT_FALSE(audio.sounds.back().engineRunning) << "no vehicle, no engine";
}

TEST_F(VehicleSoundTest, TyresSkidInAHardTurnAndNotDrivingStraight) {
  VehicleParts v = onFloor();
  seconds(0.5);
  v.controller->startEngine();
  v.controller->setInput(0.0f, 1.0f, 0.0f);
  audio.sounds.clear();
  seconds(4);
  float straight = 0.0f;
  // The largest skid of all samples counts, so a single frame of wheelspin above the limit fails
  // the check.
  for (const auto& s : audio.sounds) straight = std::max(straight, s.skid);
  EXPECT_LT(straight, 0.2f) << "pulling away straight on a grippy floor";
  audio.sounds.clear();
  // The handbrake is not among setInput's three values, so it goes through the shared input and
  // has to be let go by hand after the run.
  platform::VehicleInput::shared().handbrake = true;
  v.controller->setInput(1.0f, 1.0f, 0.0f);
  seconds(1.5);
  platform::VehicleInput::shared().handbrake = false;
  float turning = 0.0f;
  for (const auto& s : audio.sounds) turning = std::max(turning, s.skid);
  EXPECT_GT(turning, 0.3f) << "full lock and the handbrake at " << v.controller->speedKmh() << " km/h";
}

TEST_F(VehicleSoundTest, AHardLandingKnocksAndRestingDoesNot) {
  VehicleParts v = onFloor();
  seconds(1.0);
  EXPECT_TRUE(audio.events.empty()) << "settling on the suspension is no knock";
  // Lifted 3 m and stopped, it falls freely: under ordinary gravity that takes about 0.8 s and
  // ends near 7.7 m/s, so 1.5 s covers both the fall and the landing.
  v.root->setPosition(v.root->position() + glm::vec3(0, 3, 0));
  v.body->setVelocity(glm::vec3(0, 0, 0));
  seconds(1.5);
  ASSERT_FALSE(audio.events.empty()) << "dropped from 3 m it lands with a knock";
  // The count is compared again after the drive and the respawn, so neither the drive nor the
  // sudden change of place and speed may add an event. The first entry is still the landing.
  const size_t knocks = audio.events.size();
  // A respawn: put back at the start and stopped, while it was driving.
  v.controller->startEngine();
  v.controller->setInput(0.0f, 1.0f, 0.0f);
  seconds(3);
  v.root->setPosition(glm::vec3(0, 0.75f, -20));
  v.body->setVelocity(glm::vec3(0));
  frames(2);
  EXPECT_EQ(audio.events.size(), knocks) << "being put back makes no knock";
  EXPECT_EQ(audio.events.front().first, platform::SoundEvent::Impact);
  EXPECT_GT(audio.events.front().second, 0.2f);
  EXPECT_LE(audio.events.front().second, 1.0f);
}

}  // namespace
}  // namespace physics_test
