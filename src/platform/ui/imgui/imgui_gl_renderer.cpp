// imgui_gl_renderer.cpp - the UI's program, buffers and per-command draws.
#include "platform/ui/imgui/imgui_gl_renderer.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/render/gl/gl_api.h"
#include "platform/ui/imgui/imgui_gl_program.h"

namespace platform {
namespace {

// ImGui's positions in display units, y down; uScale and uOffset take them to clip space.
const char* const kUiGlVertexBody = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScale;
uniform vec2 uOffset;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPosition * uScale + uOffset, 0.0, 1.0);
}
)";
// The vertex colour times the texture: the font atlas reads as white with the glyphs' coverage
// in alpha (imgui_font_texture.h), a picture as itself.
const char* const kUiGlFragmentBody = R"(
uniform sampler2D uTexture;
in highp vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor * texture(uTexture, vUv); }
)";

constexpr GLenum kUiIndexType = sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
constexpr unsigned kNoVertex = ~0u;

GLuint uiTextureName(ImTextureID id) { return static_cast<GLuint>(reinterpret_cast<intptr_t>(id)); }

}  // namespace

// --- Lifetime ---------------------------------------------------------------------------------------

std::unique_ptr<ImGuiGlRenderer> ImGuiGlRenderer::create(std::string& error) {
  std::unique_ptr<ImGuiGlRenderer> r(new ImGuiGlRenderer());
  std::string why;
  r->program_ = linkUiProgram(kUiGlVertexBody, kUiGlFragmentBody, why);
  if (!r->program_) {
    error = "the UI cannot build its GL program (" + why + ")";
    return nullptr;
  }
  r->scaleUniform_ = glGetUniformLocation(r->program_, "uScale");
  r->offsetUniform_ = glGetUniformLocation(r->program_, "uOffset");
  r->textureUniform_ = glGetUniformLocation(r->program_, "uTexture");
  glGenVertexArrays(1, &r->vertexArray_);
  glGenBuffers(1, &r->vertexBuffer_);
  glGenBuffers(1, &r->indexBuffer_);
  // The index buffer belongs to the vertex array; the attributes are pointed each frame.
  glBindVertexArray(r->vertexArray_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, r->indexBuffer_);
  for (GLuint a = 0; a < 3; ++a) glEnableVertexAttribArray(a);
  glBindVertexArray(0);
  ImGuiIO& io = ImGui::GetIO();
  io.BackendRendererName = "offroad_gl";
  io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
  return r;
}

ImGuiGlRenderer::~ImGuiGlRenderer() {
  if (indexBuffer_) glDeleteBuffers(1, &indexBuffer_);
  if (vertexBuffer_) glDeleteBuffers(1, &vertexBuffer_);
  if (vertexArray_) glDeleteVertexArrays(1, &vertexArray_);
  if (program_) glDeleteProgram(program_);
}

// --- Drawing ----------------------------------------------------------------------------------------

// Everything the UI's draws depend on, set without asking GL what it was.
void ImGuiGlRenderer::setUp(const ImDrawData& data, int width, int height) {
  glViewport(0, 0, width, height);
  glEnable(GL_BLEND);
  glBlendEquation(GL_FUNC_ADD);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_SCISSOR_TEST);
  glUseProgram(program_);
  const float sx = 2.0f / data.DisplaySize.x, sy = -2.0f / data.DisplaySize.y;
  glUniform2f(scaleUniform_, sx, sy);
  glUniform2f(offsetUniform_, -1.0f - data.DisplayPos.x * sx, 1.0f - data.DisplayPos.y * sy);
  glUniform1i(textureUniform_, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vertexArray_);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
}

// The attributes read from `firstVertex` of the frame's vertices on: a list's start plus its
// command's VtxOffset, so indices count from there (what glDrawElementsBaseVertex would do).
void ImGuiGlRenderer::pointAttributes(unsigned firstVertex) {
  const size_t base = static_cast<size_t>(firstVertex) * sizeof(ImDrawVert);
  const auto at = [base](size_t field) { return reinterpret_cast<const void*>(base + field); };
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);  // a user callback may have bound another
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert), at(offsetof(ImDrawVert, pos)));
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert), at(offsetof(ImDrawVert, uv)));
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ImDrawVert), at(offsetof(ImDrawVert, col)));
}

UiPixelBox ImGuiGlRenderer::reach(const ImDrawList& list, const ImDrawCmd& cmd, const UiPixelBox& clip, int height) const {
  float left = 1e30f, right = -1e30f, top = 1e30f, bottom = -1e30f;
  for (unsigned e = 0; e < cmd.ElemCount; ++e) {
    const ImDrawVert& v = list.VtxBuffer[static_cast<int>(cmd.VtxOffset + list.IdxBuffer[static_cast<int>(cmd.IdxOffset + e)])];
    left = std::min(left, v.pos.x), right = std::max(right, v.pos.x);
    top = std::min(top, v.pos.y), bottom = std::max(bottom, v.pos.y);
  }
  if (!(right >= left)) return UiPixelBox{0, 0, 0, 0};
  // Display units to pixels, a pixel of margin for antialiased edges; rows from the bottom.
  const ImVec2 origin = drawOrigin_, scale = drawScale_;
  UiPixelBox r{static_cast<int>(std::floor((left - origin.x) * scale.x)) - 1,
               height - static_cast<int>(std::ceil((bottom - origin.y) * scale.y)) - 1,
               static_cast<int>(std::ceil((right - origin.x) * scale.x)) + 1,
               height - static_cast<int>(std::floor((top - origin.y) * scale.y)) + 1};
  return UiPixelBox{std::max(r.x0, clip.x0), std::max(r.y0, clip.y0), std::min(r.x1, clip.x1), std::min(r.y1, clip.y1)};
}

void ImGuiGlRenderer::render(const ImDrawData& data, const std::vector<UiPixelBox>* within) {
  const int width = static_cast<int>(std::lround(data.DisplaySize.x * data.FramebufferScale.x));
  const int height = static_cast<int>(std::lround(data.DisplaySize.y * data.FramebufferScale.y));
  if (width <= 0 || height <= 0 || data.CmdListsCount <= 0) return;

  // The frame's lists in one vertex and one index buffer; each list's indices stay its own.
  vertices_.clear();
  indices_.clear();
  for (int i = 0; i < data.CmdListsCount; ++i) {
    const ImDrawList& list = *data.CmdLists[i];
    const auto* v = reinterpret_cast<const unsigned char*>(list.VtxBuffer.Data);
    const auto* x = reinterpret_cast<const unsigned char*>(list.IdxBuffer.Data);
    vertices_.insert(vertices_.end(), v, v + static_cast<size_t>(list.VtxBuffer.Size) * sizeof(ImDrawVert));
    indices_.insert(indices_.end(), x, x + static_cast<size_t>(list.IdxBuffer.Size) * sizeof(ImDrawIdx));
  }
  if (vertices_.empty() || indices_.empty()) return;

  setUp(data, width, height);
  // A new store each frame: the driver need not wait for last frame's draws still reading it.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size()), vertices_.data(), GL_STREAM_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices_.size()), indices_.data(), GL_STREAM_DRAW);

  const ImVec2 origin = data.DisplayPos, scale = data.FramebufferScale;
  drawOrigin_ = origin, drawScale_ = scale;
  unsigned listVertex = 0, listIndex = 0;
  unsigned pointedAt = kNoVertex;
  GLuint boundTexture = 0;
  bool textureKnown = false;
  for (int i = 0; i < data.CmdListsCount; ++i) {
    const ImDrawList& list = *data.CmdLists[i];
    for (const ImDrawCmd& cmd : list.CmdBuffer) {
      if (cmd.UserCallback) {
        if (cmd.UserCallback == ImDrawCallback_ResetRenderState) setUp(data, width, height);
        else cmd.UserCallback(&list, &cmd);
        // Whatever the callback bound is not known here.
        pointedAt = kNoVertex;
        textureKnown = false;
        continue;
      }
      if (cmd.ElemCount == 0) continue;
      // The clip in drawable pixels, edges at the nearest pixel boundary, rows from the bottom.
      const float left = std::max(0.0f, std::round((cmd.ClipRect.x - origin.x) * scale.x));
      const float top = std::max(0.0f, std::round((cmd.ClipRect.y - origin.y) * scale.y));
      const float right = std::min(static_cast<float>(width), std::round((cmd.ClipRect.z - origin.x) * scale.x));
      const float bottom = std::min(static_cast<float>(height), std::round((cmd.ClipRect.w - origin.y) * scale.y));
      if (!(right > left) || !(bottom > top)) continue;
      const UiPixelBox clip{static_cast<int>(left), height - static_cast<int>(bottom), static_cast<int>(right),
                            height - static_cast<int>(top)};
      const UiPixelBox reached = within ? reach(list, cmd, clip, height) : clip;
      if (reached.x1 <= reached.x0 || reached.y1 <= reached.y0) continue;
      const GLuint texture = uiTextureName(cmd.TextureId);
      if (!textureKnown || texture != boundTexture) {
        glBindTexture(GL_TEXTURE_2D, texture);
        boundTexture = texture;
        textureKnown = true;
      }
      const unsigned first = listVertex + cmd.VtxOffset;
      if (first != pointedAt) {
        pointAttributes(first);
        pointedAt = first;
      }
      const size_t indexByte = static_cast<size_t>(listIndex + cmd.IdxOffset) * sizeof(ImDrawIdx);
      const auto drawIn = [&](const UiPixelBox& b) {
        const int x0 = std::max(b.x0, reached.x0), y0 = std::max(b.y0, reached.y0);
        const int x1 = std::min(b.x1, reached.x1), y1 = std::min(b.y1, reached.y1);
        if (x1 <= x0 || y1 <= y0) return;
        glScissor(x0, y0, x1 - x0, y1 - y0);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(cmd.ElemCount), kUiIndexType,
                       reinterpret_cast<const void*>(indexByte));
      };
      if (!within) {
        drawIn(clip);
      } else {
        for (const UiPixelBox& b : *within) drawIn(b);
      }
    }
    listVertex += static_cast<unsigned>(list.VtxBuffer.Size);
    listIndex += static_cast<unsigned>(list.IdxBuffer.Size);
  }

  // The state the GL renderer's passes start from (the purpose block above).
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  glBindTexture(GL_TEXTURE_2D, 0);
  glUseProgram(0);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

}  // namespace platform
