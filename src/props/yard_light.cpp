// yard_light.cpp - the walk-through scene's atmosphere, set for as long as the scene lives.
#include "props/yard_light.h"

#include "engine/registry.h"
#include "platform/render/atmosphere.h"

void YardLight::awake() { platform::setWorldAtmosphere(platform::yardAtmosphere()); }

void YardLight::onDestroy() { platform::clearWorldAtmosphere(); }

OFFROAD_COMPONENT(YardLight) {}
