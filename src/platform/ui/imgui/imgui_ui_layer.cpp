// imgui_ui_layer.cpp - the still UI's tiles: their hashes, the layer's texture and its blend.
#include "platform/ui/imgui/imgui_ui_layer.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/log.h"
#include "platform/render/gl/gl_api.h"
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

// One step of a tile's ordered hash (a shape drawn later over the same tile hashes otherwise).
uint64_t mixUiHash(uint64_t h, uint64_t word) {
  // For one h, two different words never give the same result: the addition, the xor and the odd
  // multiplier can each be undone. The shifted h makes the step depend on order, and the constant
  // makes even a zero word change the hash.
  h ^= word + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
  return h * 0xff51afd7ed558ccdull;
}

// Hashes the bytes of a value, not its meaning, so T must have no padding. 0.0 and -0.0 hash
// differently, which costs a redraw and never a stale tile.
template <typename T>
uint64_t uiHashOf(uint64_t h, const T& value) {
  static_assert(sizeof(T) % 4 == 0);
  uint32_t words[sizeof(T) / 4];
  std::memcpy(words, &value, sizeof(T));
  for (uint32_t w : words) h = mixUiHash(h, w);
  return h;
}

}  // namespace

// release() frees only the texture and its framebuffer. The program and vertex array outlive it,
// so that a layer let go and made again needs no relinking, and they go here.
ImGuiUiLayer::~ImGuiUiLayer() {
  release();
  if (program_) glDeleteProgram(program_);
  if (vertexArray_) glDeleteVertexArrays(1, &vertexArray_);
}

// --- The tiles ---------------------------------------------------------------------------------------

void ImGuiUiLayer::restart() {
  // An empty drawable gives n = 0, and hash_ stays empty, which draw() takes as the sign to draw
  // straight. The zeros in lastHash_ match no reached tile, so the still counts begin again too.
  const size_t n = static_cast<size_t>(columns_) * rows_;
  hash_.assign(n, 0);
  lastHash_.assign(n, 0);
  still_.assign(n, 0);
  state_.assign(n, Empty);
  capture_.assign(n, 0);
  release();  // after the tiles are sized: it empties the layer's hashes at the new count
}

// Each tile's hash of the shapes that reach it (bounds within their clip, a pixel of margin for
// antialiased edges), 0 where none does. False for a list with a callback of its own, whose
// drawing no hash can know.
bool ImGuiUiLayer::hashTiles(const ImDrawData& data, int w, int h) {
  // After the swap in draw(), hash_ holds hashes from an older frame, and the loop below mixes
  // into what it finds.
  std::fill(hash_.begin(), hash_.end(), 0);
  const float sx = data.FramebufferScale.x, sy = data.FramebufferScale.y;
  const ImVec2 origin = data.DisplayPos;
  for (int i = 0; i < data.CmdListsCount; ++i) {
    const ImDrawList& list = *data.CmdLists[i];
    for (const ImDrawCmd& c : list.CmdBuffer) {
      if (c.UserCallback) {
        // This marker only asks the renderer to set its state again; it leaves nothing in the
        // picture to hash.
        if (c.UserCallback == ImDrawCallback_ResetRenderState) continue;
        return false;
      }
      // The clip and texture seed every triangle of the command, so a clip that moves over unmoved
      // vertices still changes the tiles. The texture counts by its id alone; new pixels under the
      // same id are noticed through picturesVersion.
      const uint64_t seed = uiHashOf(uiHashOf(0, c.ClipRect), reinterpret_cast<uintptr_t>(c.TextureId));
      for (unsigned e = 0; e + 2 < c.ElemCount; e += 3) {
        ImDrawVert v[3];
        bool seen = false;
        for (int k = 0; k < 3; ++k) {
          const unsigned index = c.VtxOffset + list.IdxBuffer[static_cast<int>(c.IdxOffset + e + k)];
          v[k] = list.VtxBuffer[static_cast<int>(index)];
          seen = seen || (v[k].col & IM_COL32_A_MASK) != 0;
        }
        if (!seen) continue;  // all three corners clear: nothing drawn
        const float left = std::max(c.ClipRect.x, std::min({v[0].pos.x, v[1].pos.x, v[2].pos.x}));
        const float right = std::min(c.ClipRect.z, std::max({v[0].pos.x, v[1].pos.x, v[2].pos.x}));
        const float top = std::max(c.ClipRect.y, std::min({v[0].pos.y, v[1].pos.y, v[2].pos.y}));
        const float bottom = std::min(c.ClipRect.w, std::max({v[0].pos.y, v[1].pos.y, v[2].pos.y}));
        // Written as negated tests so that a NaN bound is skipped as well, before the casts to int
        // below, where it would be undefined.
        if (!(right >= left) || !(bottom >= top)) continue;
        // At scale 1 and origin 0, a shape from x = 10.3 to 63.5 gives px0 = 9 and px1 = 65, so it
        // reaches tile columns 0 and 1: the margin alone takes it into the second.
        const int px0 = std::clamp(static_cast<int>(std::floor((left - origin.x) * sx)) - 1, 0, w - 1);
        const int px1 = std::clamp(static_cast<int>(std::ceil((right - origin.x) * sx)) + 1, 0, w - 1);
        // ImGui counts y down from the top, while tiles count up from the bottom as GL does, so
        // the shape's bottom gives the lower row. With h = 720, a shape from y = 0 to 20 gives 698
        // to 719 after clamping, which is tile rows 10 and 11.
        const int py0 = std::clamp(h - 1 - static_cast<int>(std::ceil((bottom - origin.y) * sy)) - 1, 0, h - 1);
        const int py1 = std::clamp(h - 1 - static_cast<int>(std::floor((top - origin.y) * sy)) + 1, 0, h - 1);
        // The whole triangle, with its positions, texture coordinates and colours, goes into every
        // tile its bounding rectangle touches. A slanted one may mark a tile it does not cover;
        // that can only cause extra drawing.
        const uint64_t shape = uiHashOf(seed, v);
        for (int ty = py0 / kTile; ty <= py1 / kTile; ++ty)
          for (int tx = px0 / kTile; tx <= px1 / kTile; ++tx) {
            uint64_t& t = hash_[static_cast<size_t>(ty) * columns_ + tx];
            t = mixUiHash(t, shape) | 1;  // never 0, which is a tile nothing reaches
          }
      }
    }
  }
  return true;
}

// The tiles whose state is `want`, as rectangles: each row's runs, and runs that repeat row
// after row as one.
void ImGuiUiLayer::boxesOf(unsigned char want, const std::vector<unsigned char>& states, std::vector<Box>& out) const {
  out.clear();
  for (int ty = 0; ty < rows_; ++ty) {
    const size_t first = out.size();
    for (int tx = 0; tx < columns_;) {
      if (states[static_cast<size_t>(ty) * columns_ + tx] != want) {
        ++tx;
        continue;
      }
      int end = tx;
      while (end < columns_ && states[static_cast<size_t>(ty) * columns_ + end] == want) ++end;
      // The right and top edges are exclusive and cut to the drawable: at a height of 720, tile
      // row 11 runs from 704 to 720, not to 768.
      out.push_back(Box{tx * kTile, ty * kTile, std::min(drawW_, end * kTile), std::min(drawH_, (ty + 1) * kTile)});
      tx = end;
    }
    const size_t count = out.size() - first;
    // Walks back to the first box whose top edge is this row's bottom edge. Those are the runs of
    // the row just below, including ones already grown from rows further down.
    size_t below = first;
    while (below > 0 && out[below - 1].y1 == ty * kTile) --below;
    // Rows join only when all their runs match in number and in x. If rows 0 and 1 both hold just
    // tiles 2 to 4, the first box, x 128 to 320, grows to y 0 to 128 and the second is dropped.
    // One differing run keeps the whole row separate, so the boxes never overlap.
    if (count > 0 && first - below == count &&
        std::equal(out.begin() + static_cast<std::ptrdiff_t>(below), out.begin() + static_cast<std::ptrdiff_t>(first),
                   out.begin() + static_cast<std::ptrdiff_t>(first),
                   [](const Box& a, const Box& b) { return a.x0 == b.x0 && a.x1 == b.x1; })) {
      for (size_t k = 0; k < count; ++k) out[below + k].y1 = out[first + k].y1;
      out.resize(first);
    }
  }
}

// --- Drawing ----------------------------------------------------------------------------------------

ImGuiUiLayer::Path ImGuiUiLayer::draw(const ImDrawData& data, uint64_t picturesVersion, unsigned framebuffer,
                                      const Render& render) {
  const int w = static_cast<int>(std::lround(data.DisplaySize.x * data.FramebufferScale.x));
  const int h = static_cast<int>(std::lround(data.DisplaySize.y * data.FramebufferScale.y));
  // Six floats without padding, so memcmp can compare them. A moved origin or another scale
  // restarts the tiles even when the pixel size stays the same.
  const float display[6] = {data.DisplayPos.x,  data.DisplayPos.y,        data.DisplaySize.x,
                            data.DisplaySize.y, data.FramebufferScale.x, data.FramebufferScale.y};
  if (picturesVersion != picturesVersion_ || std::memcmp(display, display_, sizeof display) != 0 || w != drawW_ ||
      h != drawH_ || hash_.empty()) {
    // A picture uploaded again or another size: every tile starts again, the texture goes.
    picturesVersion_ = picturesVersion;
    std::memcpy(display_, display, sizeof display);
    drawW_ = std::max(0, w), drawH_ = std::max(0, h);
    // Rounded up so that a partial tile at the edge counts: 1280 x 720 gives 20 columns and 12
    // rows.
    columns_ = (drawW_ + kTile - 1) / kTile, rows_ = (drawH_ + kTile - 1) / kTile;
    restart();
  }
  layeredTiles_ = liveTiles_ = 0;
  // With a callback in the list the hashes are incomplete, so none are kept: the still counts
  // restart and the texture goes.
  if (hash_.empty() || !hashTiles(data, w, h)) {
    restart();
    render(nullptr);
    return Path::Direct;
  }
  bool capturing = false;
  for (size_t t = 0; t < hash_.size(); ++t) {
    capture_[t] = 0;
    // An empty tile is neither blended nor drawn. What the layer holds there may be old, but no
    // box includes it.
    if (!hash_[t]) {
      state_[t] = Empty;
      still_[t] = 0;
      continue;
    }
    // A new picture counts 0 on its first frame, 1 on the second and 2 on the third, when it
    // reaches kStillFrames. The cap at 255 keeps the byte from wrapping to 0, which would make a
    // still tile look new.
    still_[t] = hash_[t] == lastHash_[t] ? static_cast<unsigned char>(std::min(255, still_[t] + 1)) : 0;
    // This compares with what the layer holds, not with the last frame, so a tile that changes and
    // then returns to its captured picture is blended again at once, without waiting to be still.
    if (texture_ && layerHash_[t] == hash_[t]) {
      state_[t] = Layered;
    } else if (usable_ && still_[t] >= kStillFrames) {
      state_[t] = Layered;
      capture_[t] = 1;
      capturing = true;
    } else {
      state_[t] = Live;
    }
    (state_[t] == Layered ? layeredTiles_ : liveTiles_) += 1;
  }
  std::swap(hash_, lastHash_);  // lastHash_ holds this frame's from here on
  // make() is needed only for a capture: without one, each layered tile was matched against a
  // texture already held.
  if (layeredTiles_ == 0 || (capturing && !make(w, h, framebuffer))) {
    // Nothing still (or no layer on this GPU): drawn straight, and the texture goes at once
    // (3.7 MB at 1280 x 720).
    release();
    liveTiles_ += layeredTiles_;
    layeredTiles_ = 0;
    render(nullptr);
    return Path::Direct;
  }
  if (capturing) {
    boxesOf(1, capture_, captured_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, width_, height_);
    glEnable(GL_SCISSOR_TEST);
    // Only the boxes to be captured are cleared, since the other tiles still hold pictures in use.
    // Starting from transparent black is what leaves premultiplied colour after ImGui's blending.
    glClearColor(0, 0, 0, 0);
    for (const Box& b : captured_) {
      glScissor(b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0);
      glClear(GL_COLOR_BUFFER_BIT);
    }
    glDisable(GL_SCISSOR_TEST);
    render(&captured_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    // Recorded only once the tiles are drawn, and from lastHash_, because the swap has moved this
    // frame's hashes there.
    for (size_t t = 0; t < capture_.size(); ++t)
      if (capture_[t]) layerHash_[t] = lastHash_[t];
  }
  // The tiles captured just now are Layered too, so they reach the window this same frame. Layered
  // and live boxes share no pixel, so nothing translucent is blended twice.
  boxesOf(Layered, state_, layered_);
  composite(layered_);
  boxesOf(Live, state_, live_);
  if (!live_.empty()) render(&live_);
  return capturing ? Path::Captured : (live_.empty() ? Path::Composited : Path::Partial);
}

void ImGuiUiLayer::composite(const std::vector<Box>& boxes) {
  if (boxes.empty()) return;
  glViewport(0, 0, width_, height_);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendEquation(GL_FUNC_ADD);
  // The layer's colour is already multiplied by its alpha, so it is added as it is. White at alpha
  // 0.5 is stored as 0.5, and over a backdrop of 0.2 gives 0.5 + 0.2 * 0.5 = 0.6.
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(program_);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glBindVertexArray(vertexArray_);
  const float w = static_cast<float>(width_), h = static_cast<float>(height_);
  for (const Box& b : boxes) {
    // One rectangle serves as texture coordinates and as position, so each box lands on its own
    // pixels: x0 = 128 of 1280 is 0.1 in the texture and -0.8 in clip space.
    glUniform4f(rectUniform_, static_cast<float>(b.x0) / w, static_cast<float>(b.y0) / h,
                static_cast<float>(b.x1) / w, static_cast<float>(b.y1) / h);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  }
  glBindVertexArray(0);
  glBindTexture(GL_TEXTURE_2D, 0);
  glUseProgram(0);
  glDisable(GL_BLEND);
  // Back to straight alpha, so that later blending does not inherit the premultiplied function.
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
  // uLayer is left alone: a sampler starts at unit 0, the unit composite() binds the texture to.
  rectUniform_ = glGetUniformLocation(program_, "uRect");
  // It has no attributes, as the corners come from gl_VertexID, but a core profile draws nothing
  // without a bound vertex array.
  glGenVertexArrays(1, &vertexArray_);
  return true;
}

bool ImGuiUiLayer::make(int width, int height, unsigned framebuffer) {
  if (texture_ && width == width_ && height == height_) return true;
  release();
  if (width <= 0 || height <= 0 || !makeProgram()) {
    // Without a program usable_ goes false for good; draw() then captures no tile and never comes
    // back here, so the warning is not repeated.
    usable_ = program_ != 0;
    return false;
  }
  // Errors left by earlier GL calls are drained first, so the check below sees only those raised
  // while making the layer.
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
  // WebGL does not accept BGRA as an upload format.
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
  // The size is set only on success; until then it is the 0 x 0 that release() left.
  width_ = width, height_ = height;
  return true;
}

// Harmless when nothing is held, which lets draw() call it on each frame drawn straight.
void ImGuiUiLayer::release() {
  layerHash_.assign(hash_.size(), 0);  // nothing in the layer
  if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
  if (texture_) glDeleteTextures(1, &texture_);
  framebuffer_ = texture_ = 0;
  width_ = height_ = 0;
}

}  // namespace platform
