// parking_grid.h - the parking grid's best times: each parking level button carries a text child
// "Best" that shows its challenge's "ParkingBest<index>" ("Best 23.4 s") or that it has none.
#pragma once
#include <vector>

#include "engine/refs.h"

namespace menu {

// Writes every button's "Best" text from the store (read clamped, progress_keys.h). A button
// without such a child is left as it is.
void showParkingBests(const std::vector<eng::ObjRef>& buttons);

}  // namespace menu
