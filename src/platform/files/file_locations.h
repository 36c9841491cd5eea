// file_locations.h - where the game finds the files it ships with and keeps the player's.
//
// Two folders. The game folder holds what ships with the game, read only: scenes/, settings/
// and fonts/ (beside the program on the desktop, packed into the page's file system on the
// web). The player folder holds what the game writes for the player: the progress store, the
// analytics log, the texture cache, screenshots. No path of the source tree is ever used.
// A backend (files/sdl) installs the locator of its platform; until one is installed (tests,
// tools) the game folder is the running program's folder and the player folder dataFolder().
#pragma once
#include <string>

namespace platform {

class FileLocator {
 public:
  virtual ~FileLocator() = default;
  // Absolute folders, without a trailing slash.
  virtual std::string gameFolder() const = 0;
  virtual std::string playerFolder() const = 0;
  // Makes what was written to the player folder so far outlast the page or process. Desktop
  // files last as written (nothing to do); the web copies them to the browser's storage.
  virtual void keepPlayerFiles() {}
  // False when the player's files last only as long as this run (the browser refused storage).
  virtual bool playerFilesKept() const { return true; }
};

// Installs `locator` (not owned; it must outlive its use) for everything that looks files up;
// nullptr puts the default back.
void installFileLocator(FileLocator* locator);
FileLocator& fileLocator();

// The installed locator's folders and the files in them.
std::string gameFolder();
std::string playerFolder();
std::string scenesFolder();      // <game>/scenes
std::string gameSettingsFile();  // <game>/settings/game.json
std::string fontsFolder();       // <game>/fonts

// The folder of the running program (Linux: /proc/self/exe), or the current folder when it
// cannot be told.
std::string programFolder();

}  // namespace platform
