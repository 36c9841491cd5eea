// menu_links.h - the link buttons of the menus: each opens an address taken from the game
// settings file's "links" section, never one written into the code.
#pragma once
#include <string>

namespace menu {

// Keys of the "links" section.
inline constexpr char kLinkPrivacy[] = "privacy";
inline constexpr char kLinkMoreGames[] = "moreGames";
inline constexpr char kLinkRateUs[] = "rateUs";
inline constexpr char kLinkShare[] = "share";
inline constexpr char kLinkMenuAd[] = "menuAd";
inline constexpr char kLinkModeSelection[] = "modeSelection";
inline constexpr char kLinkMenuGame[] = "menuGame";

// Opens the address stored under `key` through the device service. An unknown key or an empty
// address (no settings installed) warns, naming `owner`, and opens nothing.
void openSettingsLink(const std::string& key, const std::string& owner);

}  // namespace menu
