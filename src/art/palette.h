// palette.h - the fixed colours of models made in code (display colours, 0..1): trim, glass,
// rubber, metal and lamps. Paint comes from whatever shows the model.
#pragma once
#include <glm/glm.hpp>

namespace art::palette {

inline constexpr glm::vec3 kWhite{1.0f, 1.0f, 1.0f};
inline constexpr glm::vec3 kTrim{0.14f, 0.14f, 0.15f};       // bumpers, flares, grilles
inline constexpr glm::vec3 kUnderbody{0.07f, 0.07f, 0.08f};
inline constexpr glm::vec3 kMetal{0.62f, 0.64f, 0.67f};      // roll bars, steps
inline constexpr glm::vec3 kChrome{0.82f, 0.83f, 0.85f};
inline constexpr glm::vec3 kGlass{0.17f, 0.26f, 0.34f};
inline constexpr glm::vec3 kSeat{0.24f, 0.18f, 0.14f};
inline constexpr glm::vec3 kTyre{0.09f, 0.09f, 0.09f};
inline constexpr glm::vec3 kRim{0.74f, 0.74f, 0.72f};
inline constexpr glm::vec3 kHeadlamp{0.96f, 0.94f, 0.86f};
inline constexpr glm::vec3 kBrakeLamp{0.62f, 0.06f, 0.05f};
inline constexpr glm::vec3 kReverseLamp{0.86f, 0.86f, 0.84f};
inline constexpr glm::vec3 kAmber{0.95f, 0.55f, 0.1f};
inline constexpr glm::vec3 kPole{0.92f, 0.92f, 0.9f};

}  // namespace art::palette
