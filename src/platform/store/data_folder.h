// data_folder.h - the user's data folder, where the progress store and other files the game
// writes for the player live.
#pragma once
#include <string>

namespace platform {

// $XDG_DATA_HOME/offroad when XDG_DATA_HOME is an absolute path (the XDG rules say a relative
// value is ignored), else ~/.local/share/offroad. Only names the folder; nothing is made.
std::string dataFolder();

}  // namespace platform
