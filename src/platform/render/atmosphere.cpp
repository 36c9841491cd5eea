// atmosphere.cpp - the world's atmosphere, the three looks of its weather and the scenes' own.
#include "platform/render/atmosphere.h"

namespace platform {
namespace {

Atmosphere& current() {
  static Atmosphere a;
  return a;
}

}  // namespace

const Atmosphere& worldAtmosphere() { return current(); }
void setWorldAtmosphere(const Atmosphere& atmosphere) {
  current() = atmosphere;
  current().active = true;
}
void clearWorldAtmosphere() { current() = Atmosphere{}; }
bool worldIsRaining() { return current().active && current().raining; }

namespace {

// The looks, one row each. A row names only what differs from a plain Atmosphere.
enum Look { kSunnyDay, kStarryNight, kOvercastRain, kGarage, kYard, kLookCount };

const Atmosphere& look(Look which) {
  static const Atmosphere kLooks[kLookCount] = {
      // A warm sun low in the west-south-west; the sky's blue fills the shadows.
      {.active = true, .sunDirection = glm::normalize(glm::vec3(-0.55f, -0.45f, 0.6f)),
       .sunColor = {1.45f, 1.18f, 0.86f}, .fillColor = {0.36f, 0.44f, 0.58f}, .skyZenith = {0.16f, 0.36f, 0.78f},
       .skyHorizon = {0.70f, 0.78f, 0.86f}, .fogDensity = 0.0016f, .cloudCover = 0.3f, .sunDisc = 1.0f,
       .exposure = 1.1f, .shadowStrength = 1.0f, .shadowSoftness = 1.0f},
      // Moonlight is faint and blue; the player's headlights and the lit markers carry the scene.
      {.active = true, .sunDirection = glm::normalize(glm::vec3(0.3f, -0.7f, -0.4f)),
       .sunColor = {0.10f, 0.13f, 0.22f}, .fillColor = {0.05f, 0.06f, 0.10f}, .skyZenith = {0.005f, 0.008f, 0.025f},
       .skyHorizon = {0.03f, 0.04f, 0.08f}, .fogDensity = 0.004f, .stars = 1.0f, .sunDisc = 0.0f, .exposure = 1.0f,
       .headlights = 1.0f, .markerGlow = 1.0f,
        // A faint moon shadow: the headlights, which cast none, carry the scene.
        .shadowStrength = 0.45f, .shadowSoftness = 1.5f},
      // A flat grey light from the cloud deck; wet ground, thick air and falling rain.
      {.active = true, .sunDirection = glm::normalize(glm::vec3(-0.2f, -0.9f, 0.3f)),
       .sunColor = {0.38f, 0.40f, 0.43f}, .fillColor = {0.40f, 0.42f, 0.45f}, .skyZenith = {0.34f, 0.36f, 0.39f},
       .skyHorizon = {0.52f, 0.54f, 0.56f}, .fogDensity = 0.009f, .cloudCover = 1.0f, .sunDisc = 0.0f,
       .wetness = 1.0f, .exposure = 1.0f, .markerGlow = 0.3f, .raining = true,
        // The cloud deck spreads the sun: soft, pale shadows, enough to set things on the ground.
        .shadowStrength = 0.7f, .shadowSoftness = 2.5f},
      // Lamps high over the turntable, light off the walls filling the shade; the haze keeps the
      // far walls behind the vehicle, which stays the brightest thing on show.
      {.active = true, .sunDirection = glm::normalize(glm::vec3(0.35f, -0.85f, 0.4f)),
       .sunColor = {1.3f, 1.15f, 0.95f}, .fillColor = {0.42f, 0.42f, 0.46f}, .skyZenith = {0.42f, 0.4f, 0.38f},
       .skyHorizon = {0.5f, 0.48f, 0.45f}, .fogDensity = 0.012f, .sunDisc = 0.0f, .exposure = 1.15f,
        .shadowStrength = 0.8f, .shadowSoftness = 1.5f},
      // The sun high behind the player's left shoulder lights the props' faces; a thin haze
      // softens the far fields so the yard's walls stand out.
      {.active = true, .sunDirection = glm::normalize(glm::vec3(0.45f, -0.8f, 0.4f)),
       .sunColor = {1.4f, 1.2f, 0.92f}, .fillColor = {0.38f, 0.42f, 0.52f}, .skyZenith = {0.2f, 0.42f, 0.8f},
       .skyHorizon = {0.74f, 0.8f, 0.86f}, .fogDensity = 0.006f, .cloudCover = 0.25f, .sunDisc = 1.0f,
       .exposure = 1.1f, .shadowStrength = 0.9f, .shadowSoftness = 1.2f},
  };
  return kLooks[which];
}

}  // namespace

Atmosphere sunnyDayAtmosphere() { return look(kSunnyDay); }
Atmosphere starryNightAtmosphere() { return look(kStarryNight); }
Atmosphere overcastRainAtmosphere() { return look(kOvercastRain); }
Atmosphere garageAtmosphere() { return look(kGarage); }
Atmosphere yardAtmosphere() { return look(kYard); }

}  // namespace platform
