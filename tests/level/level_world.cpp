// level_world.cpp - building the level test scene.
#include "level_world.h"

#include <gtest/gtest.h>

#include "engine/log.h"
#include "level/coin_counter.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/trigger_delivery.h"
#include "platform/render/camera.h"
#include "platform/ui/ui_elements.h"
#include "platform/vehicle/vehicle_camera.h"
#include "vehicle_parts.h"

namespace leveltest {
namespace {

// Builds a small level scene in code and wires it into GamePlay, so tests can run it without
// loading a real one. The constructor fills the store and creates the objects and components, but
// takes no step; the vehicle and level stay inactive until a test's first step reads the stored
// choices. Tests drive time through step and stepFor, look objects up by path, and send the
// vehicle into zones without physics. Services point at the world's own store, ads, device and
// renderer.
platform::Services servicesOf(LevelWorld& w) {
  platform::Services s;
  // Only addresses are taken, so later writes to the world's store or device are seen through the
  // services. They must not be used after the world is gone.
  s.store = &w.store;
  s.ads = &w.ads;
  s.device = &w.device;
  s.renderer = &w.renderer;
  return s;
}

// Returns the new component, so an object and its component can be made and assigned in one
// expression.
template <class T>
T* withComponent(eng::GameObject* o) {
  return o->addComponent<T>();
}

}  // namespace

LevelWorld::LevelWorld(const WorldOptions& options) : services_(servicesOf(*this)) {
  // A setting shared by the whole process, which is why the destructor puts it back.
  eng::setWarningsQuiet(true);
  device.setNetworkOverride(true);
  store.SetInt("SelectedLevel", options.selectedLevel);
  store.SetInt("SelectedIndex", options.selectedIndex);
  store.SetInt("Coins", options.coins);
  // Written only when given, so tests can also cover a store without the key.
  if (options.musicVol) store.SetFloat("musicVol", *options.musicVol);
  ads.install(e);
  if (options.physics) physics = platform::installPhysics(e);

  // GamePlay and its references are set up between beginBuild and endBuild. Its creation step uses
  // env, so the wiring has to be complete before the build ends.
  e.beginBuild();
  auto* controller = e.createObject("Controller");
  auto* canvas = e.createObject("Canvas");
  auto make = [&](const char* name, eng::GameObject* parent, bool activeAtLoad) {
    return e.createObject(name, parent, activeAtLoad);
  };
  auto* completePanel = make("CompletePanel", canvas, false);
  auto* counter = withComponent<coinCounter>(completePanel);
  counter->LevelCompleteCoins = withComponent<platform::Text>(make("LevelCoins", completePanel, true));
  counter->LevelBonus = withComponent<platform::Text>(make("Bonus", completePanel, true));
  counter->TotalCoins = withComponent<platform::Text>(make("Total", completePanel, true));
  auto* pausePanel = make("PausePanel", canvas, false);
  auto* controls = make("Controls", canvas, true);
  auto* gasAndBrake = make("GasAndBrake", controls, true);
  auto* engineBtn = make("EngineStartBtn", canvas, false);
  auto* fadeOut = make("FadeOut", canvas, false);
  make("Overlay", fadeOut, false);
  auto* lowfuel = make("LowFuel", canvas, false);
  auto* respawn = make("RespawnBtn", canvas, true);
  // Visible from the start but not pressable.
  withComponent<platform::Button>(respawn)->interactable = false;
  auto* loading = make("Loading", canvas, false);
  auto* adLoading = make("AdLoading", canvas, false);
  auto* thanks = make("ThankU", canvas, false);
  auto* skip = make("SkipBtn", canvas, false);
  auto* noAd = make("AdNotAvailable", canvas, false);
  auto* noNet = make("Internet", canvas, false);
  auto* levelText = withComponent<platform::Text>(make("LevelText", canvas, true));
  auto* frame = withComponent<platform::Image>(make("Frame", canvas, false));

  auto* cams = e.createObject("Cameras");
  auto* mainCam = make("MainCam", cams, true);
  auto* drvCam = withComponent<platform::VehicleCamera>(make("DrvCam", cams, true));
  auto* shotCam = withComponent<platform::Camera>(make("ShotCam", cams, true));
  shotCam->background = {1.0f, 0.0f, 0.0f, 1.0f};
  auto* env = e.createObject("Env", nullptr, false);
  auto* set = e.createObject("Set");
  auto* armedSnow = make("ArmedSnow", set, false);
  auto* snowArea = make("SnowArea", set, false);
  // The placeholder that GamePlay puts in a field once the real object must no longer be reached,
  // such as the engine button after its press.
  auto* nullObj = e.createObject("Null", nullptr, false);

  // This overload takes ownership of the component; the cast back to GamePlay is sound because
  // that is the type created here.
  gp = static_cast<GamePlay*>(controller->addComponent(std::make_unique<GamePlay>()));
  gp->CompletePanel = completePanel;
  gp->PausePanel = pausePanel;
  gp->controls = controls;
  gp->mainCam = mainCam;
  gp->enginestartBtn = engineBtn;
  gp->fadeOut = fadeOut;
  gp->env = env;
  gp->lowfuel = lowfuel;
  gp->gasAndBrake = gasAndBrake;
  gp->ArmedSnow = armedSnow;
  gp->snowArea = snowArea;
  gp->respwanBtn = respawn;
  gp->loading = loading;
  gp->adLoaging = adLoading;
  gp->thankuScene = thanks;
  gp->SkipBtn = skip;
  gp->AdNotAvailblePanel = noAd;
  gp->internetpanel = noNet;
  gp->nullObj = nullObj;

  auto* jeeps = e.createObject("Jeeps");
  for (int i = 0; i < options.jeeps; ++i) {
    // Inactive at load: the start step activates the selected one, and that is when its
    // JeepCollisions becomes the Instance.
    auto* jeep = make(("Jeep" + std::to_string(i)).c_str(), jeeps, false);
    addVehicleParts(*jeep);
    auto* jc = withComponent<JeepCollisions>(jeep);
    jc->Smoke = make("Smoke", jeep, false);
    jc->Passanger = make("Passanger", jeep, true);
    auto* dummy = make("DummyJeep", jeep, false);
    addTowedJeepParts(*dummy);
    jc->dummyJeep = dummy;
    jc->tuChain = make("Chain", jeep, false);
    jc->Magic = withComponent<platform::ParticleSystem>(make("Magic", jeep, true));
    jc->stars = withComponent<platform::ParticleSystem>(make("Stars", jeep, true));
    // Away from the origin, so a respawn to the default pose is a visible move.
    jc->Pos = {10.0f, 0.0f, 20.0f};
    gp->jeeps.emplace_back(jeep);
  }

  auto* levels = e.createObject("Levels");
  // Names count from 1 and the list from 0: Level3 is Levels[2], the entry for a stored index of
  // 2.
  for (int i = 1; i <= options.levels; ++i) gp->Levels.emplace_back(make(("Level" + std::to_string(i)).c_str(), levels, false));
  // Levels[4] exists only with five levels or more, hence the check before indexing.
  if (options.levels >= 5) make("Intro", gp->Levels[4].get(), false);
  if (options.parkingLevels > 0) {
    auto* parking = e.createObject("Parking");
    for (int i = 1; i <= options.parkingLevels; ++i)
      gp->ParkingLevels.emplace_back(make(("Challenge" + std::to_string(i)).c_str(), parking, false));
  }
  auto* cuts = e.createObject("CutScenes");
  // Four cut scenes for levels 1 to 4; level 5 has no slot here and uses its Intro object.
  for (int i = 1; i <= 4; ++i) gp->cutScenes.emplace_back(make(("Cut" + std::to_string(i)).c_str(), cuts, false));
  auto* completes = e.createObject("CompleteCutscenes");
  for (int i = 0; i < 4; ++i) {
    auto* c = make(("Complete" + std::to_string(i)).c_str(), completes, false);
    withComponent<platform::Camera>(make("Cam", c, true));
    gp->CompleteCutscenes.emplace_back(c);
  }
  auto* checks = e.createObject("Checkpoints");
  // Five markers however many levels are asked for, so a sixth level has none.
  for (int i = 1; i <= 5; ++i) gp->checkpoints.emplace_back(make(("Check" + std::to_string(i)).c_str(), checks, false));

  auto* audio = e.createObject("Audio");
  auto source = [&](const char* name) { return withComponent<platform::AudioSource>(make(name, audio, true)); };
  gp->monkeydie = source("monkeydie");
  gp->completesound = source("completesound");
  gp->checkPoint = source("checkPoint");
  gp->music = source("music");
  gp->startSound = source("startSound");
  gp->GearChange = source("GearChange");
  gp->CutSceneMusic = {source("CutMusic0"), source("CutMusic1")};
  // Matches the first entry of BgMusic, so the first music change finds its place in the list and
  // moves to track2.
  gp->music->clip = {"track1"};
  gp->BgMusic = {{"track1"}, {"track2"}, {"track3"}};

  gp->drvCam = drvCam;
  gp->targetCamera = shotCam;
  gp->frameImage = frame;
  gp->levelText = levelText;
  e.createObject("Zones");
  e.endBuild();
}

LevelWorld::~LevelWorld() { eng::setWarningsQuiet(false); }

void LevelWorld::step(int frames) {
  for (int i = 0; i < frames; ++i) e.step(kDt);
}

// Rounds to the nearest whole frame. Plain truncation could lose one: a quotient of 8.9999 for
// 0.45 s would give 8 frames, while adding 0.5 gives 9.
void LevelWorld::stepFor(double seconds) { step(static_cast<int>(seconds / kDt + 0.5)); }

// A missing path fails the test but does not stop it, and null is returned, so a caller that uses
// the result at once will crash.
eng::GameObject* LevelWorld::obj(const std::string& path) const {
  eng::GameObject* o = e.find(path);
  EXPECT_NE(o, nullptr) << "no object " << path;
  return o;
}

// at() throws for an index outside the list; a negative one turns into a huge size_t and throws as
// well.
eng::GameObject* LevelWorld::jeep(int i) const { return gp->jeeps.at(static_cast<size_t>(i)).get(); }

JeepCollisions* LevelWorld::collisions(int i) const { return jeep(i)->getComponent<JeepCollisions>(); }

// Each character of children makes one child named by its position, active for '1' and inactive
// otherwise: "101" gives 0 and 2 active and 1 inactive.
eng::GameObject* LevelWorld::zone(const std::string& name, const std::string& tag, const std::string& children) {
  auto* z = e.createObject(name, e.find("Zones"));
  z->setTag(tag);
  for (size_t i = 0; i < children.size(); ++i) e.createObject(std::to_string(i), z, children[i] == '1');
  return z;
}

// Delivers the entry straight to the live vehicle, so it needs no physics and no movement. A step
// must have woken a vehicle first; without one the assertion leaves this function only, and the
// calling test goes on.
void LevelWorld::enter(eng::GameObject* zone) {
  JeepCollisions* jc = JeepCollisions::Instance.get();
  ASSERT_NE(jc, nullptr) << "no live vehicle";
  platform::injectTriggerEntry(jc->object(), *zone);
}

void LevelWorld::acceptSceneLoads() {
  // Answers every load with true and builds nothing, so a test can let a scene change through
  // without supplying the scene.
  e.setSceneBuilder([](eng::Engine&, const std::string&, std::string&) { return true; });
}

// Time of the first request for the scene, from the event's rt if wallClock is set and from its t
// otherwise. Returns -1 when there was none, so callers should check for that before taking
// differences.
double LevelWorld::loadRequestedAt(const std::string& scene, bool wallClock) const {
  for (const auto& ev : trace.of("loadRequested"))
    if (ev.line.value("scene", "") == scene) return wallClock ? ev.rt : ev.t;
  return -1.0;
}

}  // namespace leveltest
