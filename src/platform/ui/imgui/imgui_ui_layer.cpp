// imgui_ui_layer.cpp - the still UI's picture: its fingerprint, its texture and its blend.
#include "platform/ui/imgui/imgui_ui_layer.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/log.h"
#include "platform/ui/imgui/imgui_gl.h"
#include "platform/ui/imgui/imgui_gl_program.h"

namespace platform {
namespace {

// One rectangle of the layer, texel for pixel: uRect is its corners in the layer's 0..1.
const char* const kUiLayerVertexBody = R"(
uniform vec4 uRect;
out vec2 vUv;
void main() {
  vec2 corner = vec2(float(gl_VertexID & 1), float((gl_VertexID >> 1) & 1));
  vUv = mix(uRect.xy, uRect.zw, corner);
  gl_Position = vec4(vUv * 2.0 - 1.0, 0.0, 1.0);
}
)";
// A bare fetch: the shape a software rasteriser blends a row at a time.
const char* const kUiLayerFragmentBody = R"(
uniform sampler2D uLayer;
in vec2 vUv;
out vec4 fragColor;
void main() { fragColor = texture(uLayer, vUv); }
)";

template <typename T>
void appendBytes(std::vector<unsigned char>& out, const T& value) {
  const auto* p = reinterpret_cast<const unsigned char*>(&value);
  out.insert(out.end(), p, p + sizeof(T));
}

void appendRange(std::vector<unsigned char>& out, const void* data, size_t bytes) {
  const auto* p = static_cast<const unsigned char*>(data);
  out.insert(out.end(), p, p + bytes);
}

}  // namespace

ImGuiUiLayer::~ImGuiUiLayer() {
  release();
  if (program_) glDeleteProgram(program_);
  if (vertexArray_) glDeleteVertexArrays(1, &vertexArray_);
}

// --- The fingerprint --------------------------------------------------------------------------------

// Every field that decides a pixel, one after another (never a struct's padding).
void ImGuiUiLayer::fingerprint(const ImDrawData& data, uint64_t picturesVersion) {
  current_.clear();
  appendBytes(current_, picturesVersion);
  appendBytes(current_, data.DisplayPos);
  appendBytes(current_, data.DisplaySize);
  appendBytes(current_, data.FramebufferScale);
  for (int i = 0; i < data.CmdListsCount; ++i) {
    const ImDrawList& list = *data.CmdLists[i];
    appendBytes(current_, list.VtxBuffer.Size);
    appendRange(current_, list.VtxBuffer.Data, static_cast<size_t>(list.VtxBuffer.Size) * sizeof(ImDrawVert));
    appendBytes(current_, list.IdxBuffer.Size);
    appendRange(current_, list.IdxBuffer.Data, static_cast<size_t>(list.IdxBuffer.Size) * sizeof(ImDrawIdx));
    for (const ImDrawCmd& c : list.CmdBuffer) {
      appendBytes(current_, c.ClipRect);
      appendBytes(current_, c.TextureId);
      appendBytes(current_, c.VtxOffset);
      appendBytes(current_, c.IdxOffset);
      appendBytes(current_, c.ElemCount);
      appendBytes(current_, c.UserCallback);
    }
  }
}

// The tiles each triangle's bounds reach (within its clip), then each row's runs of them, and
// runs that repeat row after row as one rectangle.
void ImGuiUiLayer::findBoxes(const ImDrawData& data) {
  const int w = static_cast<int>(std::lround(data.DisplaySize.x * data.FramebufferScale.x));
  const int h = static_cast<int>(std::lround(data.DisplaySize.y * data.FramebufferScale.y));
  const int columns = std::max(0, (w + kTile - 1) / kTile), rows = std::max(0, (h + kTile - 1) / kTile);
  tiles_.assign(static_cast<size_t>(columns) * rows, 0);
  boxes_.clear();
  if (columns == 0 || rows == 0) return;
  const float sx = data.FramebufferScale.x, sy = data.FramebufferScale.y;
  const ImVec2 origin = data.DisplayPos;
  for (int i = 0; i < data.CmdListsCount; ++i) {
    const ImDrawList& list = *data.CmdLists[i];
    for (const ImDrawCmd& c : list.CmdBuffer) {
      if (c.UserCallback) continue;
      for (unsigned e = 0; e + 2 < c.ElemCount; e += 3) {
        const ImDrawVert* v[3];
        bool seen = false;
        for (int k = 0; k < 3; ++k) {
          const unsigned index = c.VtxOffset + list.IdxBuffer[static_cast<int>(c.IdxOffset + e + k)];
          v[k] = &list.VtxBuffer[static_cast<int>(index)];
          seen = seen || (v[k]->col & IM_COL32_A_MASK) != 0;
        }
        if (!seen) continue;  // all three corners clear: nothing drawn
        const float left = std::max(c.ClipRect.x, std::min({v[0]->pos.x, v[1]->pos.x, v[2]->pos.x}));
        const float right = std::min(c.ClipRect.z, std::max({v[0]->pos.x, v[1]->pos.x, v[2]->pos.x}));
        const float top = std::max(c.ClipRect.y, std::min({v[0]->pos.y, v[1]->pos.y, v[2]->pos.y}));
        const float bottom = std::min(c.ClipRect.w, std::max({v[0]->pos.y, v[1]->pos.y, v[2]->pos.y}));
        if (!(right >= left) || !(bottom >= top)) continue;
        // A pixel of margin for the edges' antialiasing; rows counted from the bottom.
        const int px0 = std::clamp(static_cast<int>(std::floor((left - origin.x) * sx)) - 1, 0, w - 1);
        const int px1 = std::clamp(static_cast<int>(std::ceil((right - origin.x) * sx)) + 1, 0, w - 1);
        const int py0 = std::clamp(h - 1 - static_cast<int>(std::ceil((bottom - origin.y) * sy)) - 1, 0, h - 1);
        const int py1 = std::clamp(h - 1 - static_cast<int>(std::floor((top - origin.y) * sy)) + 1, 0, h - 1);
        for (int ty = py0 / kTile; ty <= py1 / kTile; ++ty)
          std::fill_n(&tiles_[static_cast<size_t>(ty) * columns + px0 / kTile], px1 / kTile - px0 / kTile + 1, 1);
      }
    }
  }
  bounds_ = Box{w, h, 0, 0};
  for (int ty = 0; ty < rows; ++ty) {
    const size_t first = boxes_.size();
    for (int tx = 0; tx < columns;) {
      if (!tiles_[static_cast<size_t>(ty) * columns + tx]) {
        ++tx;
        continue;
      }
      int end = tx;
      while (end < columns && tiles_[static_cast<size_t>(ty) * columns + end]) ++end;
      boxes_.push_back(Box{tx * kTile, ty * kTile, std::min(w, end * kTile), std::min(h, (ty + 1) * kTile)});
      tx = end;
    }
    // A row whose runs are the row below's grows those rectangles instead.
    const size_t count = boxes_.size() - first;
    size_t below = first;
    while (below > 0 && boxes_[below - 1].y1 == ty * kTile) --below;
    if (count > 0 && first - below == count &&
        std::equal(boxes_.begin() + static_cast<std::ptrdiff_t>(below), boxes_.begin() + static_cast<std::ptrdiff_t>(first),
                   boxes_.begin() + static_cast<std::ptrdiff_t>(first),
                   [](const Box& a, const Box& b) { return a.x0 == b.x0 && a.x1 == b.x1; })) {
      for (size_t k = 0; k < count; ++k) boxes_[below + k].y1 = boxes_[first + k].y1;
      boxes_.resize(first);
    }
  }
  for (const Box& b : boxes_)
    bounds_ = Box{std::min(bounds_.x0, b.x0), std::min(bounds_.y0, b.y0), std::max(bounds_.x1, b.x1), std::max(bounds_.y1, b.y1)};
  if (boxes_.empty()) bounds_ = Box{0, 0, 0, 0};
}

// --- Drawing ----------------------------------------------------------------------------------------

ImGuiUiLayer::Path ImGuiUiLayer::draw(const ImDrawData& data, uint64_t picturesVersion, unsigned framebuffer,
                                      const std::function<void()>& render) {
  fingerprint(data, picturesVersion);
  const bool same = current_ == last_;
  std::swap(current_, last_);
  if (!same) {
    findBoxes(data);
    // Changing: drawn straight, and the texture goes at once (3.7 MB at 1280 x 720).
    stillFrames_ = 0;
    release();
    render();
    return Path::Direct;
  }
  ++stillFrames_;
  if (valid_) {
    composite();
    return Path::Composited;
  }
  const int w = static_cast<int>(std::lround(data.DisplaySize.x * data.FramebufferScale.x));
  const int h = static_cast<int>(std::lround(data.DisplaySize.y * data.FramebufferScale.y));
  if (stillFrames_ < kStillFrames || !usable_ || !make(w, h, framebuffer)) {
    render();
    return Path::Direct;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glViewport(0, 0, width_, height_);
  // Only the part the composite reads needs clearing.
  glEnable(GL_SCISSOR_TEST);
  glScissor(bounds_.x0, bounds_.y0, bounds_.x1 - bounds_.x0, bounds_.y1 - bounds_.y0);
  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);
  render();
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  valid_ = true;
  composite();
  return Path::Captured;
}

void ImGuiUiLayer::composite() {
  if (boxes_.empty()) return;  // nothing drawn
  glViewport(0, 0, width_, height_);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendEquation(GL_FUNC_ADD);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(program_);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glBindVertexArray(vertexArray_);
  const float w = static_cast<float>(width_), h = static_cast<float>(height_);
  for (const Box& b : boxes_) {
    glUniform4f(rectUniform_, static_cast<float>(b.x0) / w, static_cast<float>(b.y0) / h,
                static_cast<float>(b.x1) / w, static_cast<float>(b.y1) / h);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  }
  glBindVertexArray(0);
  glBindTexture(GL_TEXTURE_2D, 0);
  glUseProgram(0);
  glDisable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

// --- GL objects -------------------------------------------------------------------------------------

bool ImGuiUiLayer::makeProgram() {
  if (program_) return true;
  std::string error;
  program_ = linkUiProgram(kUiLayerVertexBody, kUiLayerFragmentBody, error);
  if (!program_) {
    eng::warn("UI: the still UI's layer cannot build its program (" + error + "); the UI is drawn every frame");
    return false;
  }
  rectUniform_ = glGetUniformLocation(program_, "uRect");
  glGenVertexArrays(1, &vertexArray_);
  return true;
}

bool ImGuiUiLayer::make(int width, int height, unsigned framebuffer) {
  if (texture_ && width == width_ && height == height_) return true;
  release();
  if (width <= 0 || height <= 0 || !makeProgram()) {
    usable_ = program_ != 0;
    return false;
  }
  while (glGetError() != GL_NO_ERROR) {
  }
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  // Texel for pixel: nearest, clamped.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
#ifdef __EMSCRIPTEN__
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
#else
  // Stored in the window's own byte order, which a software rasteriser blends without a swizzle.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
#endif
  glBindTexture(GL_TEXTURE_2D, 0);
  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  if (!complete || glGetError() != GL_NO_ERROR) {
    eng::warn("UI: the still UI's layer cannot be made on this GPU; the UI is drawn every frame");
    release();
    usable_ = false;
    return false;
  }
  width_ = width, height_ = height;
  return true;
}

void ImGuiUiLayer::release() {
  valid_ = false;
  if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
  if (texture_) glDeleteTextures(1, &texture_);
  framebuffer_ = texture_ = 0;
  width_ = height_ = 0;
}

}  // namespace platform
