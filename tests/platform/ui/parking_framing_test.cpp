// While a trailer is backed into its bay, the follow camera frames the vehicle and the trailer in
// the screen's free middle: below the parking HUD's lines at the top, with the trailer's tail on
// screen, on the challenges' own scenes and the main camera's field of view.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>

#include "engine/log.h"
#include "engine/object.h"
#include "level/parking_challenge.h"
#include "platform/render/camera.h"
#include "platform/ui/ui_layout.h"
#include "support/game_scene_world.h"

namespace {

constexpr float kScreenW = 1280.0f, kScreenH = 720.0f;

// Where a world point lands on the screen, in pixels from the top, for a camera at `eye` looking
// at `focus` with a vertical field of view of `fovDeg`.
float screenY(glm::vec3 eye, glm::vec3 focus, float fovDeg, glm::vec3 point) {
  const glm::mat4 view = glm::lookAtLH(eye, focus, glm::vec3(0, 1, 0));
  const glm::mat4 projection = glm::perspectiveLH(glm::radians(fovDeg), kScreenW / kScreenH, 0.1f, 500.0f);
  const glm::vec4 clip = projection * view * glm::vec4(point, 1.0f);
  return (1.0f - (clip.y / clip.w * 0.5f + 0.5f)) * kScreenH;
}

TEST(ParkingFraming, BackingATrailerKeepsTheVehicleAndTrailerBetweenTheHudAndTheScreensFoot) {
  eng::setWarningsQuiet(true);
  for (int selected : {3, 4}) {
    SCOPED_TRACE("challenge " + std::to_string(selected + 1));
    scenetest::GameSceneWorld w;
    w.store.SetInt("Mode", 2);
    ASSERT_TRUE(w.load("GamePlay")) << w.error;
    w.store.SetInt("SelectedLevel", selected);
    const std::string root = "Parking/Challenge" + std::to_string(selected + 1);
    eng::GameObject* challengeObject = w.engine.find(root);
    ASSERT_NE(challengeObject, nullptr);
    const auto* challenge = challengeObject->getComponent<ParkingChallenge>();
    ASSERT_NE(challenge, nullptr);
    const eng::GameObject* start = w.engine.find(root + "/StartPoint");
    const eng::GameObject* trailer = w.engine.find(root + "/Trailer");
    const eng::GameObject* hud = w.engine.find("Canvas/ParkingHud");
    const eng::GameObject* mainCam = w.engine.find("MainCam");
    ASSERT_TRUE(start && trailer && hud && mainCam);
    const auto* camera = mainCam->getComponent<platform::Camera>();
    ASSERT_NE(camera, nullptr);

    // The pair as it stands at the start, heading +Z: the jeep's nose 2 m ahead of its centre,
    // the trailer's tail half its box behind the trailer's centre.
    const glm::vec3 vehicle = start->position();
    const float trailerBehind = vehicle.z - trailer->position().z;
    ASSERT_GT(trailerBehind, 2.0f) << "the trailer stands behind the vehicle";
    const glm::vec3 nose = vehicle + glm::vec3(0, 0.5f, 2.0f);
    const glm::vec3 tail = vehicle - glm::vec3(0, 0.5f, trailerBehind + 1.25f);

    // The camera's pose once the look has moved to the backing one (vehicle_camera.h).
    const float distance = challenge->reverseCameraDistance > 0 ? challenge->reverseCameraDistance : challenge->cameraDistance;
    const float height = challenge->reverseCameraHeight > 0 ? challenge->reverseCameraHeight : challenge->cameraHeight;
    const glm::vec3 focus = vehicle - glm::vec3(0, 0, challenge->reverseLookBehind);
    const glm::vec3 eye = focus - glm::vec3(0, 0, distance) + glm::vec3(0, height, 0);

    // The HUD's lowest line, laid out at the reference screen with its lines shown.
    const_cast<eng::GameObject*>(hud)->setActive(true);
    const platform::UiLayout layout = platform::UiLayout::compute(w.engine, 1280, 720);
    float hudBottom = 0.0f;
    for (const platform::UiBox& box : layout.boxes())
      if (box.object == hud || box.object->parent() == hud) hudBottom = std::max(hudBottom, box.rect.y + box.rect.height);
    ASSERT_GT(hudBottom, 100.0f) << "the parking HUD was laid out";

    const float noseY = screenY(eye, focus, camera->fieldOfView, nose);
    const float tailY = screenY(eye, focus, camera->fieldOfView, tail);
    EXPECT_GT(noseY, hudBottom + 10.0f) << "the vehicle's nose clears the HUD's lines";
    EXPECT_GT(tailY, noseY);
    EXPECT_LT(tailY, kScreenH * 0.75f) << "the trailer's tail, and room behind it for the bay";
  }
}

}  // namespace
