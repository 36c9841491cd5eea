// camera_view.h - a camera's view and projection, and rays through screen points.
//
// The engine's transforms are left-handed: +Z is forward, +Y up and +X to the right of the
// view (see GameObject::rotateAround). The renderer and the pointer both use these functions,
// so what is drawn under the pointer is what the pointer picks.
#pragma once
#include <glm/glm.hpp>

namespace eng {
class Engine;
class GameObject;
}  // namespace eng

namespace platform {

class Camera;

// --- Matrices ---------------------------------------------------------------------------------
// World to view space of the camera's object (its scale is ignored).
glm::mat4 cameraView(const eng::GameObject& cameraObject);
// View to clip space. Out-of-range fields (a field of view outside 1..179 degrees, a near
// plane that is not positive, a far plane not beyond the near one) are brought into range
// instead of producing a broken matrix. `aspect` is width / height; non-positive means 1.
glm::mat4 cameraProjection(const Camera& camera, float aspect);

// --- The screen camera --------------------------------------------------------------------------
// The camera that shows on top of the screen: active in hierarchy, no target texture, highest
// depth (the later one in scene order on a tie). nullptr when none.
Camera* screenCamera(const eng::Engine& engine);

// --- Rays -----------------------------------------------------------------------------------------
struct Ray {
  glm::vec3 origin{0.0f};
  glm::vec3 direction{0.0f, 0.0f, 1.0f};  // unit length
};
// The ray from the camera through a screen point; (nx, ny) run 0..1 from the top-left corner.
Ray screenRay(const Camera& camera, float nx, float ny, float aspect);

}  // namespace platform
