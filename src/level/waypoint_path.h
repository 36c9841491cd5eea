// waypoint_path.h - EditorPath: a closed loop of waypoints that path followers travel.
//
// At run time the path only supplies `path_objs`; the waypoints' world positions are read by
// the followers every frame, so a moving waypoint drags the path along. The list is built at
// design time by rebuild() and stored with the scene.
#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "engine/component.h"
#include "engine/refs.h"
#include "engine/values.h"

class EditorPath : public eng::Component {
 public:
  eng::Color rayColor;                  // preview colour, opaque white unless the scene says
  std::vector<eng::ObjRef> path_objs;   // the waypoints, in travel order

  // --- Design time ---------------------------------------------------------------------------
  // Refills path_objs with this object's descendants in hierarchy order, depth first (a child,
  // then its own children, then the next child); the path object itself is not a waypoint.
  void rebuild();

  // The preview a design tool draws in rayColor: a line from each waypoint to the next in list
  // order (the closing segment back to the first is not drawn) and a wire sphere of
  // kPreviewSphereRadius at each waypoint. Waypoints that no longer resolve are left out.
  static constexpr float kPreviewSphereRadius = 0.3f;
  struct Preview {
    std::vector<std::pair<glm::vec3, glm::vec3>> lines;
    std::vector<glm::vec3> spheres;
    eng::Color color;
  };
  Preview preview() const;
};
