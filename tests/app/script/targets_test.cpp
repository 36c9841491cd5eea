// Resolving TARGETs against a built scene: paths, controller fields and bound operations.
#include <gtest/gtest.h>

#include "script/targets.h"
#include "platform/ui/ui_elements.h"
#include "probe.h"
#include "test_world.h"

namespace {

// Parses one TARGET word for the tests below. Operation words such as RunnerProbe.Pick(2) are
// passed with allowOperation true. A parse error fails the test with its message but is not fatal:
// the target is returned anyway.
runner::Target target(const std::string& word, bool allowOperation = false) {
  runner::Target t;
  std::string error;
  EXPECT_TRUE(runner::parseTarget(word, allowOperation, t, error)) << word << ": " << error;
  return t;
}

TEST(Targets, PathsAndFieldsResolveToTheirObjects) {
  runner_test::TestWorld w;
  struct Case {
    const char* word;
    const char* path;  // nullptr: resolves to nothing
    const char* why;   // part of the reason when it resolves to nothing
  };
  // items holds two objects, so index 2 is past its end; that resolves to nothing, with a reason
  // that names the field and index.
  const Case cases[] = {
      {"Canvas/Label", "Canvas/Label", nullptr},
      {"Canvas/Panel/HiddenSlider", "Canvas/Panel/HiddenSlider", nullptr},  // inactive objects count
      {"Canvas/Nope", nullptr, "no object at Canvas/Nope"},
      {"RunnerProbe.panel", "Canvas/Panel", nullptr},
      {"RunnerProbe.label", "Canvas/Label", nullptr},
      {"RunnerProbe.items[0]", "Canvas/Panel", nullptr},
      {"RunnerProbe.items[1]", "Canvas/Label", nullptr},
      {"RunnerProbe.items[2]", nullptr, "RunnerProbe.items[2] refers to no object"},
  };
  for (const Case& c : cases) {
    std::string why;
    eng::GameObject* o = runner::resolveObject(w.engine, target(c.word), why);
    if (c.path) {
      // Fatal, because o is dereferenced next; the remaining cases are then not run.
      ASSERT_NE(o, nullptr) << c.word << ": " << why;
      EXPECT_EQ(o->path(), c.path);
    } else {
      EXPECT_EQ(o, nullptr) << c.word;
      EXPECT_NE(why.find(c.why), std::string::npos) << c.word << " -> " << why;
    }
  }
}

TEST(Targets, AFieldOfAControllerThatIsNotInTheSceneSaysSo) {
  // Scene Other has no RunnerProbe, so the field cannot even be looked up. The reason differs from
  // that of a field on a present controller that refers to no object.
  runner_test::TestWorld w("Other");
  std::string why;
  EXPECT_EQ(runner::resolveObject(w.engine, target("RunnerProbe.panel"), why), nullptr);
  EXPECT_EQ(why, "no RunnerProbe component in the scene");
}

TEST(Targets, AnOperationFindsTheFirstPressableButtonWithThatArgument) {
  runner_test::TestWorld w;
  struct Case {
    const char* word;
    const char* button;  // nullptr: none
    const char* why;
  };
  // There are two reasons for finding none: nothing is bound with that argument, or a bound button
  // exists but cannot be pressed. The argument is matched whole, so Say(hi) does not find the
  // button for hi there.
  const Case cases[] = {
      // The hidden and the locked Pick(2) buttons come first in scene order but cannot be pressed.
      {"RunnerProbe.Pick(2)", "Canvas/PickTwo", nullptr},
      {"RunnerProbe.Pick(3)", "Canvas/PickThree", nullptr},
      {"RunnerProbe.Pick(4)", nullptr, "no button is bound to RunnerProbe.Pick(4)"},
      {"RunnerProbe.Say(hi)", nullptr, "no button is bound"},
      {"RunnerProbe.Say(hi there)", "Canvas/SayBtn", nullptr},
      {"RunnerProbe.Ping", nullptr, "inactive or not interactable"},  // its image takes no touches
      {"RunnerProbe.ShowPanel", "Canvas/ShowBtn", nullptr},
  };
  for (const Case& c : cases) {
    std::string why;
    platform::Button* b = runner::findBoundButton(w.engine, target(c.word, true), why);
    if (c.button) {
      ASSERT_NE(b, nullptr) << c.word << ": " << why;
      EXPECT_EQ(b->object().path(), c.button);
    } else {
      EXPECT_EQ(b, nullptr) << c.word;
      EXPECT_NE(why.find(c.why), std::string::npos) << c.word << " -> " << why;
    }
  }
}

TEST(Targets, AStringArgumentMayBeQuotedInsideTheParentheses) {
  runner_test::TestWorld w;
  runner::Target t;
  std::string error, why;
  // The quotes belong to the script syntax and not to the argument: this finds the same button as
  // Say(hi there) without them.
  ASSERT_TRUE(runner::parseTarget("RunnerProbe.Say(\"hi there\")", true, t, error)) << error;
  platform::Button* b = runner::findBoundButton(w.engine, t, why);
  ASSERT_NE(b, nullptr) << why;
  EXPECT_EQ(b->object().path(), "Canvas/SayBtn");
}

}  // namespace
