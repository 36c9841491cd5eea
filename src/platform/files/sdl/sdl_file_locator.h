// sdl_file_locator.h - the game's folders as SDL names them, on the desktop and in the browser.
//
// Game folder: SDL's base path, the program's folder (the build puts scenes/, settings/ and
// fonts/ there; the web build packs them at the root of the page's file system, which is the
// base path there). Player folder: on the desktop the XDG data folder (data_folder.h, the
// place SDL's preference path names); on the web SDL's preference path, which the page mounts
// on the browser's IndexedDB before the game starts (web/offroad.js) and loads back after a
// reload. There keepPlayerFiles() copies the folder to IndexedDB; a copy asked for while one is
// still running starts once it ends, so the last write always reaches storage.
#pragma once
#include <string>

#include "platform/files/file_locations.h"

namespace platform {

class SdlFileLocator final : public FileLocator {
 public:
  SdlFileLocator();
  std::string gameFolder() const override { return game_; }
  std::string playerFolder() const override { return player_; }
  void keepPlayerFiles() override;
  bool playerFilesKept() const override;

 private:
  std::string game_;
  std::string player_;
};

}  // namespace platform
