// atmosphere.cpp - the world's atmosphere and the three looks of its weather.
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

// A warm sun low in the west-south-west; the sky's blue fills the shadows.
Atmosphere sunnyDayAtmosphere() {
  Atmosphere a;
  a.active = true;
  a.sunDirection = glm::normalize(glm::vec3(-0.55f, -0.45f, 0.6f));
  a.sunColor = glm::vec3(1.45f, 1.18f, 0.86f);
  a.fillColor = glm::vec3(0.36f, 0.44f, 0.58f);
  a.skyZenith = glm::vec3(0.16f, 0.36f, 0.78f);
  a.skyHorizon = glm::vec3(0.70f, 0.78f, 0.86f);
  a.fogDensity = 0.0016f;
  a.cloudCover = 0.3f;
  a.sunDisc = 1.0f;
  a.exposure = 1.1f;
  a.shadowStrength = 1.0f;
  a.shadowSoftness = 1.0f;
  return a;
}

// Moonlight is faint and blue; the player's headlights and the lit markers carry the scene.
Atmosphere starryNightAtmosphere() {
  Atmosphere a;
  a.active = true;
  a.sunDirection = glm::normalize(glm::vec3(0.3f, -0.7f, -0.4f));
  a.sunColor = glm::vec3(0.10f, 0.13f, 0.22f);
  a.fillColor = glm::vec3(0.05f, 0.06f, 0.10f);
  a.skyZenith = glm::vec3(0.005f, 0.008f, 0.025f);
  a.skyHorizon = glm::vec3(0.03f, 0.04f, 0.08f);
  a.fogDensity = 0.004f;
  a.stars = 1.0f;
  a.sunDisc = 0.0f;
  a.exposure = 1.0f;
  a.headlights = 1.0f;
  a.markerGlow = 1.0f;
  // A faint moon shadow: the headlights, which cast none, carry the scene.
  a.shadowStrength = 0.45f;
  a.shadowSoftness = 1.5f;
  return a;
}

// A flat grey light from the cloud deck; wet ground and thick air.
Atmosphere overcastRainAtmosphere() {
  Atmosphere a;
  a.active = true;
  a.sunDirection = glm::normalize(glm::vec3(-0.2f, -0.9f, 0.3f));
  a.sunColor = glm::vec3(0.38f, 0.40f, 0.43f);
  a.fillColor = glm::vec3(0.40f, 0.42f, 0.45f);
  a.skyZenith = glm::vec3(0.34f, 0.36f, 0.39f);
  a.skyHorizon = glm::vec3(0.52f, 0.54f, 0.56f);
  a.fogDensity = 0.009f;
  a.cloudCover = 1.0f;
  a.sunDisc = 0.0f;
  a.wetness = 1.0f;
  a.exposure = 1.0f;
  a.markerGlow = 0.3f;
  a.raining = true;
  // The cloud deck spreads the sun: soft, pale shadows, enough to set things on the ground.
  a.shadowStrength = 0.7f;
  a.shadowSoftness = 2.5f;
  return a;
}

// Lamps high over the turntable, light off the walls filling the shade; the haze keeps the far
// walls behind the vehicle, which stays the brightest thing on show.
Atmosphere garageAtmosphere() {
  Atmosphere a;
  a.active = true;
  a.sunDirection = glm::normalize(glm::vec3(0.35f, -0.85f, 0.4f));
  a.sunColor = glm::vec3(1.3f, 1.15f, 0.95f);
  a.fillColor = glm::vec3(0.42f, 0.42f, 0.46f);
  a.skyZenith = glm::vec3(0.42f, 0.4f, 0.38f);
  a.skyHorizon = glm::vec3(0.5f, 0.48f, 0.45f);
  a.fogDensity = 0.012f;
  a.sunDisc = 0.0f;
  a.exposure = 1.15f;
  a.shadowStrength = 0.8f;
  a.shadowSoftness = 1.5f;
  return a;
}

}  // namespace platform
