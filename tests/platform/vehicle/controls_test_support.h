// controls_test_support.h - a small canvas for the on-screen driving controls' tests.
#pragma once
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/trace.h"
#include "platform/vehicle/control_scheme.h"
#include "platform/vehicle/vehicle_input.h"

namespace controlstest {

constexpr double kFrame = 1.0 / 60;

// Keeps the trace's warnings and wheel events; resets the package-wide state the controls
// share (the scheme and the shared vehicle input) so each test starts from the same place.
class ControlsTest : public ::testing::Test {
 protected:
  ControlsTest() {
    eng::setWarningsQuiet(true);
    eng::trace().setSink([this](const std::string& text) {
      const auto line = nlohmann::json::parse(text);
      const std::string ev = line.value("ev", "");
      if (ev == "warning") warnings.push_back(line.value("message", ""));
      if (ev == "wheel") wheelEvents.push_back(line);
    });
    platform::ControlScheme::set(platform::ControlScheme::TouchScreen);
    platform::VehicleInput::shared().clear();
    canvas = engine.createObject("Canvas");
  }
  ~ControlsTest() override {
    eng::trace().setSink(nullptr);
    eng::setWarningsQuiet(false);
    platform::ControlScheme::set(platform::ControlScheme::TouchScreen);
    platform::VehicleInput::shared().clear();
  }

  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.step(kFrame);
  }
  // Steering asked of the vehicle, by either kind of control.
  float steer() const { return platform::VehicleInput::shared().steer + platform::VehicleInput::shared().steerKey; }
  bool anyWarningContains(const std::string& part) const {
    for (const auto& w : warnings)
      if (w.find(part) != std::string::npos) return true;
    return false;
  }

  eng::Engine engine;
  eng::GameObject* canvas = nullptr;
  std::vector<std::string> warnings;
  std::vector<nlohmann::json> wheelEvents;
};

}  // namespace controlstest
