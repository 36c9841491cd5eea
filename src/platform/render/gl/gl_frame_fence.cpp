// gl_frame_fence.cpp - one fence a frame, waited on before the next one draws.
#include "platform/render/gl/gl_frame_fence.h"

#include <chrono>

#include "engine/log.h"
#include "platform/render/gl/gl_api.h"

namespace platform {
namespace {
// A GPU that does not finish a frame in this long is lost or hung; the frame goes on rather
// than freezing the game (the next wait catches up).
constexpr GLuint64 kLongestWaitNs = 2'000'000'000ull;
}  // namespace

#ifdef __EMSCRIPTEN__
// WebGL can neither block on a fence (its longest client wait is 0, a longer one fails) nor
// finish (the browser's finish() only flushes). The browser already holds the page to a frame
// ahead of its GPU process (requestAnimationFrame waits for the last swap), so frames are not
// fenced; the probe waits with a one-pixel read, which returns once every command before it ran.
GlFrameFence::~GlFrameFence() = default;
void GlFrameFence::mark() {}
double GlFrameFence::waitForPrevious() { return 0; }
void GlFrameFence::finishAll() {
  unsigned char pixel[4];
  glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
}
#else
GlFrameFence::~GlFrameFence() {
  if (sync_) glDeleteSync(static_cast<GLsync>(sync_));
}

void GlFrameFence::mark() {
  if (sync_) glDeleteSync(static_cast<GLsync>(sync_));
  sync_ = nullptr;
  if (fences_) {
    sync_ = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    if (sync_) {
      glFlush();  // the fence must reach the GPU or the wait could never end
      return;
    }
    fences_ = false;
    eng::warn("renderer: this GL context makes no fences; frames are paced with glFinish");
  }
  pendingFinish_ = true;
}

double GlFrameFence::waitForPrevious() {
  const auto start = std::chrono::steady_clock::now();
  if (sync_) {
    const GLenum r = glClientWaitSync(static_cast<GLsync>(sync_), GL_SYNC_FLUSH_COMMANDS_BIT, kLongestWaitNs);
    if (r == GL_WAIT_FAILED) {
      fences_ = false;
      eng::warn("renderer: waiting on a GL fence failed; frames are paced with glFinish");
      glFinish();
    }
    glDeleteSync(static_cast<GLsync>(sync_));
    sync_ = nullptr;
  } else if (pendingFinish_) {
    glFinish();
  }
  pendingFinish_ = false;
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void GlFrameFence::finishAll() {
  glFinish();
  if (sync_) glDeleteSync(static_cast<GLsync>(sync_));
  sync_ = nullptr;
  pendingFinish_ = false;
}

#endif

}  // namespace platform
