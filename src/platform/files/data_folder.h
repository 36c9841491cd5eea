// data_folder.h - the desktop's folder for what the game writes for the player (the XDG rule).
#pragma once
#include <string>

namespace platform {

// $XDG_DATA_HOME/offroad when XDG_DATA_HOME is an absolute path (the XDG rules say a relative
// value is ignored), else ~/.local/share/offroad: the folder SDL's preference path names on
// Linux, less its habit of taking a relative or empty XDG_DATA_HOME. Only names the folder;
// nothing is made.
std::string dataFolder();

}  // namespace platform
