// Synthetic SDL events reach the game as key and button states, UI presses, slider moves and
// the pointer-over report.
#include <SDL.h>
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/registry.h"
#include "platform/audio/audio_source.h"
#include "platform/input/input.h"
#include "platform/ui/ui_elements.h"
#include "platform/ui/ui_focus.h"
#include "platform/ui/ui_rect.h"
#include "platform/vehicle/pedal_button.h"
#include "platform/vehicle/vehicle_input.h"
#include "platform/window/sdl/sdl_event_mapper.h"
#include "support/sdl_test_events.h"
#include "support/window_test_support.h"

namespace {

using window_test::keyEvent;
using window_test::mouseButton;
using window_test::mouseMotion;
using window_test::finger;
using window_test::windowEvent;

// Sends synthetic SDL events through SDL's own queue and an SdlEventMapper, then checks key and
// button state, UI presses, pedal and slider behaviour, and which object the pointer is over.
// PressCounter is the probe: a Button's action calls Count, and the engine's pointer-over report
// calls onMouseOver. deliver() maps its whole list as one batch and then steps one frame. Events
// in one call therefore share a frame, and separate calls are separate frames, which is how the
// tests tell a new press from a held one. Pixel positions assume the 1280 x 720 size given to the
// mapper in SetUp.
struct PressCounter : eng::Component {
  int presses = 0;
  int pointerOvers = 0;
  void Count() { ++presses; }
  void onMouseOver() override { ++pointerOvers; }
};

}  // namespace

// addButton() writes the same two names, PressCounter and Count, into its action as strings.
// Renaming one side alone would compile and leave clicks uncounted.
OFFROAD_COMPONENT(PressCounter) { t.op("Count", &PressCounter::Count); }

namespace {

using platform::Key;

class EventMapping : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    // Events still queued from start-up or an earlier test would otherwise be polled by the first
    // deliver().
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    input.install(engine);
    // There is no real window here. Finger events carry fractions of the window, so the mapper
    // needs its size to turn 0.5 across into x 640.
    mapper.setWindowSize(1280, 720);
    canvas = engine.createObject("Canvas");
  }
  void TearDown() override { SDL_QuitSubSystem(SDL_INIT_EVENTS); }

  // Pushes the events through SDL's queue, maps them, then runs one frame.
  bool deliver(std::initializer_list<SDL_Event> events) {
    // Elements of an initializer list are const and SDL_PushEvent takes a plain pointer, hence the
    // copy. It returns 1 when the event was queued, 0 when it was filtered out.
    for (SDL_Event e : events) EXPECT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    // Ends up false if handle() returned false for any event. handle() stands left of the &&
    // below, so later events are still mapped after one has asked to close. An empty list gives
    // true and simply lets a frame pass.
    bool open = true;
    mapper.beginBatch();
    SDL_Event e;
    while (SDL_PollEvent(&e)) open = mapper.handle(e, engine, input) && open;
    // The batch is closed before the step, so the frame sees the effect of all its events
    // together.
    mapper.endBatch(engine, input);
    engine.step(1.0 / 60);
    return open;
  }

  // A button with a counter, placed by centre and size in reference pixels.
  PressCounter* addButton(const std::string& name, float x, float y, eng::GameObject* parent = nullptr) {
    // No UiRect is added, so the button keeps its default size; the click tests count on that
    // being 200 x 60.
    eng::GameObject* o = engine.createObject(name, parent ? parent : canvas);
    o->setLocalPosition({x, y, 0});
    auto* counter = o->addComponent<PressCounter>();
    auto* button = o->addComponent<platform::Button>();
    // The click is wired as data, by handle and names, rather than as a C++ callback, so a press
    // here also exercises the lookup of the registered operation.
    eng::Action a;
    a.kind = eng::Action::Kind::Call;
    a.target = counter->handle();
    a.typeName = "PressCounter";
    a.operation = "Count";
    button->onClick.push_back(a);
    return counter;
  }

  eng::Engine engine;
  platform::Input input;
  platform::SdlEventMapper mapper;
  eng::GameObject* canvas = nullptr;
};

TEST_F(EventMapping, KeysWithoutScancodeMapByTheirUsPosition) {
  // Key::Count is the answer for a key the game does not use. The keypad's Enter counts as Enter,
  // but its 1 is not Digit1.
  const std::pair<SDL_Keycode, Key> table[] = {
      {SDLK_1, Key::Digit1}, {SDLK_2, Key::Digit2}, {SDLK_3, Key::Digit3}, {SDLK_ESCAPE, Key::Escape},
      {SDLK_SPACE, Key::Space}, {SDLK_RETURN, Key::Enter}, {SDLK_KP_ENTER, Key::Enter}, {SDLK_UP, Key::Up},
      {SDLK_DOWN, Key::Down}, {SDLK_LEFT, Key::Left}, {SDLK_RIGHT, Key::Right}, {SDLK_w, Key::W},
      {SDLK_a, Key::A}, {SDLK_s, Key::S}, {SDLK_d, Key::D}, {SDLK_r, Key::R}, {SDLK_p, Key::P},
      {SDLK_TAB, Key::Tab}, {SDLK_BACKSPACE, Key::Backspace}, {SDLK_F12, Key::F12},
      {SDLK_KP_1, Key::Count}, {SDLK_q, Key::Count}, {SDLK_F1, Key::Count}};
  for (auto [sdl, key] : table) {
    // Zeroing leaves the scancode at SDL_SCANCODE_UNKNOWN, so the keycode has to decide.
    SDL_Keysym keysym{};
    keysym.sym = sdl;
    EXPECT_EQ(platform::keyFromSdl(keysym), key) << SDL_GetKeyName(sdl);
  }
}

// An AZERTY keyboard: the key under QWERTY's W types 'z', under A types 'q', the digit row types
// '&', 'é', '"'. Driving keys and digits go by position; R, P and the named keys by character.
TEST_F(EventMapping, AzertyKeysMapByPosition) {
  struct Case {
    SDL_Scancode position;
    SDL_Keycode types;
    Key expected;
  };
  // SDLK_w without a scancode gives W in the test above, yet here it comes from the Z position and
  // must give nothing. A known position therefore outranks the character for the driving keys, or
  // A and Q, W and Z would swap on this keyboard.
  const Case table[] = {
      {SDL_SCANCODE_W, SDLK_z, Key::W},         {SDL_SCANCODE_A, SDLK_q, Key::A},
      {SDL_SCANCODE_S, SDLK_s, Key::S},         {SDL_SCANCODE_D, SDLK_d, Key::D},
      {SDL_SCANCODE_Z, SDLK_w, Key::Count},     {SDL_SCANCODE_Q, SDLK_a, Key::Count},
      {SDL_SCANCODE_1, SDLK_AMPERSAND, Key::Digit1}, {SDL_SCANCODE_2, 0xE9, Key::Digit2},
      {SDL_SCANCODE_3, SDLK_QUOTEDBL, Key::Digit3},  {SDL_SCANCODE_UP, SDLK_UP, Key::Up},
      {SDL_SCANCODE_R, SDLK_r, Key::R},         {SDL_SCANCODE_P, SDLK_p, Key::P},
      {SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, Key::Escape}, {SDL_SCANCODE_SEMICOLON, SDLK_m, Key::Count}};
  for (const Case& c : table) {
    SDL_Keysym keysym{};
    keysym.scancode = c.position;
    keysym.sym = c.types;
    EXPECT_EQ(platform::keyFromSdl(keysym), c.expected) << SDL_GetScancodeName(c.position);
  }
  // Through the mapper: the key under W (typing 'z') holds W, and the key under Z does nothing.
  deliver({keyEvent(SDL_KEYDOWN, SDLK_z, false, SDL_SCANCODE_W), keyEvent(SDL_KEYDOWN, SDLK_w, false, SDL_SCANCODE_Z)});
  EXPECT_TRUE(input.keyHeld(Key::W));
  // The release carries the same position as the press, so it lets go of the same key even though
  // the character typed is 'z'.
  deliver({keyEvent(SDL_KEYUP, SDLK_z, false, SDL_SCANCODE_W)});
  EXPECT_FALSE(input.keyHeld(Key::W));
}

TEST_F(EventMapping, KeyGoesDownForOneFrameAndStaysHeldUntilReleased) {
  deliver({keyEvent(SDL_KEYDOWN, SDLK_UP)});
  EXPECT_TRUE(input.keyDown(Key::Up));
  EXPECT_TRUE(input.keyHeld(Key::Up));
  deliver({keyEvent(SDL_KEYDOWN, SDLK_UP, /*repeat=*/true)});
  EXPECT_FALSE(input.keyDown(Key::Up)) << "auto-repeat is not a new press";
  EXPECT_TRUE(input.keyHeld(Key::Up));
  deliver({keyEvent(SDL_KEYUP, SDLK_UP)});
  EXPECT_FALSE(input.keyHeld(Key::Up));
  // Down and up between two frames still counts as a press in the next frame.
  deliver({keyEvent(SDL_KEYDOWN, SDLK_1), keyEvent(SDL_KEYUP, SDLK_1)});
  // Were the press judged from the final state of the batch, a tap shorter than one frame would be
  // lost.
  EXPECT_TRUE(input.keyDown(Key::Digit1));
  deliver({});
  EXPECT_FALSE(input.keyHeld(Key::Digit1));
}

TEST_F(EventMapping, KeysMoveTheFocusAndPressWhatAFingerCouldPress) {
  platform::UiFocus focus;
  // Installed before any key is delivered, so that the focus sees the first Tab.
  focus.install(engine, input);
  PressCounter* left = addButton("LeftBtn", -200, 0);
  PressCounter* right = addButton("RightBtn", 200, 0);
  PressCounter* back = addButton("BackBtn", 0, -200);
  // A handle that leads to no object reads as an empty name, so a missing focus fails the
  // comparison instead of crashing the test.
  auto focusedName = [&] {
    eng::GameObject* o = engine.get(focus.focused());
    return o ? o->name() : std::string();
  };
  // Nothing has been focused yet, so the first Tab lands on the first button instead of moving on
  // from one.
  deliver({keyEvent(SDL_KEYDOWN, SDLK_TAB), keyEvent(SDL_KEYUP, SDLK_TAB)});
  EXPECT_EQ(focusedName(), "LeftBtn");
  deliver({keyEvent(SDL_KEYDOWN, SDLK_RIGHT)});
  EXPECT_EQ(focusedName(), "RightBtn");
  deliver({keyEvent(SDL_KEYDOWN, SDLK_RIGHT, /*repeat=*/true)});  // held, not pressed again
  // The Enter press and release share one frame and must still count as one press of the focused
  // button.
  deliver({keyEvent(SDL_KEYUP, SDLK_RIGHT), keyEvent(SDL_KEYDOWN, SDLK_RETURN), keyEvent(SDL_KEYUP, SDLK_RETURN)});
  EXPECT_EQ(right->presses, 1);
  // The focus is on RightBtn, yet Backspace presses BackBtn: this key does not go through the
  // focused button.
  deliver({keyEvent(SDL_KEYDOWN, SDLK_BACKSPACE)});
  EXPECT_EQ(back->presses, 1);
  EXPECT_EQ(left->presses, 0);
}

TEST_F(EventMapping, MouseButtonsMapToZeroOneTwo) {
  // SDL numbers the middle button 2 and the right one 3, while Input knows the right one as 1.
  // Subtracting one from SDL's number would give 2 here, so the mapper has to translate.
  deliver({mouseButton(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_RIGHT)});
  EXPECT_TRUE(input.mouseButtonDown(1));
  EXPECT_FALSE(input.mouseButtonDown(0));
  // One button comes up and another goes down within a single frame; each keeps its own state.
  deliver({mouseButton(SDL_MOUSEBUTTONUP, 5, 5, SDL_BUTTON_RIGHT), mouseButton(SDL_MOUSEBUTTONDOWN, 5, 5)});
  EXPECT_TRUE(input.mouseButtonDown(0));
  EXPECT_FALSE(input.mouseButtonHeld(1));
  deliver({});
  EXPECT_FALSE(input.mouseButtonDown(0));
  EXPECT_TRUE(input.mouseButtonHeld(0));
}

// Both points are in window pixels, and `presses` is the count expected from that single down and
// up.
struct ClickCase {
  const char* name;
  SDL_Point down, up;
  int presses;
};

TEST_F(EventMapping, ButtonIsPressedByDownAndUpOnIt) {
  // The button: 200 x 60 at the canvas centre, so x 540..740 and y 330..390 in a 1280 x 720 window.
  const ClickCase cases[] = {
      {"click in the middle", {640, 360}, {640, 360}, 1},
      {"click near the corner", {541, 331}, {541, 331}, 1},
      {"slide within the button", {560, 340}, {720, 380}, 1},
      {"slide off before release", {640, 360}, {900, 360}, 0},
      {"down outside, up on it", {900, 360}, {640, 360}, 0},
      {"just outside", {539, 360}, {539, 360}, 0},
  };
  // One button serves all the cases, so none may leave a press behind for the next. Its left edge
  // is at 640 - 100 = 540, which puts 541 just inside and 539 just outside.
  PressCounter* counter = addButton("Btn", 0, 0);
  for (const ClickCase& c : cases) {
    SCOPED_TRACE(c.name);
    counter->presses = 0;
    // No motion is sent between the two, so in the slide cases the place of the release must
    // decide, not a tracked path.
    deliver({mouseButton(SDL_MOUSEBUTTONDOWN, c.down.x, c.down.y), mouseButton(SDL_MOUSEBUTTONUP, c.up.x, c.up.y)});
    EXPECT_EQ(counter->presses, c.presses);
  }
}

TEST_F(EventMapping, WhatIsOnTopDecidesWhichButtonTakesTheTap) {
  struct Case {
    const char* name;
    // Runs once the button exists. A panel it adds to the canvas comes later than the button, and
    // so lies above it.
    std::function<void(eng::GameObject* button)> arrange;
    int presses;
  };
  // A touch goes to the topmost element that takes touches, then up through its parents to one
  // that handles it. An icon inside the button therefore still presses it, while a panel beside it
  // in the canvas swallows the tap.
  const Case cases[] = {
      {"bare button", [](eng::GameObject*) {}, 1},
      {"panel above shields it",
       [this](eng::GameObject*) { engine.createObject("Panel", canvas)->addComponent<platform::Image>(); }, 0},
      {"panel that takes no touches lets it through",
       [this](eng::GameObject*) {
         engine.createObject("Panel", canvas)->addComponent<platform::Image>()->raycastTarget = false;
       },
       1},
      {"icon inside the button passes the tap up",
       [this](eng::GameObject* b) { engine.createObject("Icon", b)->addComponent<platform::Image>(); }, 1},
      {"label inside the button", [this](eng::GameObject* b) { engine.createObject("Label", b)->addComponent<platform::Text>(); },
       1},
      {"button that is not interactable",
       [](eng::GameObject* b) { b->getComponent<platform::Button>()->interactable = false; }, 0},
      {"button whose image takes no touches",
       [](eng::GameObject* b) { b->addComponent<platform::Image>()->raycastTarget = false; }, 0},
      {"hidden button", [](eng::GameObject* b) { b->setActive(false); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own canvas so arrangements do not pile up.
    canvas->setActive(false);
    // The arrangements capture `this` and read `canvas` when they run, so replacing the member
    // first makes them build on the new canvas. The old one is switched off but not destroyed.
    canvas = engine.createObject("Canvas");
    PressCounter* counter = addButton("Btn", 0, 0);
    c.arrange(&counter->object());
    deliver({mouseButton(SDL_MOUSEBUTTONDOWN, 640, 360), mouseButton(SDL_MOUSEBUTTONUP, 640, 360)});
    EXPECT_EQ(counter->presses, c.presses);
  }
}

TEST_F(EventMapping, FingerTapPressesButtonAndActsAsPrimaryMouseButton) {
  PressCounter* counter = addButton("Btn", 0, 0);
  // The position is a fraction of the window: 0.5 of 1280 x 720 is (640, 360), the middle of the
  // button.
  deliver({finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f)});
  EXPECT_TRUE(input.mouseButtonDown(0)) << "a tap is a primary button press";
  EXPECT_EQ(counter->presses, 0) << "pressed on release, not on touch";
  deliver({finger(SDL_FINGERUP, 7, 0.5f, 0.5f)});
  EXPECT_EQ(counter->presses, 1);
  EXPECT_FALSE(input.mouseButtonHeld(0));
}

TEST_F(EventMapping, SecondFingerPressesItsOwnButton) {
  PressCounter* left = addButton("Left", -400, 0);   // centre at x 240
  PressCounter* right = addButton("Right", 400, 0);  // centre at x 1040
  // The canvas centre is at x 640, so offsets of -400 and 400 give 240 and 1040; dividing by 1280
  // turns them into finger fractions.
  deliver({finger(SDL_FINGERDOWN, 1, 240.0f / 1280, 0.5f), finger(SDL_FINGERDOWN, 2, 1040.0f / 1280, 0.5f)});
  // The finger id picks the press to finish. Without it this release could end the first finger's
  // press, or drop the primary button that finger still holds.
  deliver({finger(SDL_FINGERUP, 2, 1040.0f / 1280, 0.5f)});
  EXPECT_EQ(right->presses, 1);
  EXPECT_EQ(left->presses, 0);
  EXPECT_TRUE(input.mouseButtonHeld(0)) << "the first finger still holds the primary button";
  deliver({finger(SDL_FINGERUP, 1, 240.0f / 1280, 0.5f)});
  EXPECT_EQ(left->presses, 1);
}

TEST_F(EventMapping, PedalIsHeldFromDownToUpWhileOtherFingersWork) {
  // The shared vehicle input outlives a single test, so values left by another one are cleared
  // first.
  platform::VehicleInput::shared().clear();
  eng::GameObject* gasObject = engine.createObject("Gas", canvas);
  gasObject->setLocalPosition({400, 0, 0});  // centre at x 1040
  auto* gas = gasObject->addComponent<platform::PedalButton>();
  PressCounter* pause = addButton("Pause", -400, 0);  // centre at x 240
  deliver({finger(SDL_FINGERDOWN, 1, 1040.0f / 1280, 0.5f)});
  EXPECT_TRUE(gas->held());
  EXPECT_FLOAT_EQ(platform::VehicleInput::shared().gas, 1.0f);
  // This is (128, 648) in pixels, far from the pedal. The pedal belongs to the finger that went
  // down on it, not to whatever lies under the finger now.
  deliver({finger(SDL_FINGERMOTION, 1, 0.1f, 0.9f)});
  EXPECT_TRUE(gas->held()) << "a finger sliding off the pedal keeps it down";
  deliver({finger(SDL_FINGERDOWN, 2, 240.0f / 1280, 0.5f), finger(SDL_FINGERUP, 2, 240.0f / 1280, 0.5f)});
  EXPECT_EQ(pause->presses, 1);
  EXPECT_TRUE(gas->held());
  // The release is also off the pedal and must still let go. A Button differs here: coming up
  // outside it cancels the press.
  deliver({finger(SDL_FINGERUP, 1, 0.1f, 0.9f)});
  EXPECT_FALSE(gas->held());
  EXPECT_FLOAT_EQ(platform::VehicleInput::shared().gas, 0.0f);
  // Held with the mouse, then the window loses focus: the pedal lets go.
  deliver({mouseButton(SDL_MOUSEBUTTONDOWN, 1040, 360)});
  ASSERT_TRUE(gas->held());
  // No button-up follows, so losing the focus has to release the pedal by itself, or the car would
  // go on accelerating.
  deliver({windowEvent(SDL_WINDOWEVENT_FOCUS_LOST)});
  EXPECT_FALSE(gas->held());
}

TEST_F(EventMapping, SliderFollowsTheDragEvenOutsideIt) {
  eng::GameObject* o = engine.createObject("Volume", canvas);
  auto* slider = o->addComponent<platform::Slider>();
  slider->minValue = 0, slider->maxValue = 10;  // 240 wide at the centre: x 520..760
  deliver({mouseButton(SDL_MOUSEBUTTONDOWN, 580, 360)});
  // (580 - 520) / 240 is 0.25 of the way along, and a quarter of the range 0..10 is 2.5.
  EXPECT_FLOAT_EQ(slider->value, 2.5f);
  deliver({mouseMotion(700, 500)});
  EXPECT_FLOAT_EQ(slider->value, 7.5f) << "vertical drift does not let go";
  // Unclamped, x 2000 would give (2000 - 520) / 240 * 10, about 61.7; the value stops at maxValue.
  // The move comes before the release in the batch, so it still counts as dragging.
  deliver({mouseMotion(2000, 360), mouseButton(SDL_MOUSEBUTTONUP, 2000, 360)});
  EXPECT_FLOAT_EQ(slider->value, 10.0f);
  deliver({mouseMotion(520, 360)});
  EXPECT_FLOAT_EQ(slider->value, 10.0f) << "released: moving no longer drags";
}

TEST_F(EventMapping, LosingFocusReleasesEverything) {
  deliver({keyEvent(SDL_KEYDOWN, SDLK_w), mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10)});
  ASSERT_TRUE(input.keyHeld(Key::W));
  // Neither a key-up nor a button-up is delivered. The focus event has to clear both, or W would
  // still be held when the player returns.
  deliver({windowEvent(SDL_WINDOWEVENT_FOCUS_LOST)});
  EXPECT_FALSE(input.keyHeld(Key::W));
  EXPECT_FALSE(input.mouseButtonHeld(0));
}

TEST_F(EventMapping, ABlockedPointerPressesNothingUnderTheAdvert) {
  PressCounter* counter = addButton("Btn", 0, 0);
  deliver({mouseButton(SDL_MOUSEBUTTONDOWN, 640, 360)});
  // Called between frames with the input at hand, since the button held from the press above has
  // to be let go without an event.
  mapper.setPointerBlocked(true, input);  // the advert appears mid-press
  // The last event is a press whose release arrives only after unblocking, which sets up the stale
  // release below.
  deliver({mouseButton(SDL_MOUSEBUTTONUP, 640, 360), finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f),
           finger(SDL_FINGERUP, 3, 0.5f, 0.5f), mouseButton(SDL_MOUSEBUTTONDOWN, 640, 360)});
  EXPECT_EQ(counter->presses, 0);
  EXPECT_FALSE(input.mouseButtonDown(0));
  EXPECT_FALSE(input.mouseButtonHeld(0)) << "blocking let go of the held button";
  deliver({keyEvent(SDL_KEYDOWN, SDLK_ESCAPE)});
  EXPECT_TRUE(input.keyDown(Key::Escape)) << "keys still arrive";
  mapper.setPointerBlocked(false, input);
  // The first release belongs to a press that was swallowed while blocked, so it must not complete
  // a click. The down and up after it make the single press counted.
  deliver({mouseButton(SDL_MOUSEBUTTONUP, 640, 360), mouseButton(SDL_MOUSEBUTTONDOWN, 640, 360),
           mouseButton(SDL_MOUSEBUTTONUP, 640, 360)});
  EXPECT_EQ(counter->presses, 1) << "after the advert a fresh click works; the stale release did nothing";
}

TEST_F(EventMapping, QuitAndCloseEndThePump) {
  // Escape is an ordinary key for the game and must not end the pump.
  EXPECT_TRUE(deliver({keyEvent(SDL_KEYDOWN, SDLK_ESCAPE)}));
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  EXPECT_FALSE(deliver({quit}));
  // Closing the window arrives as a window event, not as SDL_QUIT, and has to give the same
  // answer.
  EXPECT_FALSE(deliver({windowEvent(SDL_WINDOWEVENT_CLOSE)}));
}

TEST_F(EventMapping, PointerOverReachesTheObjectUnderThePointer) {
  window_test::addCamera(engine, {0, 0, -10});
  // With the camera at z -10, the boxes are 10 and 15 units away on the same line through the
  // window centre, so both lie under the pointer at (640, 360).
  auto* near = window_test::addShape(engine, "Near", "box", {0, 0, 0});
  auto* far = window_test::addShape(engine, "Far", "box", {0, 0, 5});
  auto* nearCounter = near->object().addComponent<PressCounter>();
  auto* farCounter = far->object().addComponent<PressCounter>();
  deliver({mouseMotion(640, 360)});
  EXPECT_EQ(input.hovered(), near->object().handle()) << "the nearest shape wins";
  EXPECT_EQ(nearCounter->pointerOvers, 1);
  EXPECT_EQ(farCounter->pointerOvers, 0);
  // No motion is sent, so the mapper has to remember the last position and pick again each frame.
  deliver({});
  EXPECT_EQ(nearCounter->pointerOvers, 2) << "reported every frame while the pointer rests";
  deliver({mouseMotion(10, 10)});
  // A default Handle means that the pointer is over nothing.
  EXPECT_EQ(input.hovered(), eng::Handle{});
  near->object().setActive(false);
  deliver({mouseMotion(640, 360)});
  EXPECT_EQ(input.hovered(), far->object().handle()) << "an inactive shape is not in the way";
  // The leave event carries no new position, so the remembered one has to be dropped, or the far
  // box would stay hovered.
  deliver({windowEvent(SDL_WINDOWEVENT_LEAVE)});
  EXPECT_EQ(input.hovered(), eng::Handle{}) << "a pointer outside the window is over nothing";
}

TEST_F(EventMapping, ObjectsWithoutShapesAreFoundByTheirBehaviour) {
  window_test::addCamera(engine, {0, 0, -10});
  eng::GameObject* prop = engine.createObject("Prop");
  prop->addComponent<PressCounter>();
  eng::GameObject* scenery = engine.createObject("Scenery");  // presentation only: never picked
  // At z -5 this object is nearer to the camera than the prop at the origin, so it would win the
  // pick if an AudioSource alone made an object pickable.
  scenery->setLocalPosition({0, 0, -5});
  scenery->addComponent<platform::AudioSource>();
  // Motion and click share a batch, so the pick must use the new position in the very frame in
  // which the button goes down.
  deliver({mouseMotion(640, 360), mouseButton(SDL_MOUSEBUTTONDOWN, 640, 360)});
  EXPECT_EQ(input.hovered(), prop->handle());
  EXPECT_TRUE(input.mouseButtonDown(0)) << "the prop sees the click in the same frame";
  // 260 pixels away from the centre line, which is enough to miss the sphere that stands in for
  // the prop's missing shape.
  deliver({mouseMotion(640, 100)});
  EXPECT_EQ(input.hovered(), eng::Handle{}) << "the sphere is small";
  // A shape anywhere under the pointer takes precedence over behaviour spheres.
  window_test::addShape(engine, "Wall", "box", {0, 0, 5});
  // The wall is 15 units from the camera and the prop 10, yet the wall is found. Distance does not
  // decide between the two kinds; the spheres matter when no shape is hit.
  deliver({mouseMotion(640, 360)});
  EXPECT_EQ(input.hovered(), engine.find("Wall")->handle());
}

}  // namespace
