// reach_notice.h - ReachNotice: the walk-through scene's on-screen word that a click on a prop
// came from too far away, so a player does not take a prop that ignores them for a broken one.
//
// One per scene, on an object that stays active (the notice itself starts hidden). A prop
// clicked from 15 world units or more calls ReachNotice::tooFar(): the `notice` object shows
// for `seconds` of game time, counted again from each such click.
#pragma once
#include "engine/component.h"
#include "engine/refs.h"

class ReachNotice : public eng::Component {
 public:
  eng::ObjRef notice;
  float seconds = 2.0f;

  // Shows the live scene's notice; does nothing in a scene without one.
  static void tooFar();

  void awake() override;
  void update() override;
  void onDestroy() override;

 private:
  void show();
  float left_ = 0.0f;
};
