// sdl_test_events.h - synthetic SDL events for the window, input and UI tests.
#pragma once
#include <SDL.h>

namespace window_test {

// A key event with no scancode unless one is given (a real keyboard always gives one).
inline SDL_Event keyEvent(Uint32 type, SDL_Keycode key, bool repeat = false,
                          SDL_Scancode position = SDL_SCANCODE_UNKNOWN) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = key;
  e.key.keysym.scancode = position;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

inline SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
  SDL_Event e{};
  e.type = type;
  e.button.button = button;
  e.button.x = x, e.button.y = y;
  e.button.which = 0;
  return e;
}

inline SDL_Event mouseMotion(int x, int y) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x, e.motion.y = y;
  return e;
}

inline SDL_Event finger(Uint32 type, SDL_FingerID id, float nx, float ny) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = nx, e.tfinger.y = ny;
  return e;
}

inline SDL_Event windowEvent(Uint8 what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  return e;
}

}  // namespace window_test
