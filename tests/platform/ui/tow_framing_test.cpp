// The long episodes are watched through their own cameras (level 3's hook-up for 17 s, level 4's
// convoy for 49 s): what each is about (the stranded jeep, the trucks) stands whole on the screen
// and clear of every button left showing (an episode hides the driving controls; Pause stays), at
// a phone's wide landscape screen and at 16:9. The stranded jeep and its rope belong to the episode's zone, so they go once it is towed.
// The thanks shown for 20 s after the tow, while the player drives on, stand above the vehicle
// (which the follow camera holds in the view's middle) and over no control.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>
#include <string>

#include "engine/log.h"
#include "engine/object.h"
#include "platform/physics/colliders.h"
#include "platform/render/camera.h"
#include "platform/render/camera_view.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/widget_table.h"
#include "support/game_scene_world.h"

namespace {

constexpr const char* kZone = "Levels/Level3/Zones/01_DummyJeep";

// The screen box (window pixels, y down) around the world box of `collider` on its object.
platform::ScreenRect subjectOnScreen(const eng::GameObject& cameraObject, const platform::Camera& camera,
                                  const platform::BoxCollider& collider, float width, float height) {
  const glm::mat4 toClip = platform::cameraProjection(camera, width / height) * platform::cameraView(cameraObject);
  const glm::mat4 world = collider.object().worldMatrix();
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (int corner = 0; corner < 8; ++corner) {
    const glm::vec3 sign((corner & 1) ? 0.5f : -0.5f, (corner & 2) ? 0.5f : -0.5f, (corner & 4) ? 0.5f : -0.5f);
    const glm::vec4 clip = toClip * world * glm::vec4(collider.center + sign * collider.size, 1.0f);
    EXPECT_GT(clip.w, 0.0f) << "in front of the camera";
    const float sx = (clip.x / clip.w * 0.5f + 0.5f) * width, sy = (0.5f - clip.y / clip.w * 0.5f) * height;
    x0 = std::min(x0, sx), x1 = std::max(x1, sx), y0 = std::min(y0, sy), y1 = std::max(y1, sy);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

bool towRectsOverlap(const platform::ScreenRect& a, const platform::ScreenRect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// The long episodes watched through their own camera, and what each is about.
struct LongEpisode {
  const char* camera;
  std::vector<const char*> subjects;  // objects with a box collider
};

const LongEpisode kLongEpisodes[] = {
    {"Levels/Level3/Zones/01_DummyJeep/HookUpScene/Camera", {"Levels/Level3/Zones/01_DummyJeep/StrandedJeep"}},
    {"Levels/Level4/Zones/02_Army/ArmyConvoyScene/Camera",
     {"Levels/Level4/EpisodeProps/ArmyTruck0", "Levels/Level4/EpisodeProps/ArmyTruck1",
      "Levels/Level4/EpisodeProps/ArmyTruck2"}},
};

TEST(TowFraming, LongEpisodesShowTheirSubjectWholeAndClearOfEveryButton) {
  eng::setWarningsQuiet(true);
  scenetest::GameSceneWorld w;
  ASSERT_TRUE(w.load("GamePlay")) << w.error;
  ASSERT_NE(w.engine.find(std::string(kZone) + "/TowRope"), nullptr) << "the rope goes with the tow's zone too";

  // The canvas as an episode leaves it: the controls hidden, the engine long started.
  for (const char* hidden : {"Canvas/Controls", "Canvas/EngineStartBtn"})
    if (eng::GameObject* o = w.engine.find(hidden)) o->setActive(false);
  ASSERT_NE(w.engine.find("Canvas/PauseBtn"), nullptr);
  ASSERT_TRUE(w.engine.find("Canvas/PauseBtn")->activeInHierarchy());

  for (const LongEpisode& episode : kLongEpisodes) {
    SCOPED_TRACE(episode.camera);
    eng::GameObject* cameraObject = w.engine.find(episode.camera);
    ASSERT_NE(cameraObject, nullptr);
    const auto* camera = cameraObject->getComponent<platform::Camera>();
    ASSERT_NE(camera, nullptr);
    struct Screen {
      int width, height;
    };
    for (const Screen s : {Screen{844, 390}, Screen{1280, 720}, Screen{960, 720}}) {
      SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
      const float width = static_cast<float>(s.width), height = static_cast<float>(s.height);
      const platform::UiLayout layout = platform::UiLayout::compute(w.engine, s.width, s.height);
      for (const char* path : episode.subjects) {
        SCOPED_TRACE(path);
        eng::GameObject* subject = w.engine.find(path);
        ASSERT_NE(subject, nullptr) << "the episode's subject is where the scene puts it";
        const auto* body = subject->getComponent<platform::BoxCollider>();
        ASSERT_NE(body, nullptr);
        const platform::ScreenRect seen = subjectOnScreen(*cameraObject, *camera, *body, width, height);
        EXPECT_GE(seen.x, 0.0f);
        EXPECT_LE(seen.x + seen.width, width);
        EXPECT_GE(seen.y, 0.0f);
        EXPECT_LE(seen.y + seen.height, height);
        EXPECT_GT(seen.width, width * 0.03f) << "near enough to make out";
        int touchable = 0;
        for (const platform::UiBox& box : layout.boxes()) {
          if (!box.takesTouches) continue;
          ++touchable;
          EXPECT_FALSE(towRectsOverlap(box.rect, seen))
              << box.object->path() << " at " << box.rect.x << "," << box.rect.y << " " << box.rect.width << "x"
              << box.rect.height << " covers it at " << seen.x << "," << seen.y << " " << seen.width << "x"
              << seen.height;
        }
        EXPECT_GT(touchable, 0) << "the Pause button at least was laid out";
      }
    }
  }
}

TEST(TowFraming, TheThanksAfterTheTowStandAboveTheVehicleAndOverNoControl) {
  eng::setWarningsQuiet(true);
  scenetest::GameSceneWorld w;
  ASSERT_TRUE(w.load("GamePlay")) << w.error;
  eng::GameObject* thanks = w.engine.find("Canvas/ThankYou");
  ASSERT_NE(thanks, nullptr);
  // As the level is being driven: the controls and the HUD showing, the start button gone.
  thanks->setActive(true);
  w.engine.find("Canvas/Controls")->setActive(true);
  w.engine.find("Canvas/EngineStartBtn")->setActive(false);
  for (const auto& [width, height] : {std::pair{844, 390}, std::pair{1280, 720}, std::pair{960, 720}}) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    const platform::UiLayout layout = platform::UiLayout::compute(w.engine, width, height);
    const platform::UiBox* box = layout.find(thanks->handle());
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->takesTouches) << "a steering finger on it must reach the game";
    // The vehicle stands in the view's middle, about a tenth of its height each way.
    EXPECT_LE(box->rect.y + box->rect.height, 0.4f * static_cast<float>(height));
    for (const platform::UiBox& other : layout.boxes()) {
      // The HUD's readouts (a mode's empty readout group draws nothing).
      const bool hud = other.object->parent() && other.object->parent()->name() == "Hud" &&
                       !platform::widgetsOf(*other.object).empty();
      if (&other == box || other.parent == static_cast<int>(box - layout.boxes().data()) ||
          (!other.takesTouches && !hud))
        continue;
      EXPECT_FALSE(towRectsOverlap(other.rect, box->rect)) << other.object->path() << " lies under the thanks";
    }
  }
}

}  // namespace
