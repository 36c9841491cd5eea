// imgui_ui_layer.cpp - the still UI's picture: its fingerprint, its texture and its blend.
#include "platform/ui/imgui/imgui_ui_layer.h"

#include <imgui.h>

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/gl.h>
#include <GL/glext.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/log.h"
#include "platform/render/shader_source.h"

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

unsigned compileUiLayerShader(GLenum stage, const std::string& source, std::string& error) {
  const GLuint s = glCreateShader(stage);
  const char* text = source.c_str();
  glShaderSource(s, 1, &text, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (ok) return s;
  char log[512] = {};
  glGetShaderInfoLog(s, sizeof log, nullptr, log);
  error = log;
  glDeleteShader(s);
  return 0;
}

}  // namespace

ImGuiUiLayer::~ImGuiUiLayer() {
  release();
  if (program_) glDeleteProgram(program_);
  if (vertexArray_) glDeleteVertexArrays(1, &vertexArray_);
}

// --- The fingerprint --------------------------------------------------------------------------------

// Every field that decides a pixel, one after another (never a struct's padding), and the box
// the vertices cover, in drawable pixels from the bottom left.
void ImGuiUiLayer::fingerprint(const ImDrawData& data, uint64_t picturesVersion) {
  current_.clear();
  appendBytes(current_, picturesVersion);
  appendBytes(current_, data.DisplayPos);
  appendBytes(current_, data.DisplaySize);
  appendBytes(current_, data.FramebufferScale);
  float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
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
    for (const ImDrawVert& v : list.VtxBuffer) {
      x0 = std::min(x0, v.pos.x), x1 = std::max(x1, v.pos.x);
      y0 = std::min(y0, v.pos.y), y1 = std::max(y1, v.pos.y);
    }
  }
  const int w = static_cast<int>(std::lround(data.DisplaySize.x * data.FramebufferScale.x));
  const int h = static_cast<int>(std::lround(data.DisplaySize.y * data.FramebufferScale.y));
  if (!(x1 >= x0) || !(y1 >= y0)) {
    std::fill(std::begin(box_), std::end(box_), 0);
    return;
  }
  // A pixel of margin round the vertices for the edges' antialiasing.
  auto px = [&](float v, float origin, float scale) { return (v - origin) * scale; };
  const float sx = data.FramebufferScale.x, sy = data.FramebufferScale.y;
  box_[0] = std::clamp(static_cast<int>(std::floor(px(x0, data.DisplayPos.x, sx))) - 1, 0, w);
  box_[2] = std::clamp(static_cast<int>(std::ceil(px(x1, data.DisplayPos.x, sx))) + 1, 0, w);
  box_[1] = std::clamp(h - static_cast<int>(std::ceil(px(y1, data.DisplayPos.y, sy))) - 1, 0, h);
  box_[3] = std::clamp(h - static_cast<int>(std::floor(px(y0, data.DisplayPos.y, sy))) + 1, 0, h);
}

// --- Drawing ----------------------------------------------------------------------------------------

ImGuiUiLayer::Path ImGuiUiLayer::draw(const ImDrawData& data, uint64_t picturesVersion,
                                      const std::function<void()>& render) {
  fingerprint(data, picturesVersion);
  const bool same = current_ == last_;
  std::swap(current_, last_);
  if (!same) {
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
  if (stillFrames_ < kStillFrames || !usable_ || !make(w, h)) {
    render();
    return Path::Direct;
  }
  GLint bound = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &bound);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glViewport(0, 0, width_, height_);
  // Only the part the composite reads needs clearing.
  glEnable(GL_SCISSOR_TEST);
  glScissor(box_[0], box_[1], box_[2] - box_[0], box_[3] - box_[1]);
  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);
  render();
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(bound));
  valid_ = true;
  composite();
  return Path::Captured;
}

void ImGuiUiLayer::composite() {
  if (box_[2] <= box_[0] || box_[3] <= box_[1]) return;  // nothing drawn
  glViewport(0, 0, width_, height_);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendEquation(GL_FUNC_ADD);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(program_);
  const float w = static_cast<float>(width_), h = static_cast<float>(height_);
  glUniform4f(rectUniform_, box_[0] / w, box_[1] / h, box_[2] / w, box_[3] / h);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glBindVertexArray(vertexArray_);
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  glBindVertexArray(0);
  glBindTexture(GL_TEXTURE_2D, 0);
  glUseProgram(0);
  glDisable(GL_BLEND);
}

// --- GL objects -------------------------------------------------------------------------------------

bool ImGuiUiLayer::makeProgram() {
  if (program_) return true;
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  const GlslDialect dialect = dialectForVersionString(version ? version : "");
  std::string error;
  const unsigned vs = compileUiLayerShader(GL_VERTEX_SHADER, composeShader(dialect, ShaderStage::Vertex, kUiLayerVertexBody), error);
  const unsigned fs = vs ? compileUiLayerShader(GL_FRAGMENT_SHADER, composeShader(dialect, ShaderStage::Fragment, kUiLayerFragmentBody), error) : 0;
  if (vs && fs) {
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
      char log[512] = {};
      glGetProgramInfoLog(program_, sizeof log, nullptr, log);
      error = log;
      glDeleteProgram(program_);
      program_ = 0;
    }
  }
  if (vs) glDeleteShader(vs);
  if (fs) glDeleteShader(fs);
  if (!program_) {
    eng::warn("UI: the still UI's layer cannot build its program (" + error + "); the UI is drawn every frame");
    return false;
  }
  rectUniform_ = glGetUniformLocation(program_, "uRect");
  glGenVertexArrays(1, &vertexArray_);
  return true;
}

bool ImGuiUiLayer::make(int width, int height) {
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
  GLint bound = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &bound);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(bound));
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
