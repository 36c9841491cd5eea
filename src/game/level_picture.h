// level_picture.h - a picture of a level's world on its button in the level grids (the main
// menu's off-road and parking grids, the overview's trail choice).
//
// The pictures are made by whoever runs the window (app/run/level_pictures.h installs the
// source: the game renders each world from a fixed viewpoint and keeps the pictures in the
// generated-art cache); with no source (headless runs, tests) a button shows no picture and
// everything else is as it was. Drawing only: nothing in the game reads the picture back.
#pragma once
#include <functional>
#include <memory>

#include "engine/component.h"

namespace platform {
struct Sprite;
}

namespace frame {

// --- The source ----------------------------------------------------------------------------------
// `level` is the world's index, 0 for the first level; null: no picture for it.
using LevelPictureSource = std::function<std::shared_ptr<platform::Sprite>(int level)>;
// Replaces the source (an empty one removes it).
void setLevelPictureSource(LevelPictureSource source);
// The picture of `level` from the source; null without a source or a picture.
std::shared_ptr<platform::Sprite> levelPicture(int level);

}  // namespace frame

// On a level button: draws its world's picture across the button under the marks and the
// caption, dimmed while the button is locked (its Image takes no touches).
class LevelPicture : public eng::Component {
 public:
  int level = 0;  // the world's index
  std::shared_ptr<platform::Sprite> picture;  // asked of the source as the button wakes

  void awake() override;
};
