// gl_framebuffer.cpp - making and freeing a colour + depth framebuffer.
#include "platform/render/gl/gl_framebuffer.h"

#include "platform/render/gl/gl_api.h"

namespace platform {

// Gives `fb` a colour texture and a depth renderbuffer of one size, then joins them in a
// framebuffer object and keeps them only if the driver calls it complete. Old ids are overwritten
// unread, so `fb` must come in empty. All three bindings end at 0.
bool makeGlFramebuffer(int width, int height, GlFramebuffer& fb) {
  fb.width = width;
  fb.height = height;
  glGenTextures(1, &fb.color);
  glBindTexture(GL_TEXTURE_2D, fb.color);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // The default minifying filter wants mip levels; with level 0 alone the texture would be
  // incomplete when sampled.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glBindTexture(GL_TEXTURE_2D, 0);
  glGenRenderbuffers(1, &fb.depth);
  glBindRenderbuffer(GL_RENDERBUFFER, fb.depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  glGenFramebuffers(1, &fb.fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, fb.fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, fb.color, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, fb.depth);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!complete) freeGlFramebuffer(fb);
  return complete;
}

void freeGlFramebuffer(GlFramebuffer& fb) {
  if (fb.fbo) glDeleteFramebuffers(1, &fb.fbo);
  if (fb.depth) glDeleteRenderbuffers(1, &fb.depth);
  if (fb.color) glDeleteTextures(1, &fb.color);
  // Zeroed ids make a second call harmless.
  fb = GlFramebuffer{};
}

}  // namespace platform
