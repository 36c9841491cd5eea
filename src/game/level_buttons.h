// level_buttons.h - the level-button grids shared by the main menu and the overview scene.
//
// A level button is an object with an Image (what takes touches) and at least three children:
// 0 the lock mark, 1 the open mark, 2 the green marker of an open card. Buttons are opened,
// never locked again: a refresh opens buttons 0..n and only hides the marker of the rest.
#pragma once
#include <string>
#include <vector>

#include "engine/refs.h"

namespace menu {

// Opens buttons 0..n, n being the stored `key` (0 when absent): the image takes touches, the
// lock mark hides, the open mark and the marker show; the buttons past n show no marker. A stored value past the last button opens every
// button and warns; a negative one opens button 0 only. `owner` names the caller in warnings.
void unlockLevelButtons(const std::vector<eng::ObjRef>& buttons, const std::string& key, const std::string& owner);

// Hides the marker (child 2) of every button, in index order.
void hideLevelMarkers(const std::vector<eng::ObjRef>& buttons);

// A press on a level button: stores `level` as the selected level, hides the grid's "chosen"
// markers and puts the advert-loading `cover` on; the caller then starts its way into the level.
void chooseLevel(const std::vector<eng::ObjRef>& buttons, int level, const eng::ObjRef& cover);

}  // namespace menu
