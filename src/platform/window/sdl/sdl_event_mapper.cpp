// sdl_event_mapper.cpp - keyboard, mouse, touch and window events.
#include "platform/window/sdl/sdl_event_mapper.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/engine.h"
#include "engine/log.h"
#include "platform/ui/ad_close_button.h"
#include "platform/window/pointer_pick.h"

namespace platform {

namespace {

// Keys the game uses for where they sit (WASD, the digit row, the arrows): by scancode, so they
// stay in place on any keyboard layout.
Key keyAtPosition(SDL_Scancode position) {
  switch (position) {
    case SDL_SCANCODE_1: return Key::Digit1;
    case SDL_SCANCODE_2: return Key::Digit2;
    case SDL_SCANCODE_3: return Key::Digit3;
    case SDL_SCANCODE_UP: return Key::Up;
    case SDL_SCANCODE_DOWN: return Key::Down;
    case SDL_SCANCODE_LEFT: return Key::Left;
    case SDL_SCANCODE_RIGHT: return Key::Right;
    case SDL_SCANCODE_W: return Key::W;
    case SDL_SCANCODE_A: return Key::A;
    case SDL_SCANCODE_S: return Key::S;
    case SDL_SCANCODE_D: return Key::D;
    // Key::Count stands for "no game key" in all these lookups, and callers must test for it
    // before using the result.
    default: return Key::Count;
  }
}

// Keys the game uses for what they say (Escape, Space, Enter, R for restart, P for pause, Tab and
// Backspace for the menu focus, F12 for a screenshot).
Key keyByName(SDL_Keycode key) {
  switch (key) {
    case SDLK_ESCAPE: return Key::Escape;
    case SDLK_SPACE: return Key::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::Enter;
    case SDLK_r: return Key::R;
    case SDLK_p: return Key::P;
    case SDLK_TAB: return Key::Tab;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_F12: return Key::F12;
    default: return Key::Count;
  }
}

// A key with no scancode (a synthesised event) is taken for the position its character has on
// a US layout.
Key keyAtUsPosition(SDL_Keycode key) {
  switch (key) {
    case SDLK_1: return Key::Digit1;
    case SDLK_2: return Key::Digit2;
    case SDLK_3: return Key::Digit3;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_w: return Key::W;
    case SDLK_a: return Key::A;
    case SDLK_s: return Key::S;
    case SDLK_d: return Key::D;
    default: return Key::Count;
  }
}

}  // namespace

// The name is tried first and wins where both lookups would match; the position is the fallback.
// On a French layout the key in the W position says Z: keyByName finds nothing, and the scancode
// still gives Key::W.
Key keyFromSdl(const SDL_Keysym& keysym) {
  const Key named = keyByName(keysym.sym);
  if (named != Key::Count) return named;
  if (keysym.scancode == SDL_SCANCODE_UNKNOWN) return keyAtUsPosition(keysym.sym);
  return keyAtPosition(keysym.scancode);
}

namespace {

// SDL's left/right/middle to the game's 0/1/2; -1 for other buttons.
int gameMouseButton(Uint8 button) {
  // SDL numbers the middle button before the right one and the game does the reverse, so the value
  // cannot be had by subtracting one.
  switch (button) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
  }
}

// The game key for a controller button, or Key::Count.
Key padKey(Uint8 button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return Key::PadConfirm;
    case SDL_CONTROLLER_BUTTON_B: return Key::PadBack;
    case SDL_CONTROLLER_BUTTON_START: return Key::PadStart;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return Key::PadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return Key::PadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return Key::PadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return Key::PadRight;
    case SDL_CONTROLLER_BUTTON_MISC1: return Key::PadShare;
    default: return Key::Count;
  }
}

// A stick axis (-32768..32767) to -1..1, zero inside the dead zone and rescaled beyond it.
float stickValue(Sint16 raw) {
  // The clamp matters at one end: -32768 / 32767 is slightly below -1.
  const float v = std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
  const float magnitude = std::fabs(v);
  if (magnitude < SdlEventMapper::kStickDeadZone) return 0.0f;
  // Rescaling makes the value grow from 0 at the edge of the dead zone instead of jumping. With a
  // dead zone of 0.2, for example, a raw 0.6 becomes (0.6 - 0.2) / 0.8 = 0.5, and full deflection
  // still gives 1. copysign puts the direction back.
  return std::copysign((magnitude - SdlEventMapper::kStickDeadZone) / (1.0f - SdlEventMapper::kStickDeadZone), v);
}

// Like stickValue but one-sided: negative readings clamp to 0, and the travel beyond the dead zone
// is stretched to 0..1.
float triggerValue(Sint16 raw) {
  const float v = std::clamp(static_cast<float>(raw) / 32767.0f, 0.0f, 1.0f);
  return v < SdlEventMapper::kTriggerDeadZone ? 0.0f : (v - SdlEventMapper::kTriggerDeadZone) / (1.0f - SdlEventMapper::kTriggerDeadZone);
}

// Presses `key` when the stick crosses kStickPush outward, releases it when it comes back.
void stickPush(Input& input, float before, float now, Key key) {
  // Only a change of side counts, so a stick held outward sends many axis events but one press.
  // The test is for positive values; callers negate both arguments to watch the opposite
  // direction.
  const bool was = before >= SdlEventMapper::kStickPush, is = now >= SdlEventMapper::kStickPush;
  if (is && !was) input.pressKey(key);
  if (is != was) input.holdKey(key, is);
}

// Must list every key padKey can return: releasePad goes through this list, and a key left out
// would stay held after its controller is unplugged.
constexpr Key kPadKeys[] = {Key::PadConfirm, Key::PadBack, Key::PadStart, Key::PadUp,
                            Key::PadDown,    Key::PadLeft, Key::PadRight, Key::PadShare};

}  // namespace

// The list owns the open handles, so each is closed before the entries are dropped.
void SdlEventMapper::closeControllers() {
  for (const Controller& c : controllers_) SDL_GameControllerClose(c.handle);
  controllers_.clear();
}

void SdlEventMapper::controllerAdded(int deviceIndex) {
  if (!SDL_IsGameController(deviceIndex)) return;  // SDL_JOYDEVICEADDED reports it
  SDL_GameController* handle = SDL_GameControllerOpen(deviceIndex);
  if (!handle) {
    eng::debugLog(std::string("controller: cannot open: ") + SDL_GetError());
    return;
  }
  // The added event names a device index, while axis, button and removal events carry the instance
  // id, so that id is what gets stored for matching.
  const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(handle));
  for (const Controller& c : controllers_)
    if (c.id == id) {  // SDL reports controllers present at start-up twice
      // Opening a controller that is already open only adds a reference to it. This close gives
      // that reference back, and the stored handle stays usable.
      SDL_GameControllerClose(handle);
      return;
    }
  // Order is meaning here: the front entry drives and receives rumble, so a newcomer goes to the
  // back and does not take over.
  controllers_.push_back({handle, id});
  const char* name = SDL_GameControllerName(handle);
  eng::debugLog(std::string("controller: ") + (name ? name : "unnamed") +
                (controllers_.size() == 1 ? " drives" : " connected (another one drives)"));
}

void SdlEventMapper::controllerRemoved(SDL_JoystickID id, Input& input) {
  auto it = std::find_if(controllers_.begin(), controllers_.end(), [&](const Controller& c) { return c.id == id; });
  if (it == controllers_.end()) return;
  // Read before the erase, which invalidates the iterator. Once the front entry is gone, the next
  // one moves up and becomes the driver.
  const bool wasDriving = it == controllers_.begin();
  SDL_GameControllerClose(it->handle);
  controllers_.erase(it);
  if (wasDriving) releasePad(input);  // the vehicle coasts; the next controller starts from rest
}

// Clears the mapper's remembered axes along with the Input state. Were stickX_ or stickY_ left
// pushed, the next stickPush would compare against a stale position and could miss a press.
void SdlEventMapper::releasePad(Input& input) {
  stickX_ = stickY_ = gas_ = brake_ = 0.0f;
  input.setPad(0.0f, 0.0f, 0.0f);
  for (Key k : kPadKeys) input.holdKey(k, false);
}

// Events from a controller that is not driving are dropped. The left stick does two jobs: its x
// steers, and both its axes act as direction keys for the menus.
void SdlEventMapper::controllerAxis(const SDL_ControllerAxisEvent& e, Input& input) {
  if (!driving(e.which)) return;
  switch (e.axis) {
    case SDL_CONTROLLER_AXIS_LEFTX: {
      const float x = stickValue(e.value);
      // One call per direction: moving from 0 to -0.9 leaves the first call idle, while the second
      // sees 0 to 0.9 and presses PadLeft. stickX_ is updated only afterwards, as both calls need
      // the old value.
      stickPush(input, stickX_, x, Key::PadRight);
      stickPush(input, -stickX_, -x, Key::PadLeft);
      stickX_ = x;
      break;
    }
    case SDL_CONTROLLER_AXIS_LEFTY: {
      const float y = stickValue(e.value);
      // SDL's vertical axis grows downward, so positive values mean PadDown.
      stickPush(input, stickY_, y, Key::PadDown);
      stickPush(input, -stickY_, -y, Key::PadUp);
      stickY_ = y;
      break;
    }
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: gas_ = triggerValue(e.value); break;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT: brake_ = triggerValue(e.value); break;
    // Other axes, such as the right stick, leave the pad state alone.
    default: return;
  }
  // The three values are sent together whichever one changed, so the others are repeated from the
  // members. stickY_ is left out because it only feeds the menu keys.
  input.setPad(stickX_, gas_, brake_);
}

void SdlEventMapper::controllerButton(const SDL_ControllerButtonEvent& e, Input& input) {
  if (!driving(e.which)) return;
  const Key k = padKey(e.button);
  if (k == Key::Count) return;
  const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
  // A press is reported on the way down only, while the held state follows both edges.
  if (down) input.pressKey(k);
  input.holdKey(k, down);
}

void SdlEventMapper::rumble(float strength, int milliseconds) {
  if (controllers_.empty()) return;
  // Clamped before the cast because converting an out-of-range float to Uint16 is undefined. A
  // strength of 0.6 gives 39321, used for both motors.
  const auto level = static_cast<Uint16>(std::clamp(strength, 0.0f, 1.0f) * 65535.0f);
  SDL_GameControllerRumble(controllers_.front().handle, level, level, static_cast<Uint32>(std::max(0, milliseconds)));
}

// Sizes are kept at 1 or more because endBatch divides by both. The cached layout was computed for
// the old size, so it goes too.
void SdlEventMapper::setWindowSize(int width, int height) {
  width_ = std::max(1, width);
  height_ = std::max(1, height);
  layout_.reset();
}

// The engine may have changed the UI since the last batch, so a layout is reused within one batch
// at most.
void SdlEventMapper::beginBatch() { layout_.reset(); }

void SdlEventMapper::setPointerBlocked(bool blocked, Input& input) {
  // Runs only on the change to blocked, so repeated calls with true are harmless. Whatever the
  // pointer held is let go here, because its release will go to blockedPointer and never reach the
  // game. Keys and controllers are not blocked.
  if (blocked && !pointerBlocked_) {
    for (int b = 0; b < 3; ++b) input.holdMouse(b, false);
    ui_.cancelAll();
    primaryFinger_.reset();
  }
  // A press begun on the close button does not carry over to the next time the pointer is blocked.
  if (!blocked) adClosePointer_.reset();
  pointerBlocked_ = blocked;
}

// While blocked, a pointer can only work the close button: the same pointer must go down on it and
// come up on it. Releases of any other pointer are ignored.
void SdlEventMapper::blockedPointer(int64_t id, bool down, float x, float y) {
  const bool onClose = adCloseButtonRect(static_cast<float>(width_), static_cast<float>(height_)).contains(x, y);
  if (down) {
    if (onClose) adClosePointer_ = id;
    return;
  }
  if (adClosePointer_ != id) return;
  adClosePointer_.reset();
  if (onClose && adClose_) adClose_();  // slid off: no close, as with any button
}

// Computed on first use and kept until a reset, so a run of motion events shares one layout. The
// reference points into layout_ and must not be held across a reset.
const UiLayout& SdlEventMapper::layout(const eng::Engine& engine) {
  if (!layout_) layout_ = UiLayout::compute(engine, width_, height_);
  return *layout_;
}

void SdlEventMapper::pointerDown(int64_t id, float x, float y, eng::Engine& engine) {
  ui_.down(id, x, y, layout(engine));
  layout_.reset();  // a slider's bindings may have changed the UI
}

void SdlEventMapper::pointerUp(int64_t id, float x, float y, eng::Engine& engine) {
  ui_.up(id, x, y, layout(engine));
  layout_.reset();  // a press may have opened or closed panels
}

// For lost focus: the key and button releases may then go to another window, and without this the
// game would see them held on return.
void SdlEventMapper::releaseAll(Input& input) {
  for (int k = 0; k < static_cast<int>(Key::Count); ++k) input.holdKey(static_cast<Key>(k), false);
  for (int b = 0; b < 3; ++b) input.holdMouse(b, false);
  ui_.cancelAll();
  primaryFinger_.reset();
  releasePad(input);
}

// Returns false only when the player asks to close the game; events the game has no use for still
// return true.
bool SdlEventMapper::handle(const SDL_Event& e, eng::Engine& engine, Input& input) {
  switch (e.type) {
    case SDL_QUIT: return false;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED)
        setWindowSize(e.window.data1, e.window.data2);
      else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
        releaseAll(input);
      else if (e.window.event == SDL_WINDOWEVENT_LEAVE)
        pointerInside_ = false;
      else if (e.window.event == SDL_WINDOWEVENT_CLOSE)
        return false;
      return true;
    case SDL_JOYDEVICEADDED:
      // A device with a mapping also sends SDL_CONTROLLERDEVICEADDED, handled below, so only the
      // ones without a mapping matter here.
      if (!SDL_IsGameController(e.jdevice.which)) {
        const char* name = SDL_JoystickNameForIndex(e.jdevice.which);
        // A warning, not the developer log: it is why the player's device does nothing.
        eng::warn(std::string("controller: ignoring ") + (name ? name : "an unnamed joystick") +
                  ": SDL has no controller mapping for it");
      }
      return true;
    case SDL_CONTROLLERDEVICEADDED: controllerAdded(e.cdevice.which); return true;
    case SDL_CONTROLLERDEVICEREMOVED: controllerRemoved(e.cdevice.which, input); return true;
    case SDL_CONTROLLERAXISMOTION: controllerAxis(e.caxis, input); return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: controllerButton(e.cbutton, input); return true;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const Key k = keyFromSdl(e.key.keysym);
      if (k == Key::Count) return true;
      const bool down = e.type == SDL_KEYDOWN;
      // Auto-repeat sends further key-downs while a key is held; they keep it held but do not
      // count as new presses.
      if (down && !e.key.repeat) input.pressKey(k);
      input.holdKey(k, down);
      return true;
    }
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID || pointerBlocked_) return true;  // touches arrive as fingers
      pointerX_ = static_cast<float>(e.motion.x), pointerY_ = static_cast<float>(e.motion.y);
      pointerInside_ = true;
      ui_.move(kMousePointer, pointerX_, pointerY_, layout(engine));
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) return true;
      if (pointerBlocked_) {
        if (e.button.button == SDL_BUTTON_LEFT)
          blockedPointer(kMousePointer, e.type == SDL_MOUSEBUTTONDOWN, static_cast<float>(e.button.x),
                         static_cast<float>(e.button.y));
        return true;
      }
      const int b = gameMouseButton(e.button.button);
      if (b < 0) return true;
      pointerX_ = static_cast<float>(e.button.x), pointerY_ = static_cast<float>(e.button.y);
      pointerInside_ = true;
      const bool down = e.type == SDL_MOUSEBUTTONDOWN;
      if (down) input.pressMouse(b);
      input.holdMouse(b, down);
      // Only the left button reaches the UI; right and middle go to Input alone.
      if (b == 0) {
        if (down)
          pointerDown(kMousePointer, pointerX_, pointerY_, engine);
        else
          pointerUp(kMousePointer, pointerX_, pointerY_, engine);
      }
      return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // SDL gives finger positions as fractions of the window, so 0.5 in a window 1280 wide
      // becomes 640, the same units as the mouse.
      const float x = e.tfinger.x * static_cast<float>(width_);
      const float y = e.tfinger.y * static_cast<float>(height_);
      const int64_t id = static_cast<int64_t>(e.tfinger.fingerId);
      if (pointerBlocked_) {
        // Motion needs no handling while blocked, since only where the finger goes down and comes
        // up counts.
        if (e.type != SDL_FINGERMOTION) blockedPointer(id, e.type == SDL_FINGERDOWN, x, y);
        return true;
      }
      // The first finger down doubles as the left mouse button until it lifts; later fingers reach
      // only the UI. If a second finger is still down when the first lifts, it is not promoted,
      // because only a new touch can become primary.
      if (e.type == SDL_FINGERDOWN && !primaryFinger_) primaryFinger_ = e.tfinger.fingerId;
      const bool primary = primaryFinger_ && *primaryFinger_ == e.tfinger.fingerId;
      if (primary) {
        pointerX_ = x, pointerY_ = y;
        pointerInside_ = true;
      }
      if (e.type == SDL_FINGERDOWN) {
        if (primary) input.pressMouse(0), input.holdMouse(0, true);
        pointerDown(id, x, y, engine);
      } else if (e.type == SDL_FINGERMOTION) {
        ui_.move(id, x, y, layout(engine));
      } else {
        pointerUp(id, x, y, engine);
        if (primary) {
          input.holdMouse(0, false);
          primaryFinger_.reset();
        }
      }
      return true;
    }
    default: return true;
  }
}

// Runs after the batch's events, so the pick under the pointer is made once, from the final
// position, rather than for every motion.
void SdlEventMapper::endBatch(eng::Engine& engine, Input& input) {
  input.setHoverSticky(true);
  if (!pointerInside_ || pointerBlocked_) {
    input.setHovered({});
    return;
  }
  const float aspect = static_cast<float>(width_) / static_cast<float>(height_);
  // The pick takes the position as fractions of the window: x = 320 in a width of 1280 is passed
  // as 0.25.
  input.setHovered(objectUnderPointer(engine, pointerX_ / static_cast<float>(width_),
                                      pointerY_ / static_cast<float>(height_), aspect));
}

UiDrawState SdlEventMapper::drawState() const {
  UiDrawState s;
  // With the pointer outside, the position keeps UiDrawState's initial values.
  if (pointerInside_) s.pointerX = pointerX_, s.pointerY = pointerY_;
  s.heldButton = ui_.heldButton(kMousePointer);
  // The mouse's held button comes first, then the primary finger's; buttons held by other fingers
  // are not reported.
  if (!s.heldButton && primaryFinger_) s.heldButton = ui_.heldButton(static_cast<int64_t>(*primaryFinger_));
  return s;
}

}  // namespace platform
