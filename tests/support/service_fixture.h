// service_fixture.h - a small engine with the services the front-end components call: an
// in-memory store, a recording advert service, recorded analytics, the headless device, input,
// and a trace recorder. Shared by the menu, overview and props tests.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/trace.h"
#include "platform/ads/ad_service.h"
#include "platform/analytics/analytics_service.h"
#include "platform/device/headless_device.h"
#include "platform/input/input.h"
#include "platform/services.h"
#include "platform/store/memory_store.h"
#include "platform/ui/ui_elements.h"

namespace fixture {

constexpr double kDt = 1.0 / 60;

// Every advert call in order; a rewarded video "plays" until the test completes it.
class RecordingAds : public platform::AdService {
 public:
  std::vector<std::string> calls;
  bool rewardedReady = true;

  bool IsRewardedVideoReady() override { return record("IsRewardedVideoReady"), rewardedReady; }
  void ShowRewardedVideo(platform::RewardCallback onEarned) override {
    record("ShowRewardedVideo");
    pending_ = std::move(onEarned);
  }
  void ShowInterstitial() override { record("ShowInterstitial"); }
  void LoadAllInterstitials() override { record("LoadAllInterstitials"); }
  void ShowAppOpenAd() override { record("ShowAppOpenAd"); }
  void HideAllBanners() override { record("HideAllBanners"); }
  void ShowBannerTopLeft() override { record("ShowBannerTopLeft"); }
  void ShowBannerTopRight() override { record("ShowBannerTopRight"); }
  void ShowRectangleBannerBottomLeft() override { record("ShowRectangleBannerBottomLeft"); }
  void HideBannerBottomLeft() override { record("HideBannerBottomLeft"); }

  int count(const std::string& op) const { return static_cast<int>(std::count(calls.begin(), calls.end(), op)); }
  bool videoPlaying() const { return static_cast<bool>(pending_); }
  // The shown video pays out (between frames, as the advert package does).
  void completeVideo() {
    auto cb = std::move(pending_);
    pending_ = nullptr;
    ASSERT_TRUE(cb) << "no rewarded video is playing";
    cb(platform::Reward{});
  }
  // The shown video is closed early: no payout.
  void closeVideo() { pending_ = nullptr; }

 private:
  void record(const char* op) { calls.emplace_back(op); }
  platform::RewardCallback pending_;
};

class RecordingAnalytics : public platform::AnalyticsService {
 public:
  std::vector<std::string> events;
  void logEvent(const std::string& name) override { events.push_back(name); }
};

// Trace lines of this test, parsed.
class TraceRecorder {
 public:
  TraceRecorder() {
    eng::trace().setSink([this](const std::string& line) { lines.push_back(nlohmann::json::parse(line)); });
  }
  ~TraceRecorder() { eng::trace().setSink(nullptr); }
  TraceRecorder(const TraceRecorder&) = delete;
  TraceRecorder& operator=(const TraceRecorder&) = delete;

  std::vector<nlohmann::json> lines;

  // Developer log lines, in order.
  std::vector<std::string> logLines() const { return values("log", "line"); }
  std::vector<std::string> warnings() const { return values("warning", "message"); }
  std::vector<std::string> values(const std::string& ev, const std::string& key) const {
    std::vector<std::string> out;
    for (const auto& l : lines)
      if (l.value("ev", "") == ev && l.contains(key)) out.push_back(l[key].get<std::string>());
    return out;
  }
  // "play"/"stop" events of the audio source on `path`.
  std::vector<std::string> audio(const std::string& path) const {
    std::vector<std::string> out;
    for (const auto& l : lines)
      if (l.value("ev", "") == "audio" && l.value("path", "") == path && l.value("action", "") != "volume")
        out.push_back(l["action"].get<std::string>());
    return out;
  }
  void clear() { lines.clear(); }
};

// The engine and service table for one test.
struct ServiceWorld {
  eng::Engine engine;
  platform::MemoryStore store;
  RecordingAds ads;
  RecordingAnalytics analytics;
  platform::HeadlessDevice device;
  platform::Input input;
  TraceRecorder trace;
  std::vector<std::string> loadedScenes;  // scene builds asked for, in order
  platform::ScopedServices scope{{&store, &ads, &analytics, &device, nullptr, nullptr, &input}};

  ServiceWorld() {
    eng::setWarningsQuiet(true);
    eng::setLogEnabled(true);
    device.setNetworkOverride(true);
    input.install(engine);
    // A load replaces the scene with an empty one and records its name.
    engine.setSceneBuilder([this](eng::Engine&, const std::string& name, std::string&) {
      loadedScenes.push_back(name);
      return true;
    });
  }
  ~ServiceWorld() { eng::setWarningsQuiet(false); }

  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.step(kDt);
  }
  // Whole frames covering `seconds` at the fixed step.
  void stepFor(double seconds) { frames(static_cast<int>(std::lround(seconds / kDt))); }

  eng::GameObject* make(const std::string& name, eng::GameObject* parent = nullptr, bool active = true) {
    return engine.createObject(name, parent, active);
  }
};

// A button on `obj` whose click calls `op` of `target` (with an optional int argument).
template <class T>
platform::Button* bindButton(eng::GameObject* obj, T* target, const char* typeName, const char* op,
                             eng::OpArgValue arg = {}) {
  auto* b = obj->addComponent<platform::Button>();
  eng::Action a;
  a.kind = eng::Action::Kind::Call;
  a.target = target->handle();
  a.typeName = typeName;
  a.operation = op;
  a.arg = arg;
  b->onClick.push_back(a);
  return b;
}

}  // namespace fixture
