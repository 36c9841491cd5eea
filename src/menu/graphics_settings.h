// graphics_settings.h - GraphicsSettings: the settings panel's graphics rows (shadows,
// particles, scenery distance, the lowest 3D scale, detail) over the stored graphics settings
// (platform/render/graphics_quality.h).
//
// Each time the panel shows, the sliders take the stored values (clamped as the reader
// clamps them; absent keys show today's defaults). Save stores only the rows the player moved,
// so a device's probed choice is not replaced by an untouched panel, and hands the result to
// the renderer and the particle pool at once.
#pragma once
#include "engine/component.h"
#include "engine/refs.h"
#include "platform/render/graphics_quality.h"
#include "platform/ui/ui_elements.h"

namespace menu {

class GraphicsSettings : public eng::Component {
 public:
  // --- Scene fields: the sliders (shadows 0/1 in whole numbers, particles 0..1, scenery in
  // metres, the scale 0.25..1, detail 0 low / 1 normal in whole numbers); a missing one keeps
  // its setting as stored ---
  eng::CompRef<platform::Slider> shadowsSlider;
  eng::CompRef<platform::Slider> particlesSlider;
  eng::CompRef<platform::Slider> scenerySlider;
  eng::CompRef<platform::Slider> scaleSlider;
  eng::CompRef<platform::Slider> detailSlider;

  void onEnable() override { Load(); }
  // --- Operations ---
  void Load();  // the sliders from the store
  void Save();  // the moved rows into the store; everything to the renderer

 private:
  platform::GraphicsQuality shown_;  // what Load put on the sliders
};

}  // namespace menu
