// The windowed loop installs its services, loads the start scene, runs frames until the game
// quits or the frame budget is spent, and reports failures through its exit status.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_image.h>
#pragma GCC diagnostic pop

#include "content/clip_table.h"
#include "engine/log.h"
#include "platform/ads/test_ad_network.h"
#include "platform/analytics/analytics_service.h"
#include "platform/audio/audio_source.h"
#include "platform/device/device_service.h"
#include "platform/input/input.h"
#include "platform/render/graphics_quality.h"
#include "platform/render/renderer.h"
#include "platform/services.h"
#include "platform/store/memory_store.h"
#include "platform/ui/ui_elements.h"
#include "platform/ui/ui_rect.h"
#include "platform/window/run_windowed.h"
#include "support/window_test_support.h"

namespace {

struct CountingAnalytics : platform::AnalyticsService {
  void logEvent(const std::string&) override {}
};

// Quits through the device service after a number of frames, and notes which services it saw.
struct QuitAfter : eng::Component {
  int frames = 0;
  int quitAt = 3;
  static inline int screenWidthSeen = 0;
  void update() override {
    screenWidthSeen = platform::renderer().screenWidth();
    if (++frames == quitAt) platform::device().quit();
  }
};

class RunWindowed : public ::testing::Test {
 protected:
  void SetUp() override {
    window_test::preferOffscreenVideo();
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    services.store = &store;
    services.ads = &ads;
    services.analytics = &analytics;
    clips.add(content::ClipSpec{"music", 220, 2.0f, true, 0.5f, content::Wave::Sine});
    options.hidden = true;
    options.width = 320;
    options.height = 180;
    options.defaultFrameRate = 0;  // as fast as it goes
    options.maxFrames = 5;
    options.currentClips = [this] { return &clips; };
    options.adNetwork = &ads;
    engine.setSceneBuilder([this](eng::Engine& e, const std::string& name, std::string& error) {
      if (name != "Demo") {
        error = "Broken.json: objects[0]: unknown component type \"Nope\"";
        return false;
      }
      buildDemo(e);
      return true;
    });
  }

  void buildDemo(eng::Engine& e) {
    window_test::addCamera(e, {0, 1, -6});
    auto* ground = window_test::addShape(e, "Ground", "plane", {0, 0, 0}, {0.3f, 0.6f, 0.3f, 1});
    ground->size = {20, 1, 20};
    window_test::addShape(e, "Jeep", "box", {0, 0.5f, 0}, {0.9f, 0.2f, 0.1f, 1});
    window_test::addShape(e, "Rock", "sphere", {2, 0.5f, 1}, {0.5f, 0.5f, 0.5f, 1});
    eng::GameObject* music = e.createObject("Music");
    auto* source = music->addComponent<platform::AudioSource>();
    source->clip.name = "music";
    source->playOnAwake = true;
    eng::GameObject* canvas = e.createObject("Canvas");
    eng::GameObject* title = e.createObject("Title", canvas);
    title->setLocalPosition({0, 300, 0});
    title->addComponent<platform::Text>()->text = "LEVEL 1";
    title->getComponent<platform::Text>()->fontSize = 48;
    eng::GameObject* btn = e.createObject("StartBtn", canvas);
    btn->setLocalPosition({0, -250, 0});
    btn->addComponent<platform::Button>();
    eng::GameObject* label = e.createObject("Label", btn);
    label->addComponent<platform::Text>()->text = "START ENGINE";
    eng::GameObject* slider = e.createObject("Volume", canvas);
    auto* rect = slider->addComponent<platform::UiRect>();
    rect->anchor = "top-left", rect->x = 40, rect->y = -40;
    slider->addComponent<platform::Slider>()->value = 0.6f;
    e.createObject("Quitter")->addComponent<QuitAfter>()->quitAt = quitAt;
  }

  int quitAt = 1000;
  platform::MemoryStore store;
  platform::TestAdNetwork ads;
  CountingAnalytics analytics;
  platform::Services services;
  content::ClipTable clips;
  platform::WindowOptions options;
  eng::Engine engine;
};

TEST_F(RunWindowed, RunsTheStartSceneAndWritesAScreenshot) {
  ads.ShowBannerTopRight();
  options.startScene = "Demo";
  options.screenshotPath = (std::filesystem::temp_directory_path() / "offroad_run_windowed.png").string();
  std::filesystem::remove(options.screenshotPath);
  const int status = platform::runWindowed(engine, services, options);
  if (status == 1) GL_UNAVAILABLE() << "runWindowed returned 1";
  ASSERT_EQ(status, 0);
  EXPECT_EQ(engine.frame(), 5u);
  EXPECT_EQ(QuitAfter::screenWidthSeen, 320) << "the game saw the window's renderer";
  int w = 0, h = 0, n = 0;
  unsigned char* png = stbi_load(options.screenshotPath.c_str(), &w, &h, &n, 3);
  ASSERT_NE(png, nullptr) << "screenshot written";
  EXPECT_EQ(w, 320);
  EXPECT_EQ(h, 180);
  // Somewhere in the middle third the jeep's red shows.
  bool red = false;
  for (int y = h / 3; y < 2 * h / 3 && !red; ++y)
    for (int x = w / 3; x < 2 * w / 3 && !red; ++x) {
      const unsigned char* p = png + (static_cast<size_t>(y) * w + x) * 3;
      red = p[0] > 90 && p[0] > 2 * p[1] && p[0] > 2 * p[2];
    }
  EXPECT_TRUE(red);
  // The banner sits in the top-right corner.
  const unsigned char* corner = png + (static_cast<size_t>(5) * w + (w - 5)) * 3;
  EXPECT_GT(corner[0], 200);
  EXPECT_GT(corner[1], 180);
  stbi_image_free(png);
  if (!HasFailure()) std::filesystem::remove(options.screenshotPath);
  EXPECT_EQ(platform::services().renderer, nullptr) << "the window's services are gone after the run";
}

TEST_F(RunWindowed, EndsWhenTheGameQuits) {
  quitAt = 3;
  options.startScene = "Demo";
  options.maxFrames = 100;
  const int status = platform::runWindowed(engine, services, options);
  if (status == 1) GL_UNAVAILABLE() << "runWindowed returned 1";
  EXPECT_EQ(status, 0);
  EXPECT_EQ(engine.frame(), 3u);
}

TEST_F(RunWindowed, ExitStatusNamesWhatWentWrong) {
  eng::setWarningsQuiet(true);
  struct Case {
    const char* name;
    std::function<void()> arrange;
    int status;
  };
  const Case cases[] = {
      {"start scene cannot be built", [this] { options.startScene = "Broken"; }, 2},
      {"no store", [this] { services.store = nullptr; }, 1},
      {"window of no size", [this] { options.width = 0; }, 1},
      {"window too large", [this] { options.height = platform::kMaxWindowSide + 1; }, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    c.arrange();
    testing::internal::CaptureStderr();
    const int status = platform::runWindowed(engine, services, options);
    const std::string err = testing::internal::GetCapturedStderr();
    if (c.status == 2 && status == 1) GL_UNAVAILABLE() << err;
    EXPECT_EQ(status, c.status);
    EXPECT_NE(err.find("offroad: "), std::string::npos) << err;
    if (c.status == 2) {
      EXPECT_NE(err.find("Broken.json"), std::string::npos) << err;
    }
  }
  eng::setWarningsQuiet(false);
}

// A virtual controller that records the rumbles it is asked for.
struct RumbleRecorder {
  int calls = 0;
  Uint16 strongestLow = 0;  // SDL ends each rumble with a call of strength 0
  static int rumble(void* self, Uint16 low, Uint16) {
    auto* r = static_cast<RumbleRecorder*>(self);
    ++r->calls, r->strongestLow = std::max(r->strongestLow, low);
    return 0;
  }
};

TEST_F(RunWindowed, ARumbleTheGameAsksForReachesThePluggedController) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
  RumbleRecorder recorder;
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  desc.userdata = &recorder;
  desc.Rumble = &RumbleRecorder::rumble;
  const int index = SDL_JoystickAttachVirtualEx(&desc);
  ASSERT_GE(index, 0) << SDL_GetError();
  options.startScene = "Demo";
  options.maxFrames = 8;
  // The game asks from the fourth frame on, once the window has seen the controller plugged in.
  options.afterStep = [](uint64_t frames) {
    if (frames >= 4) platform::input().requestRumble(0.5f, 100);
  };
  const int status = platform::runWindowed(engine, services, options);
  SDL_JoystickDetachVirtual(index);
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  if (status == 1) GL_UNAVAILABLE() << "runWindowed returned 1";
  ASSERT_EQ(status, 0);
  EXPECT_GE(recorder.calls, 1) << "the request reached the controller";
  EXPECT_NEAR(recorder.strongestLow, 32767, 2) << "at the strength asked for";
}

}  // namespace

namespace {

// The first windowed start measures the first frames and stores the graphics settings the
// player has not chosen; a later start, or a run told not to, measures nothing.
TEST_F(RunWindowed, AFirstStartStoresTheProbedGraphicsSettingsAroundThePlayersChoice) {
  options.startScene = "Demo";
  store.SetInt(platform::kGraphicsShadows, 0);  // the player's own choice
  // The probe times frames of the default settings, as its tiers assume: a start drawn with
  // others switches to them one untimed frame before, and back to the player's after.
  std::vector<bool> shadowsDrawn;
  options.maxFrames = 6;
  options.afterPresent = [&](const platform::WindowOptions::FrameFigures&) {
    shadowsDrawn.push_back(platform::renderer().shadowsEnabled());
  };
  int status = platform::runWindowed(engine, services, options);
  if (status == 1) GL_UNAVAILABLE() << "runWindowed returned 1";
  ASSERT_EQ(status, 0);
  options.afterPresent = nullptr;
  ASSERT_EQ(shadowsDrawn.size(), 6u);
  EXPECT_FALSE(shadowsDrawn[0]) << "the first frame draws with the player's choice";
  EXPECT_TRUE(shadowsDrawn[1]) << "the frame before the timed ones draws with the defaults";
  EXPECT_FALSE(shadowsDrawn.back()) << "the player's choice again once the probe has chosen";
  EXPECT_TRUE(platform::graphicsQualityStored(store));
  EXPECT_EQ(store.lookup(platform::kGraphicsShadows), StoredValue(int32_t{0}));
  const platform::GraphicsQuality probed = platform::readGraphicsQuality(store);
  EXPECT_GE(probed.scaleLimit, 0.5f);

  store.SetFloat(platform::kGraphicsScaleLimit, 0.9f);
  eng::Engine again;
  again.setSceneBuilder([this](eng::Engine& e, const std::string&, std::string&) { return buildDemo(e), true; });
  ASSERT_EQ(platform::runWindowed(again, services, options), 0);
  EXPECT_EQ(store.lookup(platform::kGraphicsScaleLimit), StoredValue(0.9f)) << "stored settings are not measured again";

  platform::MemoryStore fresh;
  services.store = &fresh;
  options.probeQuality = false;
  eng::Engine unprobed;
  unprobed.setSceneBuilder([this](eng::Engine& e, const std::string&, std::string&) { return buildDemo(e), true; });
  ASSERT_EQ(platform::runWindowed(unprobed, services, options), 0);
  EXPECT_TRUE(fresh.keys().empty()) << "nothing measured, nothing stored";
}

// The first frame uploads and compiles what it draws: its 3D view is drawn at the lowest scale
// the settings allow, the frames after it at the controller's (full scale until frame times
// say otherwise); a pinned scale holds from the first frame.
TEST_F(RunWindowed, TheFirstFrameDrawsItsViewAtTheLowestScaleAndTheNextOnesAtTheControllers) {
  options.startScene = "Demo";
  options.probeQuality = false;
  options.maxFrames = 3;
  store.SetFloat(platform::kGraphicsScaleLimit, 0.6f);
  std::vector<float> scales;
  options.afterPresent = [&](const platform::WindowOptions::FrameFigures& f) { scales.push_back(f.sceneScale); };
  const int status = platform::runWindowed(engine, services, options);
  if (status == 1) GL_UNAVAILABLE() << "runWindowed returned 1";
  ASSERT_EQ(status, 0);
  ASSERT_EQ(scales.size(), 3u);
  EXPECT_FLOAT_EQ(scales[0], 0.6f);
  EXPECT_FLOAT_EQ(scales[1], 1.0f);
  EXPECT_FLOAT_EQ(scales[2], 1.0f);

  scales.clear();
  options.sceneScale = 0.8f;
  eng::Engine pinned;
  pinned.setSceneBuilder([this](eng::Engine& e, const std::string&, std::string&) { return buildDemo(e), true; });
  ASSERT_EQ(platform::runWindowed(pinned, services, options), 0);
  EXPECT_EQ(scales, (std::vector<float>{0.8f, 0.8f, 0.8f}));
}

// The renderer's graphics settings as a frame drew with them.
struct DrawnQuality {
  bool stored;
  bool shadows;
  float sceneryDistance;
  bool lowDetail;
};

// A first start shows its first frame before any frame is timed: the probe times frames the
// player sees after it, then stores its choice and draws with it; a run that ends at its first
// frame has chosen nothing, so the next start probes. A later start draws its first frame
// with what is stored.
TEST_F(RunWindowed, AFirstStartPresentsItsFirstFrameBeforeTheProbeAndDrawsWithItsChoiceAfter) {
  options.startScene = "Demo";
  std::vector<DrawnQuality> drawn;
  options.afterPresent = [&](const platform::WindowOptions::FrameFigures&) {
    const platform::Renderer& r = platform::renderer();
    drawn.push_back(
        {platform::graphicsQualityStored(*services.store), r.shadowsEnabled(), r.sceneryDistance(), r.lowDetail()});
  };
  options.maxFrames = 1;
  int status = platform::runWindowed(engine, services, options);
  if (status == 1) GL_UNAVAILABLE() << "runWindowed returned 1";
  ASSERT_EQ(status, 0);
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_FALSE(drawn[0].stored) << "the first frame is presented before the probe times anything";
  EXPECT_FALSE(platform::graphicsQualityStored(store)) << "a run of one frame chose nothing";
  EXPECT_EQ(drawn[0].lowDetail, platform::GraphicsQuality{}.lowDetail) << "the first frames draw with the defaults";

  drawn.clear();
  options.maxFrames = 6;
  eng::Engine first;
  first.setSceneBuilder([this](eng::Engine& e, const std::string&, std::string&) { return buildDemo(e), true; });
  ASSERT_EQ(platform::runWindowed(first, services, options), 0);
  ASSERT_EQ(drawn.size(), 6u);
  EXPECT_FALSE(drawn[0].stored);
  EXPECT_FALSE(drawn[1].stored) << "the probe's first timed frame is the second one";
  ASSERT_TRUE(platform::graphicsQualityStored(store)) << "chosen within the run's six frames";
  const platform::GraphicsQuality chosen = platform::readGraphicsQuality(store);
  const DrawnQuality& last = drawn.back();
  EXPECT_TRUE(last.stored);
  EXPECT_EQ(last.shadows, chosen.shadows);
  EXPECT_EQ(last.sceneryDistance, chosen.sceneryDistance);
  EXPECT_EQ(last.lowDetail, chosen.lowDetail) << "the frames after the probe draw with its choice";

  // A scene loaded while the probe times starts it over: the new scene's first frame uploads
  // what it draws, so it is not timed, nor is anything before it counted.
  platform::MemoryStore reloaded;
  services.store = &reloaded;
  drawn.clear();
  options.maxFrames = 8;
  eng::Engine loading;
  loading.setSceneBuilder([this](eng::Engine& e, const std::string&, std::string&) { return buildDemo(e), true; });
  options.afterStep = [&loading](uint64_t frames) {
    if (frames == 1) loading.loadScene("Demo");  // loaded at the end of frame 2, the first timed one
  };
  ASSERT_EQ(platform::runWindowed(loading, services, options), 0);
  options.afterStep = nullptr;
  services.store = &store;
  ASSERT_EQ(drawn.size(), 8u);
  EXPECT_FALSE(drawn[3].stored) << "frame 4 would have been the third timed frame without the load";
  EXPECT_TRUE(platform::graphicsQualityStored(reloaded)) << "chosen after the load all the same";

  // A later start: its first frame already draws with the stored choice, which stays as it is.
  store.SetInt(platform::kGraphicsDetail, chosen.lowDetail ? 1 : 0);  // the player's other choice
  const auto storedBefore = store.keys();
  drawn.clear();
  options.maxFrames = 2;
  eng::Engine later;
  later.setSceneBuilder([this](eng::Engine& e, const std::string&, std::string&) { return buildDemo(e), true; });
  ASSERT_EQ(platform::runWindowed(later, services, options), 0);
  ASSERT_FALSE(drawn.empty());
  EXPECT_EQ(drawn[0].lowDetail, !chosen.lowDetail);
  EXPECT_EQ(store.lookup(platform::kGraphicsDetail), StoredValue(int32_t{chosen.lowDetail ? 1 : 0}));
  EXPECT_EQ(store.keys(), storedBefore);
}

}  // namespace
