// ui_theme.h - the one look every panel, button and readout shares.
//
// Dark translucent panels with rounded corners, one warm accent for primary actions, white text
// and a grey for labels. Sizes are in dp: at 1280 x 720 on a 6-inch phone 1 dp is about 1.5
// window pixels, so a touch target of 48 dp is about 73 pixels (see WidgetDrawContext::dp).
#pragma once
#include "platform/ui/ui_painter.h"

namespace platform::theme {

// --- Colours ----------------------------------------------------------------------------------------
inline constexpr Rgba kPanel{0.06f, 0.08f, 0.11f, 0.84f};
inline constexpr Rgba kPanelEdge{1.0f, 1.0f, 1.0f, 0.10f};
inline constexpr Rgba kAccent{0.97f, 0.55f, 0.13f, 1.0f};  // primary actions, the needle, the vehicle
inline constexpr Rgba kLink{0.20f, 0.45f, 0.85f, 1.0f};
inline constexpr Rgba kText{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Rgba kLabel{0.70f, 0.73f, 0.78f, 1.0f};
inline constexpr Rgba kGood{0.30f, 0.82f, 0.42f, 1.0f};
inline constexpr Rgba kWarn{0.95f, 0.30f, 0.20f, 1.0f};
inline constexpr Rgba kGold{0.98f, 0.78f, 0.18f, 1.0f};
inline constexpr Rgba kShade{0.0f, 0.0f, 0.0f, 0.35f};
inline constexpr Rgba kDisabled{0.08f, 0.08f, 0.10f, 0.55f};

// --- Sizes, in dp ---------------------------------------------------------------------------------
inline constexpr float kDpPerReferencePixel = 1.0f / 1.5f;  // the 1280 x 720 canvas on a 6-inch phone
inline constexpr float kCornerDp = 12.0f;
inline constexpr float kMinTouchDp = 48.0f;

// Rounded corners for a box: the theme's radius, less for small boxes, none for a full-screen cover.
float cornerFor(const ScreenRect& r, float dp, float windowWidth, float windowHeight);

}  // namespace platform::theme
