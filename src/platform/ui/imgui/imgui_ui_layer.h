// imgui_ui_layer.h - the UI's picture kept in a texture while it stays the same, and blended
// over the 3D view in one rectangle instead of drawing every shape of it again.
//
// A still menu (a large translucent panel, cards, banners, text) costs a software rasteriser
// most of its UI time in blended triangles; the same picture from a texture is one rectangle,
// blended premultiplied at one texel a pixel, which such a rasteriser copies a row at a time.
// The layer is drawn on the third frame in a row whose draw data (vertices, indices, commands,
// the drawable size) and pictures (the renderer's texture uploads) are unchanged, and let go
// the first frame they change, so a HUD that changes every frame is drawn as before and holds
// no texture. Drawn into a cleared layer with ImGui's blending, the layer holds premultiplied
// colour, so blending it over the view gives the picture drawn straight (to a unit in 255).
// Only the tiles its triangles reach are blended (the rasteriser's own 64-pixel tiles).
// The GL context must be current for every call but the constructor.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

struct ImDrawData;

namespace platform {

class ImGuiUiLayer {
 public:
  // How a frame's UI reached the window.
  enum class Path { Direct, Captured, Composited };
  // Frames in a row the same before the layer is drawn (the third identical one draws it).
  static constexpr int kStillFrames = 2;

  ImGuiUiLayer() = default;
  ~ImGuiUiLayer();
  ImGuiUiLayer(const ImGuiUiLayer&) = delete;
  ImGuiUiLayer& operator=(const ImGuiUiLayer&) = delete;

  // --- Drawing --------------------------------------------------------------------------------------
  // Puts `data`'s picture into `framebuffer`, bound now: through `render` (which draws `data`
  // into whatever framebuffer is bound) straight, or into the layer first, or from the layer
  // alone while nothing changed; `framebuffer` is bound again after. `picturesVersion` changes
  // whenever a texture's pixels may have. A context where the layer cannot be made draws
  // straight from then on. Nothing is read back from GL. Leaves the state the UI's renderer
  // does (imgui_gl_renderer.h).
  Path draw(const ImDrawData& data, uint64_t picturesVersion, unsigned framebuffer,
            const std::function<void()>& render);
  // Whether a texture is held now (between a capture and the next change).
  bool holding() const { return texture_ != 0; }

 private:
  static constexpr int kTile = 64;
  void fingerprint(const ImDrawData& data, uint64_t picturesVersion);
  void findBoxes(const ImDrawData& data);
  bool make(int width, int height, unsigned framebuffer);
  bool makeProgram();
  void composite();
  void release();

  std::vector<unsigned char> current_, last_;  // this frame's and the last frame's draw data
  int stillFrames_ = 0;
  bool usable_ = true;
  bool valid_ = false;  // the layer holds the last frame's picture
  unsigned texture_ = 0, framebuffer_ = 0, program_ = 0, vertexArray_ = 0;
  int rectUniform_ = -1;
  int width_ = 0, height_ = 0;
  // What the picture covers, in whole tiles merged into rectangles, in drawable pixels from the
  // bottom left (x0 y0 x1 y1); only these are cleared and blended.
  struct Box {
    int x0, y0, x1, y1;
  };
  std::vector<Box> boxes_;
  Box bounds_{0, 0, 0, 0};
  std::vector<unsigned char> tiles_;
};

}  // namespace platform
