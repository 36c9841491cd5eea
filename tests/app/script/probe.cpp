// probe.cpp - the test component's input record and its registration.
#include "probe.h"

#include "engine/engine.h"
#include "engine/object.h"
#include "engine/registry.h"
#include "platform/input/input.h"
#include "platform/services.h"

namespace runner_test {

// Keeps a record of the input and events that reach a component, and registers its fields and
// operations under the names that script targets use. update() samples the keyboard and the
// primary button and files the engine's frame number under whatever it saw, while the trigger and
// hover callbacks append to their own lists when they are called.
void RunnerProbe::update() {
  const uint64_t frame = object().engine().frame();
  if (platform::input().keyDown(platform::Key::Escape)) escapeFrames.push_back(frame);
  if (platform::input().keyHeld(platform::Key::Escape)) escapeHeldFrames.push_back(frame);
  if (platform::input().mouseButtonDown(0)) mouseFrames.push_back(frame);
}

// The path is stored as text, so the record does not depend on the zone still existing.
void RunnerProbe::onTriggerEnter(eng::GameObject& zone) { entered.push_back(zone.path()); }

void RunnerProbe::onMouseOver() { hoverFrames.push_back(object().engine().frame()); }

}  // namespace runner_test

using runner_test::RunnerProbe;

// A target such as RunnerProbe.items[1] is looked up by these strings, so renaming one breaks the
// scripts that use it.
OFFROAD_COMPONENT(RunnerProbe) {
  t.field("panel", &RunnerProbe::panel);
  t.field("items", &RunnerProbe::items);
  t.field("label", &RunnerProbe::label);
  t.field("count", &RunnerProbe::count);
  t.op("Ping", &RunnerProbe::Ping);
  t.op("Pick", &RunnerProbe::Pick);
  t.op("Scale", &RunnerProbe::Scale);
  t.op("Say", &RunnerProbe::Say);
  t.op("ShowPanel", &RunnerProbe::ShowPanel);
}
