// imgui_ui_layer.h - the parts of the UI's picture that stay the same, kept in a texture and
// blended over the 3D view instead of drawing every shape of them again.
//
// A still menu (a large translucent panel, cards, banners, text) or the still parts of a HUD
// cost a software rasteriser most of their UI time in blended triangles; the same picture from
// a texture is a few rectangles blended premultiplied at one texel a pixel. The window is cut
// into the rasteriser's own 64-pixel tiles, and each tile's shapes (vertices, indices, clip,
// texture, in order) hashed each frame. A tile the same on the third frame in a row is drawn
// into the layer and blended from it while it stays so; a tile that changed is drawn live the
// same frame, straight into the window, and only there. So a speed needle or a map arrow costs
// its own tiles, not the whole HUD. A change of the drawable size or of a picture (the
// renderer's texture uploads) starts every tile again, and a frame with no still tile is drawn
// straight and lets the texture go. Drawn into a cleared layer with ImGui's blending, the layer
// holds premultiplied colour, so blending it over the view gives the picture drawn straight
// (to a unit in 255 for one translucent shape, two where several are stacked). Hashing costs
// the CPU one pass over the frame's triangles.
// The GL context must be current for every call but the constructor.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/ui/imgui/imgui_gl_renderer.h"

struct ImDrawData;

namespace platform {

class ImGuiUiLayer {
 public:
  // How a frame's UI reached the window: all of it drawn straight; some of it drawn into the
  // layer this frame (the rest from it, or live); all from the layer; from the layer and live.
  enum class Path { Direct, Captured, Composited, Partial };
  // Frames in a row a tile is the same before it is drawn into the layer (on the next one).
  static constexpr int kStillFrames = 2;
  static constexpr int kTile = 64;
  // Draws `data` into the framebuffer bound now, all of it (null) or only inside the boxes.
  using Render = std::function<void(const std::vector<UiPixelBox>* within)>;

  ImGuiUiLayer() = default;
  ~ImGuiUiLayer();
  ImGuiUiLayer(const ImGuiUiLayer&) = delete;
  ImGuiUiLayer& operator=(const ImGuiUiLayer&) = delete;

  // --- Drawing --------------------------------------------------------------------------------------
  // Puts `data`'s picture into `framebuffer`, bound now: through `render` straight, or tile by
  // tile into the layer, from it and live; `framebuffer` is bound again after.
  // `picturesVersion` changes whenever a texture's pixels may have. A context where the layer
  // cannot be made draws straight from then on. Nothing is read back from GL. Leaves the
  // state the UI's renderer does (imgui_gl_renderer.h).
  Path draw(const ImDrawData& data, uint64_t picturesVersion, unsigned framebuffer, const Render& render);
  // Whether a texture is held now (while some tile is drawn from it).
  bool holding() const { return texture_ != 0; }
  // Tiles of the last frame drawn from the layer (captured that frame or before) and live.
  int layeredTiles() const { return layeredTiles_; }
  int liveTiles() const { return liveTiles_; }

 private:
  using Box = UiPixelBox;
  enum Tile : unsigned char { Empty, Live, Layered };
  void restart();
  bool hashTiles(const ImDrawData& data, int width, int height);
  void boxesOf(unsigned char want, const std::vector<unsigned char>& states, std::vector<Box>& out) const;
  bool make(int width, int height, unsigned framebuffer);
  bool makeProgram();
  void composite(const std::vector<Box>& boxes);
  void release();

  // The frame's key: what, when it changes, changes every tile.
  uint64_t picturesVersion_ = 0;
  float display_[6] = {};
  int drawW_ = 0, drawH_ = 0, columns_ = 0, rows_ = 0;
  std::vector<uint64_t> hash_, lastHash_, layerHash_;  // this frame's, last frame's, the layer's
  std::vector<unsigned char> still_;  // frames in a row each tile has been the same
  std::vector<unsigned char> state_, capture_;
  std::vector<Box> live_, layered_, captured_;
  int layeredTiles_ = 0, liveTiles_ = 0;
  bool usable_ = true;
  unsigned texture_ = 0, framebuffer_ = 0, program_ = 0, vertexArray_ = 0;
  int rectUniform_ = -1;
  int width_ = 0, height_ = 0;
};

}  // namespace platform
