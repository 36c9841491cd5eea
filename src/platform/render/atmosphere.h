// atmosphere.h - the light, sky and fog a world is drawn in, as plain data.
//
// The game layer chooses the world's look (its weather) and hands it here; gathering copies it
// into every camera's render list, so the backend lights, fogs and paints the sky from the list
// alone. With no atmosphere set (menus, tools, tests of bare scenes) the list keeps the flat
// look: white sun, grey ambient, the camera's background as the sky, no fog.
#pragma once
#include <glm/glm.hpp>

#include "engine/handle.h"

namespace platform {

struct Atmosphere {
  bool active = false;                // false: the flat look described above
  glm::vec3 sunDirection{0, -1, 0};   // where sunlight travels
  glm::vec3 sunColor{1.0f};           // direct light, linear
  glm::vec3 fillColor{0.35f};         // light from the whole sky, reaching every surface
  glm::vec3 skyZenith{0.3f, 0.5f, 0.9f};
  glm::vec3 skyHorizon{0.7f, 0.8f, 0.9f};  // the fog fades into this, so far land meets the sky
  float fogDensity = 0.0f;            // per metre, exponential
  float cloudCover = 0.0f;            // 0 clear .. 1 overcast
  float stars = 0.0f;                 // 0 none .. 1 a clear night
  float sunDisc = 1.0f;               // 0 hides the sun's disc (night, overcast)
  float wetness = 0.0f;               // 0 dry .. 1 soaked: darker and glossier surfaces
  float exposure = 1.0f;              // before tone mapping
  float headlights = 0.0f;            // strength of the player's headlights (night)
  eng::Handle headlightCarrier;       // the scene object the headlights are mounted on
  float markerGlow = 0.0f;            // how much lit markers shine by themselves
  bool raining = false;               // falling rain near the camera; the rain sound listens here
  float shadowStrength = 0.0f;        // 0 no sun shadow .. 1 the sun's direct light fully blocked
  float shadowSoftness = 1.0f;        // blur of shadow edges, in shadow-map texels (clouds soften)
};

// --- The world's atmosphere ----------------------------------------------------------------------
// One for the running world; set by the level when it starts, cleared when it ends.
const Atmosphere& worldAtmosphere();
void setWorldAtmosphere(const Atmosphere& atmosphere);
void clearWorldAtmosphere();
// True while the running world's weather is rain (for the rain sound).
bool worldIsRaining();

// --- Looks ------------------------------------------------------------------------------------------
Atmosphere sunnyDayAtmosphere();
Atmosphere starryNightAtmosphere();
Atmosphere overcastRainAtmosphere();
// The garage behind the main menu: warm workshop lamps from above, a soft haze.
Atmosphere garageAtmosphere();
// The walk-through's yard: a high, warm afternoon sun, so the walls shade the ground without
// darkening the props in front of them; clear air over a small place.
Atmosphere yardAtmosphere();

}  // namespace platform
