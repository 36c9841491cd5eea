// gl_frame_fence.h - keeps the CPU at most one frame ahead of the GPU.
//
// GL calls only queue work; a driver that lets the queue grow (a software renderer, a slow
// GPU under a fast CPU) once let frames pile up until the process held about 2 GB. A fence is
// put in the queue after each frame's last command; before the next frame submits its draws
// it waits for that fence, so at most one frame is ever in flight. A context where fences do
// not work waits with glFinish instead (one warning). The wait also tells how long the GPU
// still had to work on the previous frame, which the timing of the quality probe reads.
// Everything here runs on the thread that owns the GL context, which must be current.
#pragma once

namespace platform {

class GlFrameFence {
 public:
  GlFrameFence() = default;
  ~GlFrameFence();
  GlFrameFence(const GlFrameFence&) = delete;
  GlFrameFence& operator=(const GlFrameFence&) = delete;

  // After the frame's last command (its swap): marks the end of this frame's work.
  void mark();
  // Before the next frame's draws: waits until the marked frame is finished on the GPU.
  // Seconds spent waiting.
  double waitForPrevious();
  // Waits for everything submitted so far (the probe's timing).
  void finishAll();
  bool usingFences() const { return fences_; }

 private:
  void* sync_ = nullptr;  // GLsync, kept opaque so the header needs no GL
  bool fences_ = true;
  bool pendingFinish_ = false;
};

}  // namespace platform
