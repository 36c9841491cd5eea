// probe.h - a test component with every kind of reference field and operation the runner's
// targets can name, and a record of the input it saw each frame.
#pragma once
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/refs.h"
#include "platform/ui/ui_elements.h"

namespace runner_test {

class RunnerProbe : public eng::Component {
 public:
  eng::ObjRef panel;
  std::vector<eng::ObjRef> items;
  eng::CompRef<platform::Text> label;
  int count = 0;

  // What the operations were called with, in order ("Ping", "Pick 2", "Scale 0.5", "Say hi").
  std::vector<std::string> calls;
  // Frames (engine frame numbers) in which the escape key / primary button was down, and in
  // which the pointer rested over this object.
  std::vector<uint64_t> escapeFrames, mouseFrames, hoverFrames;
  // Frames in which the escape key was held (down counts as held).
  std::vector<uint64_t> escapeHeldFrames;
  // Paths of the trigger zones entered, in order.
  std::vector<std::string> entered;

  void Ping() { calls.push_back("Ping"); }
  void Pick(int i) { calls.push_back("Pick " + std::to_string(i)); }
  void Scale(float f) { calls.push_back("Scale " + std::to_string(f)); }
  void Say(std::string s) { calls.push_back("Say " + s); }
  void ShowPanel() { panel.setActive(true); }

  void update() override;
  void onMouseOver() override;
  void onTriggerEnter(eng::GameObject& zone) override;
};

}  // namespace runner_test
