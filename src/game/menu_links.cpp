// menu_links.cpp - opening the settings' link addresses.
#include "game/menu_links.h"

#include "engine/log.h"
#include "game/game_settings.h"
#include "platform/device/device_service.h"
#include "platform/services.h"

namespace menu {

// Looks the key up in the game settings' links and hands the address to the device service; a
// missing key and an empty address end in the same warning.
void openSettingsLink(const std::string& key, const std::string& owner) {
  const std::string* url = frame::gameSettings().links.byKey(key);
  if (!url || url->empty()) {
    eng::warn(owner + ": no address for the link \"" + key + "\" in the game settings; nothing opened");
    return;
  }
  platform::device().openUrl(*url);
}

}  // namespace menu
