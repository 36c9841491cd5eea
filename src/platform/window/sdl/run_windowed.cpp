// run_windowed.cpp - the windowed game's frame tick (events, one engine step, the picture,
// present) and who calls it: the window backend's frame driver, or a script.
#include "platform/window/run_windowed.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <limits>
#include <cstdio>
#include <optional>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "engine/engine.h"
#include "engine/log.h"
#include "platform/ads/test_ad_network.h"
#include "platform/audio/sdl_mixer/mixer_audio_output.h"
#include "platform/device/sdl/sdl_device.h"
#include "platform/input/input.h"
#include "platform/render/graphics_quality.h"
#include "platform/render/world_effects.h"
#include "platform/services.h"
#include "platform/ui/ui_focus.h"
#include "platform/window/screenshot_file.h"
#include "platform/window/driver_threads.h"
#include "platform/window/frame_pacer.h"
#include "platform/window/heap_release.h"
#include "platform/window/quality_probe.h"
#include "platform/window/sdl/clip_recipes.h"
#include "platform/render/renderer.h"
#include "platform/window/sdl/sdl_window.h"

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;
constexpr double kLongestFrame = 0.25;
constexpr double kNoteSeconds = 4.0;
constexpr float kRumbleStrength = 0.6f;
constexpr int kRumbleMilliseconds = 200;
// Drawn frames after a scene load before the heap is trimmed: its uploads are done by then.
constexpr int kFramesBeforeTrim = 3;

// The screenshot key: a picture of the frame just drawn, and a note of where it went. A
// failure only says so; nothing else is touched.
std::string takeScreenshot(WindowBackend& window) {
  std::string error;
  const std::string folder = screenshotFolder();
  const std::string path = newScreenshotPath(folder, std::time(nullptr), error);
  if (!path.empty() && window.saveScreenshot(path, error)) return "Screenshot saved to " + path;
  eng::debugLog("screenshot: " + error);
  return "Screenshot not saved: " + error;
}

AdOverlay overlayOf(const TestAdNetwork* ads) {
  AdOverlay o;
  if (!ads) return o;
  const auto& banners = ads->banners();
  o.bannerTopLeft = banners.count(TestAdNetwork::Banner::TopLeft) > 0;
  o.bannerTopRight = banners.count(TestAdNetwork::Banner::TopRight) > 0;
  o.rectangleBottomLeft = banners.count(TestAdNetwork::Banner::RectangleBottomLeft) > 0;
  o.rewardedSecondsLeft = ads->rewardedSecondsLeft();
  o.rewardedSecondsTotal = ads->settings().rewardedVideoSeconds;
  return o;
}

// A start-up phase's end on the page's clock (a performance mark "offroad:NAME" the browser
// benchmark reads); nothing elsewhere.
#ifdef __EMSCRIPTEN__
EM_JS(void, markPhase, (const char* name), {
  if (typeof performance !== 'undefined' && performance.mark) performance.mark('offroad:' + UTF8ToString(name));
});
#else
void markPhase(const char*) {}
#endif

// Removes what the run hooked into the engine, whichever way the run ends.
struct EngineHooks {
  eng::Engine& engine;
  std::vector<int> systems;
  int subscription = 0;
  ~EngineHooks() {
    for (int id : systems) engine.removeSystem(id);
    if (subscription) engine.unsubscribeSceneLoaded(subscription);
  }
};

// One frame of the windowed game. The tick is the app's; the backend only decides when it runs.
class WindowedFrame {
 public:
  WindowedFrame(eng::Engine& engine, WindowBackend& window, Input& input, const WindowOptions& options)
      : engine_(engine), window_(window), input_(input), options_(options) {}

  // Runs one frame of `seconds`. False when the run is over: the window closed, a scene failed
  // to load, or (unscripted) the game quit or the last frame ran.
  bool tick(double seconds, bool scripted) {
    const auto started = Clock::now();
    frameSeconds_ = static_cast<float>(seconds);
    window_.setPointerBlocked(options_.adNetwork && options_.adNetwork->rewardedPlaying(), input_);
    if (!window_.pumpEvents(engine_, input_)) return false;
    const auto stepping = Clock::now();
    const std::string failedBefore = engine_.loadError();
    engine_.step(seconds);
    ++frames_;
    if (options_.afterStep) options_.afterStep(frames_);
    if (const std::optional<Input::Rumble> r = input_.takeRumble()) window_.rumble(r->strength, r->milliseconds);
    if (engine_.loadError() != failedBefore) {
      std::fprintf(stderr, "offroad: %s\n", engine_.loadError().c_str());
      status_ = 2;
      return false;
    }
    const bool lastFrame = !scripted && (engine_.quitRequested() || (options_.maxFrames && frames_ >= options_.maxFrames));
    if (!options_.screenshotPath.empty() && !scripted &&
        (frames_ == options_.screenshotFrame || (options_.screenshotFrame == 0 && lastFrame))) {
      // A run asked for a picture that could not be written has not done its job.
      std::string error;
      if (!window_.saveScreenshot(options_.screenshotPath, error)) {
        std::fprintf(stderr, "offroad: screenshot: %s\n", error.c_str());
        status_ = 1;
      }
    }
    if (input_.keyDown(Key::F12) || input_.keyDown(Key::PadShare)) {
      window_.setNote(takeScreenshot(window_));
      noteUntil_ = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kNoteSeconds));
    } else if (noteUntil_ != Clock::time_point::max() && Clock::now() > noteUntil_) {
      window_.setNote("");
      noteUntil_ = Clock::time_point::max();
    }
    const auto presenting = Clock::now();
    window_.present();
    if (frames_ == 1 && options_.startStep) options_.startStep("first-frame");
    const double busy = std::chrono::duration<double>(Clock::now() - started).count();
    if (options_.afterPresent) options_.afterPresent(figures(busy, std::chrono::duration<double>(stepping - started).count()));
    // With vsync the swap waits for the display, which is not work; the GPU's share then shows
    // as the next frame's fence wait. Without it, the swap is where the driver finishes.
#ifdef __EMSCRIPTEN__
    // The browser's GPU process draws the frame after the tick returns; only the time between
    // frames (requestAnimationFrame's, held back while the GPU is behind) shows its cost.
    window_.frameDone(scripted ? busy : seconds);
    (void)presenting;
#else
    window_.frameDone(window_.vsyncRequested() ? std::chrono::duration<double>(presenting - started).count() : busy);
#endif
    return !lastFrame;
  }

  // Real frame times between frame starts, at most kLongestFrame.
  bool realTimeTick() {
    const auto now = Clock::now();
    double seconds = 1.0 / 60.0;
    if (frames_ > 0) seconds = std::min(kLongestFrame, std::chrono::duration<double>(now - lastStart_).count());
    if (frames_ > 0 && options_.frameIntervals)
      options_.frameIntervals->push_back(std::chrono::duration<double>(now - lastStart_).count());
    lastStart_ = now;
    return tick(seconds, false);
  }

  float frameSeconds() const { return frameSeconds_; }
  int status() const { return status_; }

 private:
  WindowOptions::FrameFigures figures(double busy, double events) const {
    WindowOptions::FrameFigures f;
    f.seconds = busy;
    f.sceneScale = window_.sceneScale();
    f.drawCalls = window_.frameStats().drawCalls;
    f.triangles = window_.frameStats().triangles;
    f.events = events;
    const eng::Engine::StepTimes& e = engine_.lastStepTimes();
    f.input = e.input, f.starts = e.starts, f.physics = e.physics, f.updates = e.updates;
    f.sequences = e.sequences, f.render = e.render, f.endOfFrame = e.endOfFrame;
    const WindowBackend::DrawTimes& d = window_.drawTimes();
    f.fenceWait = d.fenceWait, f.scene = d.scene, f.gather = window_.frameStats().gatherSeconds, f.ui = d.ui;
    f.present = d.present, f.gpuBefore = d.gpuAfterPresent;
    return f;
  }

  eng::Engine& engine_;
  WindowBackend& window_;
  Input& input_;
  const WindowOptions& options_;
  uint64_t frames_ = 0;
  float frameSeconds_ = 1.0f / 60.0f;
  Clock::time_point lastStart_;
  Clock::time_point noteUntil_ = Clock::time_point::max();  // max: no note showing
  int status_ = 0;
};

// The quality probe's answer (graphics_quality.h): the first scene's frame cost picks the
// settings the player has not chosen, stored for every later start.
void settleGraphicsQuality(double ms, Renderer& renderer, PrefStore& store) {
  const GraphicsQuality chosen = chooseGraphicsQuality(ms);
  storeMissingGraphicsQuality(store, chosen);
  const GraphicsQuality q = readGraphicsQuality(store);
  applyGraphicsQuality(q, renderer);
  char line[200];
  std::snprintf(line, sizeof line,
                "graphics: a full frame costs %.1f ms; shadows %s, particles %.2f, scenery %.0f m, 3D scale down to %.2f, "
                "%s detail",
                ms, q.shadows ? "on" : "off", static_cast<double>(q.particles), static_cast<double>(q.sceneryDistance),
                static_cast<double>(q.scaleLimit), q.lowDetail ? "low" : "normal");
  eng::debugLog(line);
}

}  // namespace

int runWindowed(eng::Engine& engine, const Services& services, const WindowOptions& options) {
  if (!services.store || !services.ads || !services.analytics) {
    std::fprintf(stderr, "offroad: the windowed game needs the store, adverts and analytics set up first\n");
    return 1;
  }
  // Before the window and GL are up: the driver's large buffers follow the same rule.
  keepLargeBlocksOffTheHeap();
  std::string error;
  // The stored graphics settings (or the defaults a first start probes from) before the context:
  // the renderer builds its programs once, for them.
#ifdef __EMSCRIPTEN__
  // A browser's first start draws its first frames with the cheapest programs: the GPU process
  // compiles each program's pipelines when first drawn (a software one takes a few hundred
  // milliseconds for the dearest), and most browsers the game meets are phones the probe would
  // send there anyway. A faster device gets its richer programs from the probe, on screen.
  const GraphicsQuality firstStart = chooseGraphicsQuality(std::numeric_limits<double>::max());
#else
  const GraphicsQuality firstStart{};
#endif
  const GraphicsQuality startQuality = readGraphicsQuality(*services.store, firstStart);
  std::unique_ptr<WindowBackend> window = WindowBackend::open(options, error, &startQuality);
  if (!window) {
    std::fprintf(stderr, "offroad: cannot start the window: %s\n", error.c_str());
    return 1;
  }
  // A software rasteriser's workers, made with the context, each on a core of its own.
  if (const int spread = spreadRasteriserThreads())
    eng::debugLog("window: " + std::to_string(spread) + " rasteriser threads, one core each");
  markPhase("window");
  if (options.startStep) options.startStep("window");
  SdlDevice device(options.defaultFrameRate);
  device.setAlsoVibrate([&window] { window->rumble(kRumbleStrength, kRumbleMilliseconds); });
  device.setNetworkOverride(options.networkOverride);
  const auto& currentClips = options.currentClips;
  MixerAudioOutput audio([&currentClips](const std::string& name) {
    return findClipRecipe(currentClips ? currentClips() : nullptr, name);
  });

  EngineHooks hooks{engine, {}, 0};
  Input ownInput;
  Input* input = services.input;
  if (!input) {
    input = &ownInput;
    hooks.systems.push_back(engine.addSystem(eng::Phase::Input, [&] { ownInput.beginFrame(engine); }));
  }
  UiFocus::shared().clear();
  hooks.systems.push_back(UiFocus::shared().install(engine, *input, [&window](int& w, int& h) {
    w = window->renderer().screenWidth();
    h = window->renderer().screenHeight();
  }));
  Services mine = services;
  mine.renderer = &window->renderer();
  mine.audio = &audio;
  mine.device = &device;
  mine.input = input;
  ScopedServices installed(mine);

  // The graphics settings: stored ones now; a first start times frames the player sees, drawn
  // with the default settings, and applies what they ask from then on.
  applyGraphicsQuality(startQuality, window->renderer());
  bool drawsDefaults = startQuality == GraphicsQuality{};
#ifdef __EMSCRIPTEN__
  // The page shows its loading box until the first frame is presented, and the browser draws
  // a frame after the tick that made it: the probe's frames come once the menu is on screen.
  constexpr int kProbeAfterFrames = 2;
#else
  constexpr int kProbeAfterFrames = 1;
#endif
  constexpr int kProbeFrames = 3;
  constexpr double kLongestProbeMs = 200;
  std::optional<QualityProbe> probe;
  if (options.probeQuality && !graphicsQualityStored(*services.store))
    probe.emplace(kProbeAfterFrames, kProbeFrames, kLongestProbeMs);
  WindowedFrame frame(engine, *window, *input, options);
  int framesToTrim = 0;
  hooks.systems.push_back(engine.addSystem(eng::Phase::Render, [&] {
    // Effects move only in drawn frames, by game time (still while paused).
    stepWorldEffects(frame.frameSeconds() * engine.timeScale());
    bool timed = probe && probe->timesNextFrame();
    if (timed && !drawsDefaults) {
      // The tiers are told apart by a frame of the default settings; a start drawn with others
      // (a browser's first, a player's own choice) switches to them a frame before it times,
      // as that frame compiles what they draw.
      applyGraphicsQuality(GraphicsQuality{}, window->renderer());
      drawsDefaults = true;
      probe->waitAgain(1);
      timed = false;
    }
    const double sceneMs = window->drawFrame(engine, overlayOf(options.adNetwork), frame.frameSeconds(), timed);
    if (probe && probe->frameDrawn(timed, sceneMs, sceneMs >= 0)) {
      settleGraphicsQuality(probe->result(), window->renderer(), *services.store);
      probe.reset();
      markPhase("probe");
      if (options.startStep) options.startStep("probe");
    }
    // A scene's first frames upload what it draws; what its load freed then goes back.
    if (framesToTrim > 0 && --framesToTrim == 0) returnFreedHeapToSystem();
    audio.preloadNext();  // the scene's sounds, one a frame
  }));
  hooks.subscription = engine.subscribeSceneLoaded([&](const std::string&, eng::LoadMode) {
    audio.queuePreload(clipRecipes(currentClips ? currentClips() : nullptr));
    framesToTrim = kFramesBeforeTrim;
    if (probe) probe->sceneLoaded();
  });
  if (TestAdNetwork* ads = options.adNetwork) window->setAdCloseHandler([ads] { ads->closeVideo(); });
  eng::debugLog("window: " + window->describe());

  if (!options.startScene.empty() && !engine.loadSceneNow(options.startScene, &error)) {
    std::fprintf(stderr, "offroad: %s\n", error.c_str());
    return 2;
  }
  markPhase("scene");
  if (options.startStep) options.startStep("scene");

  if (options.scripted) {
    ScriptedFrames frames;
    frames.step = [&] { return frame.tick(options.fixedStep, true); };
    frames.screenshot = [&](const std::string& path, std::string& why) { return window->saveScreenshot(path, why); };
    const int scriptStatus = options.scripted(frames);
    return frame.status() ? frame.status() : scriptStatus;
  }
  FramePacer pacer(device.frameRateCap(), window->vsyncRequested());
  window->driveFrames([&] { return frame.realTimeTick(); }, pacer, [&] { return device.frameRateCap(); });
  return frame.status();
}

}  // namespace platform
