// music_volume.h - MusicVolume: puts the AudioSource on its own object at the stored music
// volume ("musicVol", full when never set) when the object wakes, for scenes whose music no
// controller looks after (the overview, the walk-through). List it before the AudioSource so
// a source that plays on awake starts at that volume.
#pragma once
#include "engine/component.h"

class MusicVolume : public eng::Component {
 public:
  void awake() override;
};
