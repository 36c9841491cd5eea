// runtime_settings.cpp - the runtime settings object.
#include "game/runtime_settings.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/object.h"
#include "engine/registry.h"
#include "platform/device/device_service.h"
#include "platform/services.h"

namespace frame {

eng::Slot<Tweaker> Tweaker::instance;

void Tweaker::awake() {
  if (Tweaker* live = instance.get(); live && live != this) {
    // A scene loaded again brings its own copy; the first one stays in charge.
    object().engine().destroy(&object());
    return;
  }
  // A scene value outside the range would ask the device for nonsense; use the nearest end.
  const int clamped = std::clamp(targetFrameRate, kMinFrameRate, kMaxFrameRate);
  if (clamped != targetFrameRate) {
    eng::warn(object().path() + ": Tweaker.targetFrameRate " + std::to_string(targetFrameRate) + " is outside " +
              std::to_string(kMinFrameRate) + ".." + std::to_string(kMaxFrameRate) + "; using " +
              std::to_string(clamped));
    targetFrameRate = clamped;
  }
  instance.set(this);
  eng::Engine& engine = object().engine();
  engine.markSurvivesLoad(&object());
  subscription_ = engine.subscribeSceneLoaded(
      [this](const std::string& scene, eng::LoadMode mode) { OnSceneLoaded(scene, mode); });
}

void Tweaker::onDestroy() {
  // Only the live instance ever subscribed; a copy's teardown must leave that one alone.
  if (subscription_ != 0) {
    object().engine().unsubscribeSceneLoaded(subscription_);
    subscription_ = 0;
  }
}

void Tweaker::DisableLogging() { eng::setLogEnabled(false); }

void Tweaker::DisableVSync() {
  platform::DeviceService& device = platform::device();
  if (device.isMobilePlatform()) device.setVSyncCount(0);
}

void Tweaker::DisableScreenTimeout() { platform::device().setScreenNeverSleeps(true); }

void Tweaker::OnSceneLoaded(const std::string& scene, eng::LoadMode mode) {
  if (disableLogging) DisableLogging();
  if (disableVSync) DisableVSync();
  if (disableScreenTimeout) DisableScreenTimeout();
  platform::device().setTargetFrameRate(targetFrameRate);
  eng::debugLog("OnSceneLoaded: " + scene);
  eng::debugLog(eng::loadModeName(mode));
}

OFFROAD_COMPONENT(Tweaker) {
  t.field("disableLogging", &Tweaker::disableLogging);
  t.field("disableVSync", &Tweaker::disableVSync);
  t.field("targetFrameRate", &Tweaker::targetFrameRate);
  t.field("disableScreenTimeout", &Tweaker::disableScreenTimeout);
  t.op("DisableLogging", &Tweaker::DisableLogging);
  t.op("DisableVSync", &Tweaker::DisableVSync);
  t.op("DisableScreenTimeout", &Tweaker::DisableScreenTimeout);
}

}  // namespace frame
