// window_options.h - how the windowed game is set up: window, start scene, clips, captures.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace content {
class ClipTable;
}

namespace platform {

class TestAdNetwork;

// What a scripted windowed run gets to advance the game: one frame of the fixed step
// (false once the run cannot go on: the window closed or a scene failed to load), and a PNG of
// the window as that frame drew it.
struct ScriptedFrames {
  std::function<bool()> step;
  std::function<bool(const std::string& path, std::string& error)> screenshot;
};

struct WindowOptions {
  // --- Window ---
  int width = 1280;  // window units (--screen); at least 1, at most kMaxWindowSide
  int height = 720;
  std::string title = "Off-road";
  bool hidden = false;  // tests and screenshots: no window shown
  // Tests of the full-resolution fallback: the 3D view never drawn off screen, so the window
  // is made with the depth buffer it then needs.
  bool offScreenView = true;

  // --- Game ---
  // Loaded once the window's services are in place; empty keeps the engine's current scene.
  std::string startScene;
  // Frame-rate cap until the game asks for one (0 = none).
  int defaultFrameRate = 60;
  // nullopt reads the system's interfaces; true/false pretends (the runner's --offline).
  std::optional<bool> networkOverride;
  // The current scene's clip table (the audio backend synthesises from it); may return null.
  std::function<const content::ClipTable*()> currentClips;
  // When set, its banners and playing rewarded videos are drawn over the game, and the
  // video's close button closes the video (TestAdNetwork::closeVideo).
  TestAdNetwork* adNetwork = nullptr;

  // --- Frame pacing ---
  bool vsync = true;  // where the driver has it; otherwise (or when it does not wait) a steady clock
  // The 3D view's share of the window's size: 0 lets the resolution controller choose it from
  // the frame times (resolution_controller.h); 0.25..1 pins it (screenshots, benchmarks).
  float sceneScale = 0;
  // At first start (no graphics settings stored) a few frames are timed to choose them
  // (graphics_quality.h). Tests that want today's settings turn it off.
  bool probeQuality = true;

  // --- Scripted runs ---
  // When set, the run is this function's: frames advance only when it steps them, each by
  // `fixedStep` seconds and without pacing; it returns the run's exit status.
  std::function<int(const ScriptedFrames&)> scripted;
  double fixedStep = 1.0 / 60.0;

  // --- Measuring (benchmarks) ---
  std::vector<double>* frameIntervals = nullptr;   // seconds between frame starts, appended
  std::function<void(uint64_t frames)> afterStep;  // called after each engine step
  // Called after each present: the frame's time from its start, the 3D scale it drew at and
  // its draw calls and triangles (3D and UI).
  // The rest split the frame's wall time, in seconds: the events, the engine's step by phase
  // (the render phase holds the wait for the GPU, the 3D view's gathering and GL calls and the
  // UI's), the swap; and the GPU's share of the frame before (WindowBackend::DrawTimes).
  struct FrameFigures {
    double seconds = 0;
    float sceneScale = 1;
    int drawCalls = 0;
    int64_t triangles = 0;
    double events = 0, input = 0, starts = 0, physics = 0, updates = 0, sequences = 0, render = 0, endOfFrame = 0;
    double fenceWait = 0, scene = 0, gather = 0, ui = 0, present = 0, gpuBefore = 0;
  };
  std::function<void(const FrameFigures&)> afterPresent;
  // Called as each step of the start ends: "window" (context, renderer and UI up), "scene" (the
  // start scene loaded), "first-frame" (the first frame presented), "probe" (a first start's
  // graphics settings chosen).
  std::function<void(const char* step)> startStep;

  // --- Runs that end by themselves (tests, screenshots) ---
  uint64_t maxFrames = 0;        // 0 = until quit or the window closes
  std::string screenshotPath;    // a PNG of the window...
  uint64_t screenshotFrame = 0;  // ...after this frame (0 = the last one)
};

constexpr int kMaxWindowSide = 16384;

}  // namespace platform
