// weather.h - the weather the player chose, read where the level starts and shown by the world.
//
// The main menu and the overview store "Weather" as "Day", "Night" or "Rainy". A level reads it
// once when it starts: absent means day; anything else unknown is day too, with one warning
// naming the key and the value.
#pragma once
#include <string>

#include "platform/render/atmosphere.h"

class PrefStore;

namespace frame {

enum class Weather { Day, Night, Rainy };

// --- Reading ----------------------------------------------------------------------------------------
Weather weatherFromText(const std::string& text, bool& known);
Weather readWeather(PrefStore& store);

// --- Showing ----------------------------------------------------------------------------------------
// The light, sky and fog of each weather; applyWeather hands it to the renderer's world.
platform::Atmosphere atmosphereFor(Weather weather);
// `vehicle` carries the headlights (lit at night); empty: none.
Weather applyStoredWeather(PrefStore& store, eng::Handle vehicle);

}  // namespace frame
