// quality_probe.h - when a first start times its frames for the graphics settings
// (graphics_quality.h), and what the timings say. No clock and no GL: the window times each
// frame's 3D view and hands the milliseconds in, so tests drive it.
//
// The probe waits until `framesFirst` frames have been presented: the first frame uploads the
// scene's meshes and textures and compiles what it draws, which is not what a frame costs, and
// the player sees the menu without waiting for the timing. Then up to `frames` frames the
// player sees are timed (fewer once `budgetMs` is spent: a weak GPU is told by one), and the
// median of them is the cost. A frame that drew nothing (no camera yet) is not counted. A scene
// loaded meanwhile starts it over: its first frames upload what they draw too. The timed frames
// are drawn with the default settings, as the tiers assume; a start drawn with others switches
// to them one untimed frame before (waitAgain).
#pragma once
#include <vector>

namespace platform {

class QualityProbe {
 public:
  QualityProbe(int framesFirst, int frames, double budgetMs);

  // --- Each frame -------------------------------------------------------------------------------
  // Before a frame is drawn: whether its 3D view is to be timed (drawn at full scale, its GPU
  // work finished before the UI). False once done.
  bool timesNextFrame() const;
  // After that frame: its 3D view's milliseconds, and whether it drew anything. Frames not
  // timed are counted with `timed` false. True once the probe is done: result() holds.
  bool frameDrawn(bool timed, double ms, bool drewSomething);
  bool done() const { return done_; }
  // A scene was loaded: the frames timed so far are forgotten, and `framesFirst` frames are
  // waited for again. Nothing changes once done.
  void sceneLoaded() { waitAgain(framesFirst_); }
  // The frames timed so far are forgotten and `frames` more are waited for (the settings the
  // frames are drawn with changed: the next one compiles what they draw). Nothing once done.
  void waitAgain(int frames);

  // --- The answer ------------------------------------------------------------------------------
  // The median timed frame in milliseconds; 0 when no timed frame drew anything.
  double result() const;

 private:
  int framesFirst_;
  int waitFrames_;
  int frames_;
  double budgetMs_;
  double spentMs_ = 0;
  int timedFrames_ = 0;
  std::vector<double> ms_;
  bool done_ = false;
};

}  // namespace platform
