// imgui_ui_drawer.h - draws the laid-out UI elements and the test-advert overlay with Dear ImGui.
//
// Each box of the layout is drawn in layout order (later on top):
//   Image   a filled rectangle of its colour, or its picture tinted by it once the picture's
//           texture is on the GPU
//   Button  its Image (or a blue plate), lighter under the pointer, darker while held,
//           dimmed while it cannot be pressed; its label is its child Text
//   PedalButton  its Image (or a dark plate), darker while held
//   Slider  a track, the filled part up to the value and a knob
//   SteeringWheel  a rim, hub and spokes turned to its angle, the rim lit while held
//   Text    its text centred in its rectangle, at its font size scaled to the window
// Over everything: the test banners, and a playing rewarded video as a full-screen advert
// with its countdown and a close button (ad_close_button.h).
// The drawer only draws: touches are the window backend's (ui_pointer.h). It needs the GL
// context current, and it never writes ImGui's settings file.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/ui/ui_draw_state.h"

namespace platform {

class UiLayout;
struct Texture;

class ImGuiUiDrawer {
 public:
  // Makes the GPU texture of a picture when it has none yet; returns its id (0 = none).
  using TextureIdFor = std::function<unsigned(Texture&)>;

  // --- Lifetime -------------------------------------------------------------------------------------
  static std::unique_ptr<ImGuiUiDrawer> create(TextureIdFor textureId, std::string& error);
  ~ImGuiUiDrawer();
  ImGuiUiDrawer(const ImGuiUiDrawer&) = delete;
  ImGuiUiDrawer& operator=(const ImGuiUiDrawer&) = delete;

  // --- Drawing --------------------------------------------------------------------------------------
  // Draws one frame of UI over whatever is in the window's framebuffer. Window sizes are in
  // window units (as the layout), drawable sizes in pixels.
  void draw(const UiLayout& layout, const UiDrawState& state, int windowWidth, int windowHeight, int drawableWidth,
            int drawableHeight, float deltaSeconds);
  // Draw calls and triangles of the last frame's UI.
  int lastDrawCalls() const { return lastDrawCalls_; }
  int lastTriangles() const { return lastTriangles_; }

 private:
  explicit ImGuiUiDrawer(TextureIdFor textureId) : textureId_(std::move(textureId)) {}
  TextureIdFor textureId_;
  bool started_ = false;
  int lastDrawCalls_ = 0, lastTriangles_ = 0;
};

}  // namespace platform
