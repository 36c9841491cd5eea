// imgui_ui_drawer.h - draws the laid-out UI elements and the test-advert overlay with Dear ImGui.
//
// Each box of the layout is drawn in layout order (later on top), each of its widgets by the
// draw function its type registered (widget_table.h) through an ImGuiPainter; the drawer knows
// no widget type itself. Over the UI: a ring round the focused element (ui_focus.h) and the
// note, if any, in a dark strip at the bottom. Over everything: the test adverts (ad_overlay_art.h).
// The parts of the UI that stay the same from frame to frame are blended from a picture of
// them kept in a texture (imgui_ui_layer.h) rather than drawn again; the parts that change
// are drawn live.
// The drawer only draws: touches are the window backend's (ui_pointer.h). It needs the GL
// context current, and it never writes ImGui's settings file.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/imgui/imgui_ui_layer.h"
#include "platform/ui/ui_draw_state.h"
#include "platform/ui/ui_fade.h"

namespace platform {

class ImGuiGlRenderer;
class UiLayout;
struct Texture;
struct UiFonts;

class ImGuiUiDrawer {
 public:
  // Makes the GPU texture of a picture when it has none yet; returns its id (0 = none).
  using TextureIdFor = std::function<unsigned(Texture&)>;

  // --- Lifetime -------------------------------------------------------------------------------------
  // The UI font comes from the first of `fontFolders` holding it (imgui_painter.h).
  static std::unique_ptr<ImGuiUiDrawer> create(TextureIdFor textureId, std::string& error,
                                               const std::vector<std::string>& fontFolders);
  ~ImGuiUiDrawer();
  ImGuiUiDrawer(const ImGuiUiDrawer&) = delete;
  ImGuiUiDrawer& operator=(const ImGuiUiDrawer&) = delete;

  // --- Drawing --------------------------------------------------------------------------------------
  // Draws one frame of UI over whatever is in the window's framebuffer. Window sizes are in
  // window units (as the layout), drawable sizes in pixels. `picturesVersion` changes whenever
  // a picture's texture may have been uploaded again (the still UI's layer is drawn again then).
  void draw(const UiLayout& layout, const UiDrawState& state, int windowWidth, int windowHeight, int drawableWidth,
            int drawableHeight, float deltaSeconds, uint64_t picturesVersion = 0);
  // How the last frame's UI reached the window: drawn, drawn into the layer, from it, or from it
  // and live.
  ImGuiUiLayer::Path lastPath() const { return lastPath_; }
  // Draw calls and triangles of the last frame's UI.
  int lastDrawCalls() const { return lastDrawCalls_; }
  int lastTriangles() const { return lastTriangles_; }

 private:
  explicit ImGuiUiDrawer(TextureIdFor textureId);
  TextureIdFor textureId_;
  std::unique_ptr<UiFonts> fonts_;
  bool started_ = false;
  std::unique_ptr<ImGuiGlRenderer> renderer_;
  unsigned fontTexture_ = 0;  // the atlas (imgui_font_texture.h)
  UiFade fade_;  // panels fading in as they open
  std::unique_ptr<ImGuiUiLayer> layer_;
  ImGuiUiLayer::Path lastPath_ = ImGuiUiLayer::Path::Direct;
  int lastDrawCalls_ = 0, lastTriangles_ = 0;
};

}  // namespace platform
