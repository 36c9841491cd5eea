// page_bridge.h - what the web page (web/offroad-page.js) reads of the running game, and the
// copying of the player's files to the browser's storage after each batch of store writes.
//
// In the browser build the page calls the offroad_* functions of page_bridge.cpp (the scene's
// name, a stored value, a UI element's box, the vehicle, the frame count, the last frame's
// figures) for its `window.offroad` hook. On every build the bridge watches the store: a frame that wrote to it
// asks the file locator to keep the player's files (the web copies them to IndexedDB, so a
// value written in a frame is there well within a second; the desktop has nothing to do), and
// after kIdleSeconds without writes the store is told it is idle (the web's SQLite, which has no
// checkpoint thread, folds its WAL in then) and the files are kept once more.
#pragma once

namespace eng {
class Engine;
}

namespace runner {

class TracedStore;

inline constexpr double kIdleSeconds = 1.0;

class PageBridge {
 public:
  // Hooks into `engine`'s render phase (after the frame's writes) until destroyed; the page's
  // functions read `engine` and `store` for as long.
  PageBridge(eng::Engine& engine, TracedStore& store);
  ~PageBridge();
  PageBridge(const PageBridge&) = delete;
  PageBridge& operator=(const PageBridge&) = delete;

  // One frame's look at the store, at `now` (seconds of real time).
  void afterFrame(double now);
  // What the window drew in its last frame: the 3D view's scale (a share of the drawing
  // buffer's size), draw calls and triangles, for the page's benchmark.
  void framePresented(float sceneScale, int drawCalls, long long triangles);

 private:
  eng::Engine& engine_;
  TracedStore& store_;
  int system_ = 0;
  unsigned long long seenWrites_ = 0;
  double lastWrite_ = 0.0;
  bool idleDue_ = false;
};

}  // namespace runner
