// run_windowed.cpp - the windowed frame loop: events, one engine step, present, frame cap.
#include "platform/window/run_windowed.h"

#include <chrono>
#include <ctime>
#include <cstdio>
#include <thread>

#include "content/clip_table.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "platform/ads/test_ad_network.h"
#include "platform/audio/sdl_mixer/mixer_audio_output.h"
#include "platform/device/sdl/sdl_device.h"
#include "platform/input/input.h"
#include "platform/services.h"
#include "platform/ui/ui_focus.h"
#include "platform/window/screenshot_file.h"
#include "platform/window/sdl/sdl_window.h"

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;
constexpr double kLongestFrame = 0.25;
constexpr double kNoteSeconds = 4.0;
constexpr float kRumbleStrength = 0.6f;
constexpr int kRumbleMilliseconds = 200;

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
  return o;
}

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

}  // namespace

int runWindowed(eng::Engine& engine, const Services& services, const WindowOptions& options) {
  if (!services.store || !services.ads || !services.analytics) {
    std::fprintf(stderr, "offroad: the windowed game needs the store, adverts and analytics set up first\n");
    return 1;
  }
  std::string error;
  std::unique_ptr<WindowBackend> window = WindowBackend::open(options, error);
  if (!window) {
    std::fprintf(stderr, "offroad: cannot start the window: %s\n", error.c_str());
    return 1;
  }
  SdlDevice device(options.defaultFrameRate);
  device.setAlsoVibrate([&window] { window->rumble(kRumbleStrength, kRumbleMilliseconds); });
  device.setNetworkOverride(options.networkOverride);
  const auto& currentClips = options.currentClips;
  MixerAudioOutput audio([&currentClips](const std::string& name) -> const content::ClipSpec* {
    const content::ClipTable* table = currentClips ? currentClips() : nullptr;
    return table ? table->find(name) : nullptr;
  });

  EngineHooks hooks{engine, {}, 0};
  Input ownInput;
  Input* input = services.input;
  if (!input) {
    input = &ownInput;
    hooks.systems.push_back(engine.addSystem(eng::Phase::Input, [&] { ownInput.beginFrame(engine); }));
  }
  UiFocus::shared().clear();
  hooks.systems.push_back(UiFocus::shared().install(engine, *input));
  Services mine = services;
  mine.renderer = &window->renderer();
  mine.audio = &audio;
  mine.device = &device;
  mine.input = input;
  ScopedServices installed(mine);

  float frameSeconds = 1.0f / 60.0f;
  hooks.systems.push_back(engine.addSystem(eng::Phase::Render, [&] {
    window->drawFrame(engine, overlayOf(options.adNetwork), frameSeconds);
  }));
  hooks.subscription = engine.subscribeSceneLoaded([&](const std::string&, eng::LoadMode) {
    if (const content::ClipTable* table = currentClips ? currentClips() : nullptr) audio.preload(*table);
  });
  if (TestAdNetwork* ads = options.adNetwork) window->setAdCloseHandler([ads] { ads->closeVideo(); });
  eng::debugLog("window: " + window->describe());

  if (!options.startScene.empty() && !engine.loadSceneNow(options.startScene, &error)) {
    std::fprintf(stderr, "offroad: %s\n", error.c_str());
    return 2;
  }

  int status = 0;
  uint64_t frames = 0;
  auto last = Clock::now();
  auto noteUntil = Clock::time_point::max();  // max: no note showing
  while (true) {
    const auto frameStart = Clock::now();
    if (frames > 0) frameSeconds = static_cast<float>(std::min(kLongestFrame, std::chrono::duration<double>(frameStart - last).count()));
    last = frameStart;
    window->setPointerBlocked(options.adNetwork && options.adNetwork->rewardedPlaying(), *input);
    if (!window->pumpEvents(engine, *input)) break;
    const std::string failedBefore = engine.loadError();
    engine.step(frameSeconds);
    ++frames;
    if (engine.loadError() != failedBefore) {
      std::fprintf(stderr, "offroad: %s\n", engine.loadError().c_str());
      status = 2;
      break;
    }
    const bool lastFrame = engine.quitRequested() || (options.maxFrames && frames >= options.maxFrames);
    if (!options.screenshotPath.empty() &&
        (frames == options.screenshotFrame || (options.screenshotFrame == 0 && lastFrame))) {
      // A run asked for a picture that could not be written has not done its job.
      if (!window->saveScreenshot(options.screenshotPath, error)) {
        std::fprintf(stderr, "offroad: screenshot: %s\n", error.c_str());
        status = 1;
      }
    }
    if (input->keyDown(Key::F12) || input->keyDown(Key::PadShare)) {
      window->setNote(takeScreenshot(*window));
      noteUntil = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kNoteSeconds));
    } else if (noteUntil != Clock::time_point::max() && Clock::now() > noteUntil) {
      window->setNote("");
      noteUntil = Clock::time_point::max();
    }
    window->present();
    if (lastFrame) break;
    if (const int cap = device.frameRateCap(); cap > 0)
      std::this_thread::sleep_until(frameStart + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / cap)));
  }
  return status;
}

}  // namespace platform
