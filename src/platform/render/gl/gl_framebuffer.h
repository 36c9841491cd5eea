// gl_framebuffer.h - an off-screen picture with its own depth: a linear-filtered RGBA8 colour
// texture and a 24-bit depth buffer on one framebuffer object.
//
// Cameras with a target texture draw into one (gl_renderer_targets.cpp), and so does the scaled
// 3D view (gl_render_target.h). The GL context must be current.
#pragma once

namespace platform {

struct GlFramebuffer {
  unsigned fbo = 0, color = 0, depth = 0;
  int width = 0, height = 0;
};

// Makes `fb` at `width` x `height`; false (and `fb` freed) when the framebuffer is incomplete.
bool makeGlFramebuffer(int width, int height, GlFramebuffer& fb);
// Deletes what `fb` holds and zeroes it; an empty one is left as it is.
void freeGlFramebuffer(GlFramebuffer& fb);

}  // namespace platform
