// level_pictures.h - the level grids' pictures in a windowed run: each level's world (its
// terrain and scenery, nothing of the game) rendered once by the window's renderer from a
// fixed viewpoint behind the route's start, in the sunny day's light, 256 x 144.
//
// Pictures are kept in `cacheFolder` (one level-picture-N.cache a level, art/level_picture_cache.h)
// and read from there on later starts; a damaged file is reported with one warning naming it
// and is made again; an empty folder keeps them in memory only. A level whose files cannot be
// read has no picture (one warning), and its button shows none. Headless runs install nothing.
#pragma once
#include <string>

namespace runner {

inline constexpr int kLevelPictureWidth = 256, kLevelPictureHeight = 144;
inline constexpr int kLevelPictureCount = 5;

// Installs the source of frame::levelPicture (game/level_picture.h) for the scenes in
// `scenesDir`; the pictures are rendered on first use, on the thread that draws.
void installLevelPictures(const std::string& scenesDir, const std::string& cacheFolder);
// Where level `level` (0-based) is kept in `cacheFolder`.
std::string levelPicturePath(const std::string& cacheFolder, int level);

}  // namespace runner
