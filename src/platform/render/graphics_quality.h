// graphics_quality.h - the player's graphics settings: what is stored, how it is read back,
// and what a measured frame cost asks for on a device that has not chosen yet.
//
// Five keys, each overridable on the main menu's settings panel:
//   "GraphicsShadows"          integer, 1 the sun casts shadows, 0 none
//   "GraphicsDetail"           integer, 1 the normal shading, 0 the weak GPU's cheaper variants
//                              (renderer.h setLowDetail: no ground normal maps, plain clouds,
//                              the ground's coarser levels nearer)
//   "GraphicsParticles"        float 0..1, the share of the particle pool in use
//   "GraphicsSceneryDistance"  float metres, kMinSceneryDistance..kMaxSceneryDistance (renderer.h)
//   "GraphicsScaleLimit"       float, the lowest 3D scale, kMinSceneScale..1
// A stored value out of range (a tampered file) reads as the nearest end with one warning a
// run naming the key, the value and what is used; a value of another kind, or NaN, reads as
// absent with one warning. Reading never writes: the store keeps what it holds until the game writes.
// The window measures the cost once at first start (quality probe) and stores only the keys
// that are absent, so a player's choice is never replaced. Headless runs never probe.
#pragma once
#include "platform/store/pref_store.h"

namespace platform {

class Renderer;

inline constexpr char kGraphicsShadows[] = "GraphicsShadows";
inline constexpr char kGraphicsParticles[] = "GraphicsParticles";
inline constexpr char kGraphicsSceneryDistance[] = "GraphicsSceneryDistance";
inline constexpr char kGraphicsScaleLimit[] = "GraphicsScaleLimit";
inline constexpr char kGraphicsDetail[] = "GraphicsDetail";

// Today's look when nothing is stored: everything on, the view allowed down to half size.
struct GraphicsQuality {
  bool shadows = true;
  float particles = 1.0f;
  float sceneryDistance = 1000.0f;
  float scaleLimit = 0.5f;
  bool lowDetail = false;
  bool operator==(const GraphicsQuality&) const = default;
};

// --- Choosing -----------------------------------------------------------------------------------------
// The settings for a device whose full-resolution frame of the probe scene cost `frameMs`
// milliseconds on the GPU: the dearer the frame, the less is drawn. Not finite or not positive
// (the probe could not measure): the middle tier.
GraphicsQuality chooseGraphicsQuality(double frameMs);

// --- The store ----------------------------------------------------------------------------------------
// Whether every one of the five keys holds a usable value (of its kind, not NaN).
bool graphicsQualityStored(PrefStore& store);
// The stored settings, clamped as above; a key that is absent or unusable takes `fallback`'s.
GraphicsQuality readGraphicsQuality(PrefStore& store, const GraphicsQuality& fallback = {});
// Forgets which bad values were reported, so each is reported again (tests).
void forgetReportedGraphicsValues();
// Writes all five keys.
void writeGraphicsQuality(PrefStore& store, const GraphicsQuality& quality);
// Writes only the keys that are absent or unusable, from `quality`.
void storeMissingGraphicsQuality(PrefStore& store, const GraphicsQuality& quality);

// --- Applying -----------------------------------------------------------------------------------------
// Hands the settings to the renderer (shadows, scenery distance, lowest scale, detail) and the
// particle pool (world_effects.h setParticleQuality).
void applyGraphicsQuality(const GraphicsQuality& quality, Renderer& renderer);

}  // namespace platform
