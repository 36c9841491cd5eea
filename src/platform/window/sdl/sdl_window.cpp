// sdl_window.cpp - the SDL2 window, its GL context and what draws into it.
#include <SDL.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "engine/engine.h"
#include "engine/log.h"
#include "platform/render/gl/gl_frame_fence.h"
#include "platform/files/file_locations.h"
#include "platform/render/gl/gl_renderer.h"
#include "platform/render/resolution_controller.h"
#include "platform/render/png_file.h"
#include "platform/render/render_types.h"
#include "platform/ui/imgui/imgui_painter.h"
#include "platform/ui/imgui/imgui_ui_drawer.h"
#include "platform/ui/ui_focus.h"
#include "platform/ui/ui_layout.h"
#include "platform/window/sdl/sdl_event_mapper.h"
#include "platform/window/frame_pacer.h"
#include "platform/window/sdl/sdl_window.h"

namespace platform {

namespace {

// The fonts the game ships with (with their licence) come first, then the system's.
std::vector<std::string> uiFontFolders() {
  std::vector<std::string> folders;
  folders.push_back(fontsFolder());
  for (std::string& f : defaultFontFolders()) folders.push_back(std::move(f));
  return folders;
}

}  // namespace

struct WindowBackend::Impl {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  bool videoStarted = false;
  bool controllersStarted = false;
  std::string note;
  bool vsync = false;
  std::unique_ptr<GlRenderer> renderer;
  std::unique_ptr<ImGuiUiDrawer> drawer;
  SdlEventMapper mapper;
  std::unique_ptr<GlFrameFence> fence;
  ResolutionController resolution;
  float pinnedScale = 0;  // 0: the controller's
  WindowBackend::DrawTimes times;
  std::chrono::steady_clock::time_point presented;  // the last present's end

  ~Impl() {
    // The drawer, renderer and fence free GL objects, so they go while the context still exists.
    fence.reset();
    drawer.reset();
    closeSurface();
    mapper.closeControllers();
    if (controllersStarted) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  bool openSurface(const WindowOptions& options, int depthBits, std::string& error);
  // The renderer, the context and the window, in that order.
  void closeSurface() {
    renderer.reset();
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    context = nullptr;
    window = nullptr;
  }
  void drawableSize(int& w, int& h) const {
    SDL_GL_GetDrawableSize(window, &w, &h);
    w = std::max(1, w), h = std::max(1, h);
  }
  // Drawing-buffer pixels a window pixel (the browser's pixel ratio); 1 on the desktop, whose
  // lowest scale is a share of the drawable itself.
  float density() const {
#ifdef __EMSCRIPTEN__
    int w = 0, h = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(window, &w, &h);
    drawableSize(dw, dh);
    return std::max(1.0f, static_cast<float>(dw) / static_cast<float>(std::max(1, w)));
#else
    return 1.0f;
#endif
  }
};

WindowBackend::WindowBackend(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
WindowBackend::~WindowBackend() = default;

// The window and its current context, with `depthBits` of depth in the window's framebuffer.
bool WindowBackend::Impl::openSurface(const WindowOptions& options, int depthBits, std::string& error) {
  Impl& impl = *this;
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, depthBits);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
  impl.window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                 options.height, flags);
  if (!impl.window) {
    error = std::string("the window cannot be opened: ") + SDL_GetError();
    return false;
  }
  impl.context = SDL_GL_CreateContext(impl.window);
  if (!impl.context) {
    error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
    return false;
  }
  SDL_GL_MakeCurrent(impl.window, impl.context);
  impl.vsync = options.vsync && SDL_GL_SetSwapInterval(1) == 0;
  if (!impl.vsync) SDL_GL_SetSwapInterval(0);
  return true;
}

std::unique_ptr<WindowBackend> WindowBackend::open(const WindowOptions& options, std::string& error,
                                                   const GraphicsQuality* quality) {
  if (options.width < 1 || options.height < 1 || options.width > kMaxWindowSide || options.height > kMaxWindowSide) {
    error = "window size " + std::to_string(options.width) + "x" + std::to_string(options.height) +
            " is outside 1x1.." + std::to_string(kMaxWindowSide) + "x" + std::to_string(kMaxWindowSide);
    return nullptr;
  }
  auto impl = std::make_unique<Impl>();
  // Touches are handled as fingers; SDL must not also fake mouse clicks from them.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("no video: ") + SDL_GetError();
    return nullptr;
  }
  impl->videoStarted = true;
  // Without controller support the game still runs on keys, mouse and touch.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0)
    impl->controllersStarted = true;
  else
    eng::debugLog(std::string("controller: none can be used: ") + SDL_GetError());
#ifdef __EMSCRIPTEN__
  // WebGL 2 is OpenGL ES 3.0.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
  // The 3D view is drawn off screen with a depth buffer of its own, so the window first goes
  // without one (3.7 MB at 1280 x 720); a context that cannot draw off screen gets the window
  // again with depth. A browser's canvas is made once, by the page, without depth (WebGL 2
  // always draws off screen).
#ifdef __EMSCRIPTEN__
  const bool tryWithoutDepth = false;
#else
  const bool tryWithoutDepth = options.offScreenView;
#endif
  GlFeatureSwitches features;
  features.sceneTarget = options.offScreenView;
  for (const bool depth : {!tryWithoutDepth, true}) {
    if (!impl->openSurface(options, depth ? 24 : 0, error)) return nullptr;
    Impl* raw = impl.get();
    impl->renderer = GlRenderer::create([raw](int& w, int& h) { raw->drawableSize(w, h); }, error, features, quality);
    if (!impl->renderer) return nullptr;
    if (depth || !impl->renderer->needsWindowDepth()) break;
    eng::debugLog("window: the 3D view cannot be drawn off screen; the window is made again with depth");
    impl->closeSurface();
  }
  Impl* raw = impl.get();
  // The first frame uploads and compiles what it draws, so its 3D view is drawn at the lowest
  // scale; the frames after it at the controller's (frameDone).
  impl->renderer->setSceneScale(impl->renderer->minimumSceneScale());
  impl->fence = std::make_unique<GlFrameFence>();
  impl->pinnedScale = options.sceneScale;
  if (options.sceneScale > 0) impl->renderer->setSceneScale(options.sceneScale);
#ifdef __EMSCRIPTEN__
  // The browser's first frames are its dearest (its GPU process compiles what they draw first)
  // and a phone's fill is slow: the 3D view starts at its lowest scale and climbs as the frame
  // times allow. Those times are the intervals between the browser's frames (frameDone).
  if (options.sceneScale <= 0) {
    impl->resolution.setTiming(ResolutionController::Timing::Intervals);
    impl->resolution.setLimitsForScreen(impl->renderer->minimumSceneScale(), impl->density());
    impl->resolution.restartAt(0.0f);
    impl->renderer->setSceneScale(impl->resolution.scale());
  }
#endif
  impl->drawer = ImGuiUiDrawer::create(
      [raw](Texture& tex) {
        if (!raw->renderer->holdsTexture(tex)) raw->renderer->upload(tex);  // an id of another context is not ours to bind
        return tex.gpuId;
      },
      error, uiFontFolders());
  if (!impl->drawer) return nullptr;
  int w = 0, h = 0;
  SDL_GetWindowSize(impl->window, &w, &h);
  impl->mapper.setWindowSize(w, h);
  return std::unique_ptr<WindowBackend>(new WindowBackend(std::move(impl)));
}

bool WindowBackend::pumpEvents(eng::Engine& engine, Input& input) {
  bool open = true;
  impl_->mapper.beginBatch();
  SDL_Event e;
  while (SDL_PollEvent(&e)) open = impl_->mapper.handle(e, engine, input) && open;
  impl_->mapper.endBatch(engine, input);
  return open;
}

void WindowBackend::setPointerBlocked(bool blocked, Input& input) { impl_->mapper.setPointerBlocked(blocked, input); }

void WindowBackend::setAdCloseHandler(std::function<void()> onClose) {
  impl_->mapper.setAdCloseHandler(std::move(onClose));
}

void WindowBackend::rumble(float strength, int milliseconds) { impl_->mapper.rumble(strength, milliseconds); }

void WindowBackend::setNote(std::string note) { impl_->note = std::move(note); }

double WindowBackend::drawFrame(const eng::Engine& engine, const AdOverlay& ads, float deltaSeconds, bool timeScene) {
  int w = 0, h = 0, dw = 0, dh = 0;
  windowSize(w, h);
  impl_->drawableSize(dw, dh);
  using DrawClock = std::chrono::steady_clock;
  const DrawClock::time_point waitStart = DrawClock::now();
  // At most one frame in flight: the last one must be done before this one queues more.
  impl_->times.fenceWait = impl_->fence->waitForPrevious();
  const DrawClock::time_point sceneStart = DrawClock::now();
  impl_->times.gpuAfterPresent = impl_->times.fenceWait > 0.0002
                                     ? std::chrono::duration<double>(sceneStart - impl_->presented).count()
                                     : std::chrono::duration<double>(waitStart - impl_->presented).count();
  double sceneMs = 0;
  if (timeScene) {
    using Clock = std::chrono::steady_clock;
    const float keep = impl_->renderer->sceneScale();
    impl_->renderer->setSceneScale(1.0f);
    const auto start = Clock::now();
    impl_->renderer->renderScreen(engine);
    impl_->fence->finishAll();
    sceneMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    if (impl_->renderer->frameStats().drawCalls == 0) sceneMs = -1;
    impl_->renderer->setSceneScale(keep);
  } else {
    impl_->renderer->renderScreen(engine);
  }
  const DrawClock::time_point uiStart = DrawClock::now();
  impl_->times.scene = std::chrono::duration<double>(uiStart - sceneStart).count();
  UiDrawState state = impl_->mapper.drawState();
  state.ads = ads;
  state.focused = UiFocus::shared().focused();
  state.note = impl_->note;
  impl_->drawer->draw(UiLayout::compute(engine, w, h), state, w, h, dw, dh, deltaSeconds,
                      impl_->renderer->textureUploads());
  impl_->renderer->addUiStats(impl_->drawer->lastDrawCalls(), impl_->drawer->lastTriangles());
  impl_->times.ui = std::chrono::duration<double>(DrawClock::now() - uiStart).count();
  return sceneMs;
}

const FrameStats& WindowBackend::frameStats() const { return impl_->renderer->frameStats(); }

const WindowBackend::DrawTimes& WindowBackend::drawTimes() const { return impl_->times; }

void WindowBackend::present() {
  const auto start = std::chrono::steady_clock::now();
  SDL_GL_SwapWindow(impl_->window);
  impl_->fence->mark();
  impl_->presented = std::chrono::steady_clock::now();
  impl_->times.present = std::chrono::duration<double>(impl_->presented - start).count();
}

void WindowBackend::frameDone(double seconds) {
  if (impl_->pinnedScale > 0) return;
  // In the browser the scale's range is a share of the page's CSS size (sceneScaleRange).
  impl_->resolution.setLimitsForScreen(impl_->renderer->minimumSceneScale(), impl_->density());
  impl_->resolution.addFrame(seconds);
  impl_->renderer->setSceneScale(impl_->resolution.scale());
}

void WindowBackend::pinSceneScale(float scale) {
  impl_->pinnedScale = scale > 0 ? scale : 0;
  impl_->renderer->setSceneScale(scale > 0 ? scale : impl_->resolution.scale());
}

float WindowBackend::sceneScale() const { return impl_->renderer->sceneScale(); }

bool WindowBackend::saveScreenshot(const std::string& path, std::string& error) {
  int dw = 0, dh = 0;
  impl_->drawableSize(dw, dh);
  Texture shot(dw, dh);
  impl_->renderer->readScreen(shot);
  return writePng(path, shot, error);
}

#ifdef __EMSCRIPTEN__
namespace {
const std::function<bool()>* webTick = nullptr;

void webFrame() {
  if ((*webTick)()) return;
  emscripten_cancel_main_loop();
  EM_ASM({
    if (Module.offroadEnded) Module.offroadEnded();
  });
}
}  // namespace

// The browser paces the frames (requestAnimationFrame, at the display's rate). The call never
// returns: emscripten keeps this stack, with everything the tick refers to, as it is.
void WindowBackend::driveFrames(const std::function<bool()>& tick, FramePacer&, const std::function<int()>&) {
  webTick = &tick;
  emscripten_set_main_loop(webFrame, 0, 1);
}
#else
void WindowBackend::driveFrames(const std::function<bool()>& tick, FramePacer& pacer,
                                const std::function<int()>& frameRate) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point origin = Clock::now();
  auto now = [origin] { return std::chrono::duration<double>(Clock::now() - origin).count(); };
  while (true) {
    pacer.setFrameRate(frameRate());
    const double wait = pacer.nextFrameStart(now()) - now();
    if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
    if (!tick()) return;
  }
}

#endif

bool WindowBackend::vsyncRequested() const { return impl_->vsync; }

Renderer& WindowBackend::renderer() { return *impl_->renderer; }

std::string WindowBackend::describe() const {
  return std::string(SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "?") + " | " +
         impl_->renderer->describe();
}

void WindowBackend::windowSize(int& width, int& height) const {
  SDL_GetWindowSize(impl_->window, &width, &height);
  width = std::max(1, width), height = std::max(1, height);
}

}  // namespace platform
