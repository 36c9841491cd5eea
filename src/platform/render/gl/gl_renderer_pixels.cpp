// gl_renderer_pixels.cpp - pixel transfers of the GL renderer: reading framebuffers back as RGB and
// uploading the game's textures.
#include <algorithm>
#include <vector>

#include "engine/log.h"
#include "platform/render/gl/gl_api.h"
#include "platform/render/gl/gl_renderer.h"

namespace platform {

// Reads from whatever framebuffer is bound for reading, so the caller binds it first. The alpha
// byte of each pixel is dropped: for two pixels, bytes 0-2 and 4-6 of the eight read become the
// six of `rgb`.
void GlRenderer::readRgb(int x, int y, int w, int h, std::vector<uint8_t>& rgb) {
  // RGBA with 4-byte rows is the one read format every GL, GLES and WebGL context supports.
  std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  rgb.resize(static_cast<size_t>(w) * h * 3);
  for (size_t i = 0, n = static_cast<size_t>(w) * h; i < n; ++i) std::copy_n(&rgba[i * 4], 3, &rgb[i * 3]);
}

// Leaves the target's colour buffer as tightly packed RGB rows, the layout readPixels expects of a
// target without a framebuffer here. The read binding goes back to 0.
void GlRenderer::copyBack(RenderTarget& target, unsigned framebuffer) {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
  readRgb(0, 0, target.width, target.height, target.color);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
}

// Copies a rectangle of the active target, or of the screen when none is active, into the
// texture's CPU pixels at (dx, dy). It does not upload them.
void GlRenderer::readPixels(int x, int y, int w, int h, Texture& tex, int dx, int dy) {
  int srcW = 0, srcH = 0;
  const Framebuffer* fb = active_ ? framebufferOf(active_) : nullptr;
  if (active_) {
    srcW = active_->width, srcH = active_->height;
  } else {
    screenSize_(srcW, srcH);
  }
  // Clip the rectangle to the source; what falls outside leaves the texture as it was.
  const int x0 = std::max(x, 0), y0 = std::max(y, 0);
  // With x = -2 and w = 10 on a source 100 wide, x0 is 0 and x1 is 8: eight columns are read.
  const int x1 = std::min(x + w, srcW), y1 = std::min(y + h, srcH);
  const int channels = tex.channels();
  if (x1 <= x0 || y1 <= y0 || tex.pixels.size() < static_cast<size_t>(tex.width) * tex.height * channels) return;
  const int cw = x1 - x0, ch = y1 - y0;
  std::vector<uint8_t> rows(static_cast<size_t>(cw) * ch * 3);
  if (active_ && !fb) {
    if (active_->color.size() < static_cast<size_t>(srcW) * srcH * 3) return;
    // Not ours: its pixels are in its colour buffer.
    for (int r = 0; r < ch; ++r)
      std::copy_n(&active_->color[(static_cast<size_t>(y0 + r) * srcW + x0) * 3], static_cast<size_t>(cw) * 3,
                  &rows[static_cast<size_t>(r) * cw * 3]);
  } else {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fb ? fb->fbo : 0);
    // GL_BACK names a buffer of the default framebuffer only; on a framebuffer object it is a GL
    // error.
    if (!fb) glReadBuffer(GL_BACK);
    readRgb(x0, y0, cw, ch, rows);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  }
  for (int r = 0; r < ch; ++r) {
    // The part clipped off at the low side still shifts the destination: with y = -2 the first row
    // read lands at dy + 2. Rows and columns outside the texture are skipped.
    const int ty = dy + (y0 - y) + r;
    if (ty < 0 || ty >= tex.height) continue;
    for (int c = 0; c < cw; ++c) {
      const int tx = dx + (x0 - x) + c;
      if (tx < 0 || tx >= tex.width) continue;
      uint8_t* dst = &tex.pixels[(static_cast<size_t>(ty) * tex.width + tx) * channels];
      std::copy_n(&rows[(static_cast<size_t>(r) * cw + c) * 3], 3, dst);
      // The rows carry no alpha, so a four-channel texture is made opaque where it is written.
      if (channels == 4) dst[3] = 255;
    }
  }
}

// readPixels picks its source by active_, so the target is set aside for the call and put back
// after it.
void GlRenderer::readScreen(Texture& tex) {
  RenderTarget* keep = active_;
  active_ = nullptr;
  readPixels(0, 0, tex.width, tex.height, tex, 0, 0);
  active_ = keep;
}

// Sends the CPU pixels to GL, asking refill for them first if they are gone. A texture that is
// still too small returns before any GL name is made, so callers must check holdsTexture
// afterwards.
void GlRenderer::upload(Texture& tex) {
  if (tex.pixels.empty() && tex.refill) tex.refill(tex);
  const int channels = tex.channels();
  if (tex.width <= 0 || tex.height <= 0 ||
      tex.pixels.size() < static_cast<size_t>(tex.width) * tex.height * channels) {
    eng::warn("texture of " + std::to_string(tex.width) + "x" + std::to_string(tex.height) +
              " has too few pixels to upload; left as it was");
    return;
  }
  ++textureUploads_;
  GLuint id = tex.gpuId;
  // A texture already held here keeps its name and gets new contents; otherwise it gets a new
  // name, recorded with this renderer as owner.
  if (!holdsTexture(tex)) {
    glGenTextures(1, &id);
    textures_.insert(id);
    tex.gpuId = id;
    tex.gpuOwner = textureOwner_;
  }
  glBindTexture(GL_TEXTURE_2D, id);
  // Rows are tightly packed. An RGB row 5 pixels wide is 15 bytes, and the default alignment of 4
  // would step 16.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  const bool rgba = tex.format == TextureFormat::RGBA32;
  glTexImage2D(GL_TEXTURE_2D, 0, rgba ? GL_RGBA8 : GL_RGB8, tex.width, tex.height, 0, rgba ? GL_RGBA : GL_RGB,
               GL_UNSIGNED_BYTE, tex.pixels.data());
  if (tex.mipmaps && !tex.mipLevels.empty()) {
    // The chain made on the CPU, level by level while the sizes hold.
    int w = tex.width, h = tex.height, level = 0;
    for (const std::vector<uint8_t>& pixels : tex.mipLevels) {
      w = w > 1 ? w / 2 : 1;
      h = h > 1 ? h / 2 : 1;
      // An 8x2 texture expects levels of 4x1, 2x1 and 1x1. The first of another size ends the
      // chain.
      if (pixels.size() != static_cast<size_t>(w) * h * channels) break;
      glTexImage2D(GL_TEXTURE_2D, ++level, rgba ? GL_RGBA8 : GL_RGB8, w, h, 0, rgba ? GL_RGBA : GL_RGB,
                   GL_UNSIGNED_BYTE, pixels.data());
    }
    // Sampling is limited to the levels sent. Without this a chain cut short would be incomplete,
    // and a mipmap filter could not sample it.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, level);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  } else if (tex.mipmaps) {
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  } else {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  }
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  const GLint wrap = tex.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  glBindTexture(GL_TEXTURE_2D, 0);
  // A texture that can be refilled gives up its CPU copy; the empty pixels make the next upload
  // call refill.
  if (tex.refill) {
    tex.pixels = {};
    tex.mipLevels = {};
  }
}

}  // namespace platform
