// The full-screen test advert's close button: while the advert blocks the pointer, a tap on the
// button (and only there) closes the video; the button keeps its corner at any window size.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "platform/input/input.h"
#include "platform/ui/ad_close_button.h"
#include "platform/window/sdl/sdl_event_mapper.h"
#include "support/sdl_test_events.h"

namespace {

using window_test::mouseButton;
using window_test::finger;

// Sends made-up SDL events through SDL's real queue into the mapper and counts in `closes` how
// often the close handler runs.
class AdCloseButton : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    // The queue belongs to the whole process, so events left by an earlier test would otherwise be
    // handled as part of this one.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    input.install(engine);
    // Only SDL's event subsystem is running and there is no window, so the mapper has to be told
    // the size. It must match the 1280x720 used to work out the button's position in the tests.
    mapper.setWindowSize(1280, 720);
    mapper.setAdCloseHandler([this] { ++closes; });
    engine.createObject("Canvas");
  }
  void TearDown() override { SDL_QuitSubSystem(SDL_INIT_EVENTS); }

  // One call is one frame: all events go through a single batch, then the engine steps once.
  // Events meant for different frames need separate calls.
  void deliver(const std::vector<SDL_Event>& events) {
    for (SDL_Event e : events) ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    mapper.beginBatch();
    SDL_Event e;
    while (SDL_PollEvent(&e)) mapper.handle(e, engine, input);
    mapper.endBatch(engine, input);
    engine.step(1.0 / 60);
  }

  eng::Engine engine;
  platform::Input input;
  platform::SdlEventMapper mapper;
  int closes = 0;
};

TEST(AdCloseButtonRect, SitsInTheTopRightCornerAtAnyWindowSize) {
  struct Case {
    float w, h;
  };
  for (Case c : {Case{1280, 720}, Case{640, 360}, Case{2560, 720}, Case{720, 1280}, Case{1, 1}, Case{0, -5}}) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    const platform::ScreenRect r = platform::adCloseButtonRect(c.w, c.h);
    // Sizes below 1 count as 1, so for the 0x-5 window the button must still have an area, lie
    // within 0 to 1 on both axes and have its centre right of 0.5 and above 0.5.
    const float w = std::max(1.0f, c.w), h = std::max(1.0f, c.h);
    EXPECT_GT(r.width, 0.0f);
    EXPECT_GT(r.height, 0.0f);
    EXPECT_GE(r.x, 0.0f);
    EXPECT_GE(r.y, 0.0f);
    EXPECT_LE(r.x + r.width, w);
    EXPECT_LE(r.y + r.height, h);
    EXPECT_GT(r.centerX(), w * 0.5f) << "right half";
    EXPECT_LT(r.centerY(), h * 0.5f) << "top half";
  }
}

TEST_F(AdCloseButton, OnlyATapOnTheButtonWhileTheAdvertShowsClosesIt) {
  const platform::ScreenRect r = platform::adCloseButtonRect(1280, 720);
  const int cx = static_cast<int>(r.centerX()), cy = static_cast<int>(r.centerY());
  // SDL gives touch positions as fractions of the window and mouse positions in pixels, so the
  // same point is needed in both forms.
  const float fx = r.centerX() / 1280.0f, fy = r.centerY() / 720.0f;
  struct Case {
    const char* name;
    bool blocked;
    std::vector<SDL_Event> events;
    int closes;
  };
  // A tap closes the video only if press and release both land on the button and come from the
  // same pointer: finger 1 down and finger 2 up gives 0.
  const Case cases[] = {
      {"click on the button", true, {mouseButton(SDL_MOUSEBUTTONDOWN, cx, cy), mouseButton(SDL_MOUSEBUTTONUP, cx, cy)},
       1},
      {"finger tap on the button", true, {finger(SDL_FINGERDOWN, 4, fx, fy), finger(SDL_FINGERUP, 4, fx, fy)}, 1},
      {"click in the middle of the advert", true,
       {mouseButton(SDL_MOUSEBUTTONDOWN, 640, 360), mouseButton(SDL_MOUSEBUTTONUP, 640, 360)}, 0},
      {"slid off before release", true,
       {mouseButton(SDL_MOUSEBUTTONDOWN, cx, cy), mouseButton(SDL_MOUSEBUTTONUP, 640, 360)}, 0},
      {"down elsewhere, up on the button", true,
       {mouseButton(SDL_MOUSEBUTTONDOWN, 640, 360), mouseButton(SDL_MOUSEBUTTONUP, cx, cy)}, 0},
      {"another finger lifts on the button", true,
       {finger(SDL_FINGERDOWN, 1, fx, fy), finger(SDL_FINGERUP, 2, fx, fy)}, 0},
      {"no advert showing", false,
       {mouseButton(SDL_MOUSEBUTTONDOWN, cx, cy), mouseButton(SDL_MOUSEBUTTONUP, cx, cy)}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The fixture is shared by all cases, so the count starts afresh for each.
    closes = 0;
    mapper.setPointerBlocked(c.blocked, input);
    deliver(c.events);
    EXPECT_EQ(closes, c.closes);
    if (c.blocked) {
      EXPECT_FALSE(input.mouseButtonDown(0)) << "taps on the advert never reach the game";
    }
    // Needed between cases: the one with two fingers ends with finger 1 still pressed on the
    // button, which must not carry over into the next case.
    mapper.setPointerBlocked(false, input);  // the advert goes: a half-made tap is forgotten
  }
}

// Press and release hit the same spot, so without the unblocking in between they would make a full
// tap, as in the first case of the table above.
TEST_F(AdCloseButton, AHalfMadeTapDoesNotSurviveTheAdvert) {
  const platform::ScreenRect r = platform::adCloseButtonRect(1280, 720);
  const int cx = static_cast<int>(r.centerX()), cy = static_cast<int>(r.centerY());
  mapper.setPointerBlocked(true, input);
  deliver({mouseButton(SDL_MOUSEBUTTONDOWN, cx, cy)});
  mapper.setPointerBlocked(false, input);  // the video ended by itself meanwhile
  mapper.setPointerBlocked(true, input);   // and the next one starts
  deliver({mouseButton(SDL_MOUSEBUTTONUP, cx, cy)});
  EXPECT_EQ(closes, 0) << "the next video needs its own tap";
}

}  // namespace
