// pointer_reach.h - whether a player's pointer could reach a UI element now, as the window's
// pointer decides it (platform/ui/ui_pointer.h): nothing while a rewarded video covers the
// screen, and on a shown UI element only what the topmost touch-taking box at its centre
// hands the touch to.
//
// The UI is laid out at the run's screen size (the renderer's, 1280 x 720 without one), the
// same layout the window computes for its touches.
#pragma once
#include <string>

namespace eng {
class Engine;
class GameObject;
}  // namespace eng

namespace runner {

// --- Blocking --------------------------------------------------------------------------------------
// Why no pointer reaches anything now ("" when it can): a rewarded video is playing.
std::string pointerBlockedReason();

// --- Covering --------------------------------------------------------------------------------------
// Why a tap at the centre of `element` would not reach it ("" when it would): it is not a shown
// UI element (not under an active Canvas), its centre is off the window, or another box that
// takes touches lies on top of it there ("covered by Canvas/AdCover"). A box without a UiRect
// of its own has no place on screen and covers nothing (logic fixtures leave every button at
// its parent's centre).
std::string uiCoverReason(const eng::Engine& engine, const eng::GameObject& element);

// Whether `object` sits under a root named "Canvas" (a UI element, not a world object).
bool isUiElement(const eng::GameObject& object);

}  // namespace runner
