// marker_models.h - what the level marks with shapes: checkpoint arches, flags, coins, the
// finish gate, the tow rope. Built in the marker's own frame (metres, +Z along the road, the
// ground at y = 0 unless said otherwise); Paint and Glow parts take the marker's colour.
//   checkpoint  an arch across a 12 m track: two striped posts and a banner 5 m up
//   flag        a pole 3 m tall centred on its origin, a pennant flying at its top
//   coin        a gold coin 1 m across standing on edge, its face towards +Z, 1.2 m up
//   finish      an arch like a checkpoint's with a chequered banner
//   rope        a rope 1 m long along Z centred on its origin, 10 cm thick (stretched to fit)
#pragma once
#include "art/model.h"

namespace art {

Model checkpointModel();
Model flagModel();
Model coinModel();
Model finishModel();
Model ropeModel();

}  // namespace art
