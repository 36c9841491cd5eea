// imgui_gl_renderer.h - ImGui's draw data drawn by a small GL renderer of the game's own.
//
// One program, one vertex array with its vertex and index buffers, all made once and kept for
// the renderer's life; each frame's vertices and indices go into those buffers (orphaned and
// refilled). Nothing is read back from GL: in a browser every such read waits for the GPU
// process to run all that is queued, which cost a frame most of its time. Instead every state
// the UI needs is set at the start of a frame (viewport, ImGui's blending, no culling or depth
// test, a scissor per command, texture unit 0), and at its end the state the GL renderer's
// passes start from is set again: blending and scissor off, the blend function
// SRC_ALPHA / ONE_MINUS_SRC_ALPHA, no program, vertex array, array buffer or texture bound,
// unit 0 active. The viewport is left covering the drawable.
//
// Commands of a list that start past its first vertex (ImDrawCmd::VtxOffset) are drawn by
// pointing the vertex attributes at that vertex, which GL 3.3 and WebGL 2 both can, so
// ImGuiBackendFlags_RendererHasVtxOffset is set on both and a list may hold more vertices than
// a 16-bit index reaches. A user callback in a list is called; ImDrawCallback_ResetRenderState
// sets the UI's state again.
#pragma once
#include <imgui.h>

#include <memory>
#include <string>
#include <vector>

namespace platform {

// A rectangle of the drawable in pixels from the bottom left, x0 y0 inclusive, x1 y1 exclusive.
struct UiPixelBox {
  int x0, y0, x1, y1;
};

class ImGuiGlRenderer {
 public:
  // --- Lifetime -------------------------------------------------------------------------------------
  // With ImGui's context made and the GL context current: builds the program and buffers and
  // tells ImGui what this renderer draws (its flags stay with the context, which outlives it).
  // Null, with `error` set, when the program cannot be built. The GL context must stay
  // current for every call and for the destructor.
  static std::unique_ptr<ImGuiGlRenderer> create(std::string& error);
  ~ImGuiGlRenderer();
  ImGuiGlRenderer(const ImGuiGlRenderer&) = delete;
  ImGuiGlRenderer& operator=(const ImGuiGlRenderer&) = delete;

  // --- Drawing --------------------------------------------------------------------------------------
  // Draws `data` into the framebuffer bound now, whose size in pixels is the data's display
  // size times its framebuffer scale. Textures are GL texture names in ImTextureID. With
  // `within`, only the pixels inside those boxes (which must not overlap) are drawn: each
  // command once for each box its shapes reach.
  void render(const ImDrawData& data, const std::vector<UiPixelBox>* within = nullptr);

 private:
  ImGuiGlRenderer() = default;
  void setUp(const ImDrawData& data, int width, int height);
  void pointAttributes(unsigned firstVertex);
  // The pixels a command's triangles reach (from the bottom left), within `clip`.
  UiPixelBox reach(const ImDrawList& list, const ImDrawCmd& cmd, const UiPixelBox& clip, int height) const;

  unsigned program_ = 0, vertexArray_ = 0, vertexBuffer_ = 0, indexBuffer_ = 0;
  int scaleUniform_ = -1, offsetUniform_ = -1, textureUniform_ = -1;
  // The frame's lists one after another, kept so the buffers are filled in one call each.
  std::vector<unsigned char> vertices_, indices_;
  ImVec2 drawOrigin_{0, 0}, drawScale_{1, 1};  // the frame's display origin and pixels a unit
};

}  // namespace platform
