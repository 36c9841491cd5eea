// weather.cpp - reading the stored weather and choosing the world's look from it.
#include "game/weather.h"

#include "engine/log.h"
#include "game/progress_keys.h"
#include "platform/store/pref_store.h"

namespace frame {

// Turns the stored weather text into the atmosphere the world shows. applyStoredWeather runs the
// chain: readWeather looks the key up and matches its text here, atmosphereFor picks the preset,
// and the vehicle is added before the result is handed over. A value that matches no name ends as
// Day.
Weather weatherFromText(const std::string& text, bool& known) {
  known = true;
  if (text == "Day") return Weather::Day;
  if (text == "Night") return Weather::Night;
  if (text == "Rainy") return Weather::Rainy;
  known = false;
  return Weather::Day;
}

Weather readWeather(PrefStore& store) {
  const std::optional<StoredValue> stored = store.lookup(frame::kWeather);
  // Absence returns before the check below, so a store without the key gives no warning.
  if (!stored) return Weather::Day;
  const std::string* text = std::get_if<std::string>(&*stored);
  // Stays false when the value is not a text, as weatherFromText is then not called; a number is
  // warned about too.
  bool known = false;
  const Weather weather = text ? weatherFromText(*text, known) : Weather::Day;
  if (!known)
    eng::warn(std::string("prefs: \"") + frame::kWeather + "\" holds " +
              (text ? "\"" + *text + "\"" : std::string("a number")) +
              ", not \"Day\", \"Night\" or \"Rainy\"; the level is played by day");
  return weather;
}

platform::Atmosphere atmosphereFor(Weather weather) {
  switch (weather) {
    case Weather::Night: return platform::starryNightAtmosphere();
    case Weather::Rainy: return platform::overcastRainAtmosphere();
    case Weather::Day: break;
  }
  return platform::sunnyDayAtmosphere();
}

Weather applyStoredWeather(PrefStore& store, eng::Handle vehicle) {
  const Weather weather = readWeather(store);
  platform::Atmosphere a = atmosphereFor(weather);
  a.headlightCarrier = vehicle;
  platform::setWorldAtmosphere(a);
  return weather;
}

}  // namespace frame
