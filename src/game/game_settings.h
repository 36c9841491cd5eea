// game_settings.h - the game settings file (settings/game.json): the addresses opened by the
// link buttons and the advert network's settings.
//
//   {
//     "links": { "privacy", "moreGames", "rateUs", "share", "menuAd", "modeSelection",
//                "menuGame": "https://..." },          all seven required, http(s) only
//     "ads": {                                          optional, as are its keys
//       "rewarded": { "fill": bool, "readyAtStart": bool, "loadSeconds": s, "videoSeconds": s,
//                     "outcome": "complete" | "close" | "fail" },
//       "interstitial": { "fill": bool, "readyAtStart": bool, "loadSeconds": s }
//     }
//   }
//
// The file is checked whole (through the generic settings reader, content/settings_file.h):
// every problem (bad JSON with its line, a key written twice, a missing link, an unknown key,
// a wrong kind, a negative time, a link that is not a web address) is reported as
// "<file>: <dotted key>: <message>". Keys that are wrong keep their defaults.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/ads/ad_settings.h"

namespace frame {

struct GameLinks {
  std::string privacy;
  std::string moreGames;
  std::string rateUs;
  std::string share;
  std::string menuAd;
  std::string modeSelection;
  std::string menuGame;

  // The address for a key as the file names it ("privacy", "rateUs", ...); nullptr if unknown.
  const std::string* byKey(std::string_view key) const;
};

struct GameSettings {
  GameLinks links;
  platform::AdSettings ads;

  // --- Reading: never throws; problems are appended to `errors` ---
  static GameSettings load(const std::string& path, std::vector<std::string>& errors);
  // Same for text already in memory; `fileName` names it in the messages.
  static GameSettings parse(const std::string& text, const std::string& fileName, std::vector<std::string>& errors);
};

// --- The settings in force for this run ---
// The runner installs what it loaded; until then the links are empty (opening one is refused
// with a warning) and the advert settings are the defaults.
void installGameSettings(const GameSettings& settings);
const GameSettings& gameSettings();

// platform::gameSettingsFile(): settings/game.json of the game folder, where the runner looks.
std::string defaultGameSettingsPath();

}  // namespace frame
