// Game controllers through the event mapper: SDL virtual controllers stand in for real ones
// and synthetic events carry their stick, triggers and buttons.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/trace.h"
#include "platform/input/input.h"
#include "platform/services.h"
#include "platform/vehicle/vehicle_input.h"
#include "platform/window/sdl/sdl_event_mapper.h"

namespace {

using platform::Key;
using platform::SdlEventMapper;

// Feeds hand-built SDL controller events to an SdlEventMapper and checks what comes out as pad
// keys, steering and pedal values. plug() attaches a virtual device and announces it; axis(),
// button() and unplug() each send one event. They all go through deliver(), which maps the event
// as a batch of its own and then steps the engine, so every event gets its own frame and a press
// can be told from a hold. The virtual devices themselves are never moved: stick, trigger and
// button values exist in the events alone.
class ControllerMapping : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    input.install(engine);
    // The table is given its input before it is installed. keyboardVehicleInput() takes no
    // arguments, so it has to find this fixture's Input by such a shared route.
    table.input = &input;
    installed = std::make_unique<platform::ScopedServices>(table);
  }
  void TearDown() override {
    installed.reset();
    // Controllers are closed while SDL's subsystem is still running and before their devices are
    // detached; the handles mean nothing after SDL_QuitSubSystem.
    mapper.closeControllers();
    // With two devices the list is {1, 0}. Detaching 0 first would move the other device down to
    // index 0, and detaching 1 would then miss it.
    for (int index : attached) SDL_JoystickDetachVirtual(index);
    SDL_QuitSubSystem(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
  }

  // Plugs in a virtual device and tells the mapper, as SDL would; returns its instance id.
  SDL_JoystickID plug(SDL_JoystickType type) {
    const bool controller = type == SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    const int index = SDL_JoystickAttachVirtual(type, controller ? SDL_CONTROLLER_AXIS_MAX : 1,
                                                controller ? SDL_CONTROLLER_BUTTON_MAX : 1, 0);
    EXPECT_GE(index, 0) << SDL_GetError();
    attached.insert(attached.begin(), index);  // detach newest first: indices shift
    SDL_Event e{};
    e.type = SDL_JOYDEVICEADDED;
    // In SDL's added events `which` is a device index, while in the removed, axis and button
    // events it is an instance id. That is why plug() returns the id and not the index.
    e.jdevice.which = index;
    deliver(e);
    // A pad is announced twice, first as a joystick and then as a controller. Any other type gets
    // the joystick event alone.
    if (controller) {
      e = SDL_Event{};
      e.type = SDL_CONTROLLERDEVICEADDED;
      e.cdevice.which = index;
      deliver(e);
    }
    return SDL_JoystickGetDeviceInstanceID(index);
  }
  // Sends just the removal event; the virtual device stays attached until TearDown, so the indices
  // in `attached` remain right.
  void unplug(SDL_JoystickID id) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERDEVICEREMOVED;
    e.cdevice.which = id;
    deliver(e);
  }
  void axis(SDL_JoystickID id, SDL_GameControllerAxis which, Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = id, e.caxis.axis = static_cast<Uint8>(which), e.caxis.value = value;
    deliver(e);
  }
  void button(SDL_JoystickID id, SDL_GameControllerButton which, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.which = id, e.cbutton.button = static_cast<Uint8>(which);
    deliver(e);
  }
  // Maps one event the way the window's pump does, then runs a frame.
  void deliver(const SDL_Event& e) {
    mapper.beginBatch();
    mapper.handle(e, engine, input);
    mapper.endBatch(engine, input);
    engine.step(1.0 / 60);
  }

  eng::Engine engine;
  platform::Input input;
  platform::Services table;
  std::unique_ptr<platform::ScopedServices> installed;
  SdlEventMapper mapper;
  std::vector<int> attached;
};

TEST_F(ControllerMapping, StickSteersPastADeadZoneAndTriggersWorkThePedals) {
  const SDL_JoystickID pad = plug(SDL_JOYSTICK_TYPE_GAMECONTROLLER);
  ASSERT_TRUE(mapper.hasDrivingController());
  const float past = SdlEventMapper::kStickDeadZone;
  struct Case {
    const char* name;
    Sint16 raw;
    float steer;
  };
  // Raw 3000 is about 0.09 of full travel, so the dead zone must be wider than that. Past it, the
  // remaining travel is stretched back over 0..1: steering grows from zero at the edge instead of
  // jumping, and full deflection still gives 1.
  const Case cases[] = {
      {"centre", 0, 0.0f},
      {"resting drift inside the dead zone", 3000, 0.0f},
      {"halfway right", 16384, (16384.0f / 32767.0f - past) / (1.0f - past)},
      {"full right", 32767, 1.0f},
      {"full left", -32768, -1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    axis(pad, SDL_CONTROLLER_AXIS_LEFTX, c.raw);
    EXPECT_NEAR(platform::keyboardVehicleInput().steer, c.steer, 1e-4);
  }
  axis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
  axis(pad, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 16384);
  const platform::VehicleInput v = platform::keyboardVehicleInput();
  EXPECT_FLOAT_EQ(v.gas, 1.0f);
  // Half travel reads a little under 0.5, as it would with a small dead zone on the trigger too:
  // with 0.06, (0.5 - 0.06) / (1 - 0.06) is about 0.47.
  EXPECT_NEAR(v.brake, 0.47f, 0.01f);
  axis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
  EXPECT_FLOAT_EQ(platform::keyboardVehicleInput().gas, 0.0f);
}

TEST_F(ControllerMapping, ButtonsAndThePushedStickArePadKeys) {
  const SDL_JoystickID pad = plug(SDL_JOYSTICK_TYPE_GAMECONTROLLER);
  const std::pair<SDL_GameControllerButton, Key> buttons[] = {
      {SDL_CONTROLLER_BUTTON_A, Key::PadConfirm},        {SDL_CONTROLLER_BUTTON_B, Key::PadBack},
      {SDL_CONTROLLER_BUTTON_START, Key::PadStart},      {SDL_CONTROLLER_BUTTON_DPAD_UP, Key::PadUp},
      {SDL_CONTROLLER_BUTTON_DPAD_DOWN, Key::PadDown},   {SDL_CONTROLLER_BUTTON_DPAD_LEFT, Key::PadLeft},
      {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, Key::PadRight}, {SDL_CONTROLLER_BUTTON_MISC1, Key::PadShare}};
  for (auto [sdl, key] : buttons) {
    SCOPED_TRACE(platform::keyName(key));
    button(pad, sdl, true);
    EXPECT_TRUE(input.keyDown(key));
    button(pad, sdl, false);
    EXPECT_FALSE(input.keyHeld(key));
  }
  // The stick pushed past half way is one press of that direction, not one a frame.
  axis(pad, SDL_CONTROLLER_AXIS_LEFTY, 30000);
  // SDL's vertical stick axis grows downwards, so a positive value is PadDown. 30000 and 31000 are
  // both past half of 32767, so the second event brings no new press.
  EXPECT_TRUE(input.keyDown(Key::PadDown));
  axis(pad, SDL_CONTROLLER_AXIS_LEFTY, 31000);
  EXPECT_FALSE(input.keyDown(Key::PadDown));
  // The vertical axis goes back to rest first, so that the push to the left is judged on its own.
  axis(pad, SDL_CONTROLLER_AXIS_LEFTY, 0);
  axis(pad, SDL_CONTROLLER_AXIS_LEFTX, -30000);
  EXPECT_TRUE(input.keyDown(Key::PadLeft));
}

TEST_F(ControllerMapping, UnpluggingTheDriverLetsGoAtOnceAndTheNextOneDrives) {
  const SDL_JoystickID first = plug(SDL_JOYSTICK_TYPE_GAMECONTROLLER);
  const SDL_JoystickID second = plug(SDL_JOYSTICK_TYPE_GAMECONTROLLER);
  axis(second, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);  // only the first one drives
  EXPECT_FLOAT_EQ(input.padGas(), 0.0f);
  axis(first, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
  axis(first, SDL_CONTROLLER_AXIS_LEFTX, 32767);
  button(first, SDL_CONTROLLER_BUTTON_A, true);
  ASSERT_FLOAT_EQ(platform::keyboardVehicleInput().gas, 1.0f);

  // No trigger, stick or button release is sent for the first pad. The removal alone has to clear
  // all three, or the car would keep driving with nobody at the controls.
  unplug(first);
  const platform::VehicleInput v = platform::keyboardVehicleInput();
  EXPECT_FLOAT_EQ(v.gas, 0.0f);
  EXPECT_FLOAT_EQ(v.steer, 0.0f);
  EXPECT_FALSE(input.keyHeld(Key::PadConfirm));
  ASSERT_TRUE(mapper.hasDrivingController());
  axis(second, SDL_CONTROLLER_AXIS_LEFTX, -32768);
  EXPECT_FLOAT_EQ(input.padSteer(), -1.0f);
  unplug(second);
  EXPECT_FALSE(mapper.hasDrivingController());
}

TEST_F(ControllerMapping, AJoystickWithoutAMappingIsIgnoredWithOneWarning) {
  std::vector<std::string> warnings;
  eng::setWarningsQuiet(true);
  // Set before the device is plugged in, so that a warning raised while it is being announced is
  // caught as well.
  eng::trace().setSink([&](const std::string& line) {
    const nlohmann::json e = nlohmann::json::parse(line);
    if (e.value("ev", "") == "warning") warnings.push_back(e.value("message", ""));
  });
  const SDL_JoystickID odd = plug(SDL_JOYSTICK_TYPE_UNKNOWN);
  EXPECT_FALSE(mapper.hasDrivingController());
  // Further events from the same device must neither reach the input nor add to the warning count.
  axis(odd, SDL_CONTROLLER_AXIS_LEFTX, 32767);
  button(odd, SDL_CONTROLLER_BUTTON_A, true);
  // The sink holds a reference to the local `warnings`, so it is removed before the checks, which
  // may leave the test early.
  eng::trace().setSink(nullptr);
  eng::setWarningsQuiet(false);
  EXPECT_FLOAT_EQ(input.padSteer(), 0.0f);
  EXPECT_FALSE(input.keyDown(Key::PadConfirm));
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("no controller mapping"), std::string::npos) << warnings[0];
}

}  // namespace
