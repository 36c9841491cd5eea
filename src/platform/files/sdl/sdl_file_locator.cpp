// sdl_file_locator.cpp - SDL's base and preference paths; on the web, IndexedDB copies.
#include "platform/files/sdl/sdl_file_locator.h"

#include <SDL.h>

#include "platform/files/data_folder.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace platform {
namespace {

// SDL's paths end in a slash; ours do not. Null (SDL could not tell) gives "".
std::string folderOf(char* sdlPath) {
  if (!sdlPath) return "";
  std::string folder(sdlPath);
  SDL_free(sdlPath);
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

}  // namespace

SdlFileLocator::SdlFileLocator() {
  game_ = folderOf(SDL_GetBasePath());
  if (game_.empty()) game_ = programFolder();
#ifdef __EMSCRIPTEN__
  player_ = folderOf(SDL_GetPrefPath("", "offroad"));
  if (player_.empty()) player_ = "/tmp";
#else
  player_ = dataFolder();
#endif
}

#ifdef __EMSCRIPTEN__
void SdlFileLocator::keepPlayerFiles() {
  // Module.offroadKeepFiles (web/offroad.js) runs FS.syncfs and queues a copy asked for while
  // one runs; without the page's script (a bare build) the files stay in memory.
  EM_ASM({
    if (Module.offroadKeepFiles) Module.offroadKeepFiles();
  });
}

bool SdlFileLocator::playerFilesKept() const {
  return EM_ASM_INT({ return Module.offroadStorageKept ? 1 : 0; }) != 0;
}
#else
void SdlFileLocator::keepPlayerFiles() {}
bool SdlFileLocator::playerFilesKept() const { return true; }
#endif

}  // namespace platform
