// page_bridge.cpp - the store watch, and (web only) the functions the page calls.
#include "run/page_bridge.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <variant>

#include "engine/engine.h"
#include "platform/files/file_locations.h"
#include "run/traced_store.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>

#include "platform/ui/ui_layout.h"
#include "platform/vehicle/vehicle_controller.h"
#include "script/targets.h"
#endif

namespace runner {
namespace {

eng::Engine* currentEngine = nullptr;
TracedStore* currentStore = nullptr;
struct PresentedFrame {
  float sceneScale = 0;
  int drawCalls = 0;
  long long triangles = 0;
};
PresentedFrame lastPresented;

double secondsNow() {
  using PageClock = std::chrono::steady_clock;
  return std::chrono::duration<double>(PageClock::now().time_since_epoch()).count();
}

}  // namespace

PageBridge::PageBridge(eng::Engine& engine, TracedStore& store) : engine_(engine), store_(store) {
  seenWrites_ = store_.writes();
  system_ = engine_.addSystem(eng::Phase::Render, [this] { afterFrame(secondsNow()); });
  currentEngine = &engine_;
  currentStore = &store_;
}

PageBridge::~PageBridge() {
  engine_.removeSystem(system_);
  if (currentEngine == &engine_) currentEngine = nullptr, currentStore = nullptr;
}

void PageBridge::afterFrame(double now) {
  const unsigned long long writes = store_.writes();
  if (writes != seenWrites_) {
    seenWrites_ = writes;
    lastWrite_ = now;
    idleDue_ = true;
    platform::fileLocator().keepPlayerFiles();
  } else if (idleDue_ && now - lastWrite_ >= kIdleSeconds) {
    idleDue_ = false;
    store_.idle();
    platform::fileLocator().keepPlayerFiles();
  }
}

void PageBridge::framePresented(float sceneScale, int drawCalls, long long triangles) {
  lastPresented = {sceneScale, drawCalls, triangles};
}

}  // namespace runner

#ifdef __EMSCRIPTEN__
// The page's hook (web/offroad-page.js). Texts returned live until the next call.
namespace {

std::string& answer() {
  static std::string text;
  return text;
}

eng::GameObject* objectAt(const char* path) {
  if (!runner::currentEngine || !path) return nullptr;
  runner::Target target;
  std::string why;
  if (!runner::parseTarget(path, false, target, why)) return nullptr;
  return runner::resolveObject(*runner::currentEngine, target, why);
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* offroad_scene() {
  answer() = runner::currentEngine ? runner::currentEngine->sceneName() : std::string();
  return answer().c_str();
}

// The stored value as text, or null when the key is absent.
EMSCRIPTEN_KEEPALIVE const char* offroad_pref(const char* key) {
  if (!runner::currentStore || !key) return nullptr;
  const std::optional<StoredValue> value = runner::currentStore->lookup(key);
  if (!value) return nullptr;
  if (const int32_t* i = std::get_if<int32_t>(&*value)) {
    answer() = std::to_string(*i);
  } else if (const float* f = std::get_if<float>(&*value)) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(*f));
    answer() = text;
  } else {
    answer() = std::get<std::string>(*value);
  }
  return answer().c_str();
}

// The box of the shown UI element at `path` for a window of width x height (CSS pixels) into
// out[0..3] (x, y, w, h); 0 when it is missing, inactive or not drawn.
EMSCRIPTEN_KEEPALIVE int offroad_rect(const char* path, int width, int height, float* out) {
  eng::GameObject* o = objectAt(path);
  if (!o || width < 1 || height < 1) return 0;
  const platform::UiLayout layout = platform::UiLayout::compute(*runner::currentEngine, width, height);
  const platform::UiBox* box = layout.find(o->handle());
  if (!box) return 0;
  out[0] = box->rect.x, out[1] = box->rect.y, out[2] = box->rect.width, out[3] = box->rect.height;
  return 1;
}

EMSCRIPTEN_KEEPALIVE int offroad_active(const char* path) {
  eng::GameObject* o = objectAt(path);
  return o && o->activeInHierarchy() ? 1 : 0;
}

// The player's vehicle into out[0..3]: x, y, z (metres), speed (metres a second); 0 when none.
EMSCRIPTEN_KEEPALIVE int offroad_vehicle(float* out) {
  if (!runner::currentEngine) return 0;
  platform::VehicleController* car = platform::VehicleController::active();
  if (!car) return 0;
  const glm::vec3 p = car->object().position();
  out[0] = p.x, out[1] = p.y, out[2] = p.z, out[3] = car->speedKmh() / 3.6f;
  return 1;
}

// The last presented frame's 3D scale, draw calls and triangles into out[0..2]; 0 before the first.
EMSCRIPTEN_KEEPALIVE int offroad_frame_figures(float* out) {
  if (runner::lastPresented.drawCalls == 0 && runner::lastPresented.sceneScale == 0) return 0;
  out[0] = runner::lastPresented.sceneScale;
  out[1] = static_cast<float>(runner::lastPresented.drawCalls);
  out[2] = static_cast<float>(runner::lastPresented.triangles);
  return 1;
}

EMSCRIPTEN_KEEPALIVE double offroad_frame() {
  return runner::currentEngine ? static_cast<double>(runner::currentEngine->frame()) : 0.0;
}

}  // extern "C"
#endif
