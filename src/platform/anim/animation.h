// animation.h - animators that play a state by name, legacy animation clips played by name,
// and particle effects. Headless they keep their state and trace what they are asked; an
// Animator may also carry keyframes per state that move its object's local transform.
#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "engine/component.h"

namespace platform {

class Animator : public eng::Component {
 public:
  std::vector<std::string> states;  // the states this animator knows
  std::string state;                // the current state (the scene's entry state at load)
  // Optional motion: for state i, the local position, rotation (euler degrees, as the scene
  // files write them) and scale it moves to over `duration` seconds. Each list may be left
  // out or be shorter than `states`; a state past its end leaves that part where it is. A
  // hinge turns by rotating, a drawer slides by moving, a curtain draws by scaling.
  std::vector<glm::vec3> statePositions;
  std::vector<glm::vec3> stateRotations;
  std::vector<glm::vec3> stateScales;
  float duration = 0.5f;

  // Switches to the state at once (no cross-fade). An unknown state is warned about and
  // leaves the current one.
  void Play(const std::string& stateName);
  void update() override;

 private:
  glm::vec3 from_{0.0f};
  glm::vec3 to_{0.0f};
  glm::quat fromRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::quat toRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 fromScale_{1.0f};
  glm::vec3 toScale_{1.0f};
  bool moves_ = false, turns_ = false, scales_ = false;
  float t_ = 1.0f;
};

class Animation : public eng::Component {
 public:
  std::vector<std::string> clips;
  std::string playing;
  void Play(const std::string& clipName);
};

class ParticleSystem : public eng::Component {
 public:
  int plays = 0;
  void Play();
};

}  // namespace platform
