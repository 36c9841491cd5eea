// screenshot_file.h - where the screenshot key (F12, a controller's share button) saves.
//
// Pictures go to $XDG_PICTURES_DIR/offroad when that is an absolute path, else to the data
// folder that holds the progress store (files/file_locations.h). Names are offroad-YYYYMMDD-HHMMSS.png in
// local time, with -2, -3... when a picture of that second exists already: nothing is overwritten.
#pragma once
#include <ctime>
#include <string>

namespace platform {

std::string screenshotFolder();

// A path in `folder` for a new picture taken at `now`, the folder made if need be; "" with
// `error` set when the folder cannot be made.
std::string newScreenshotPath(const std::string& folder, std::time_t now, std::string& error);

}  // namespace platform
