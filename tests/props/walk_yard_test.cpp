// The walk-through scene as shipped (scenes/Structure_01.json): its daylight lasts as long as
// the scene, and the yard built around the props hides none of them from the pointer.
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "engine/object.h"
#include "platform/render/atmosphere.h"
#include "platform/render/scene_shapes.h"
#include "support/game_scene_world.h"

namespace {

bool within(const eng::GameObject* o, const eng::GameObject& root) {
  for (; o; o = o->parent())
    if (o == &root) return true;
  return false;
}

bool inYardLight() {
  const platform::Atmosphere& a = platform::worldAtmosphere();
  return a.active && a.sunColor == platform::yardAtmosphere().sunColor &&
         a.fogDensity == platform::yardAtmosphere().fogDensity;
}

// Reached from the menu (whose garage look ends as it goes) or reloaded by its own key, the
// yard keeps its light: the scene going clears the look before the next one sets its own.
TEST(WalkYard, TheSceneIsLitInItsOwnDaylightUntilItGoes) {
  {
    scenetest::GameSceneWorld w;
    ASSERT_TRUE(w.load("MainMenu")) << w.error;
    ASSERT_TRUE(w.engine.loadSceneNow("Structure_01", &w.error)) << w.error;
    w.engine.step(1.0 / 60);
    EXPECT_TRUE(inYardLight()) << "the lit, tone-mapped look with a sky";
    ASSERT_TRUE(w.engine.loadSceneNow("Structure_01", &w.error)) << w.error;
    w.engine.step(1.0 / 60);
    EXPECT_TRUE(inYardLight()) << "after a reload";
    ASSERT_TRUE(w.engine.loadSceneNow("MainMenu", &w.error)) << w.error;
    w.engine.step(1.0 / 60);
    EXPECT_FALSE(inYardLight()) << "the menu shows its garage, not the yard";
  }
  {
    scenetest::GameSceneWorld w;
    ASSERT_TRUE(w.load("Structure_01")) << w.error;
    EXPECT_TRUE(inYardLight());
  }
  EXPECT_FALSE(platform::worldAtmosphere().active) << "the next scene does not inherit the yard's light";
}

// The pointer picks the nearest shape: a wall, roof or fence between the player's eye and a
// prop would take the click meant for it.
TEST(WalkYard, NoPartOfTheYardStandsBetweenTheEyeAndAProp) {
  scenetest::GameSceneWorld w;
  ASSERT_TRUE(w.load("Structure_01")) << w.error;
  const eng::GameObject* camera = w.engine.find("Camera");
  ASSERT_NE(camera, nullptr);
  const glm::vec3 start = camera->position();
  const std::vector<platform::ShapeInstance> shapes = platform::collectShapes(w.engine);
  struct Case {
    const char* prop;
    float colliderY;  // the collider's centre above the prop's root
    bool fromStart;   // within reach of the start; else looked at from 3 m in front
  };
  const Case cases[] = {{"BlindOpenClose", 1.75f, true}, {"FlipBox", 0.5f, true},
                        {"openclosesecuritybox", 0.55f, true}, {"openclosesejail", 1.4f, true},
                        {"opencloseslide", 1.5f, true}, {"ShowerCurtainOC", 1.2f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prop);
    const eng::GameObject* prop = w.engine.find(c.prop);
    ASSERT_NE(prop, nullptr);
    const glm::vec3 target = prop->position() + glm::vec3(0, c.colliderY, 0);
    // Every prop faces -z, the way the player comes to it.
    const glm::vec3 eyes[] = {start, glm::vec3(target.x, start.y, target.z - 3.0f)};
    for (const glm::vec3& eye : eyes) {
      if (eye == start && !c.fromStart) continue;
      const platform::Ray ray{eye, glm::normalize(target - eye)};
      const std::optional<platform::ShapeHit> hit = platform::nearestHit(ray, shapes);
      ASSERT_TRUE(hit.has_value()) << "nothing under the pointer";
      const eng::GameObject* seen = w.engine.get(hit->object);
      EXPECT_TRUE(within(seen, *prop)) << "from " << eye.x << "," << eye.y << "," << eye.z << " the pointer finds "
                                       << (seen ? seen->path() : std::string("nothing"));
    }
  }
}

}  // namespace
