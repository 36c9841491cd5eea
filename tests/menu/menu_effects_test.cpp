// The typewriter text and the orbiting camera.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <glm/gtc/epsilon.hpp>

#include "menu/orbit_camera.h"
#include "menu/typewriter.h"
#include "menu/utf16_text.h"
#include "platform/audio/audio_source.h"
#include "platform/ui/ui_draw.h"
#include "platform/ui/ui_elements.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/ui_rect.h"
#include "support/recording_painter.h"
#include "support/service_fixture.h"

namespace {

using fixture::ServiceWorld;

// --- Text units --------------------------------------------------------------------------------------

TEST(Utf16Text, CountsSixteenBitUnitsAndCutsCleanly) {
  struct Case {
    std::string text;
    size_t units;
    std::vector<std::string> prefixes;  // shown for i = 0..units
  };
  const std::string e = "\xC3\xA9";              // é, one unit
  const std::string smile = "\xF0\x9F\x98\x80";  // U+1F600, two units
  const Case cases[] = {
      {"", 0, {""}},
      {"ab", 2, {"", "a", "ab"}},
      {e + smile + "a", 4, {"", e, e, e + smile, e + smile + "a"}},  // half a pair is not shown
  };
  for (const Case& c : cases) {
    const std::u16string u = menu::utf8ToUtf16(c.text);
    ASSERT_EQ(u.size(), c.units) << c.text;
    for (size_t i = 0; i <= c.units; ++i) EXPECT_EQ(menu::utf16ToUtf8(u.substr(0, i)), c.prefixes[i]) << c.text << i;
  }
}

TEST(Utf16Text, MalformedBytesBecomeReplacementCharacters) {
  const std::string replacement = "\xEF\xBF\xBD";
  struct Case {
    std::string in, out;
  };
  for (const Case& c : {Case{"a\xFFz", "a" + replacement + "z"}, Case{"\xC3", replacement},
                        Case{"\xE2\x28\xA1", replacement + "(" + replacement}, Case{"\xC0\xAF", replacement + replacement},
                        Case{"\xED\xA0\x80", replacement + replacement + replacement}}) {
    EXPECT_EQ(menu::utf16ToUtf8(menu::utf8ToUtf16(c.in)), c.out);
  }
}

// --- Typewriter ----------------------------------------------------------------------------------------

struct TypingWorld : ServiceWorld {
  eng::GameObject* label = nullptr;
  typeforMenu* typer = nullptr;
  platform::AudioSource* sound = nullptr;

  // The label starts inactive, as a panel's text does until the panel opens.
  void build(const std::string& statement, float delay = 0.1f) {
    sound = make("TypingSound")->addComponent<platform::AudioSource>();
    label = make("Label", nullptr, false);
    label->addComponent<platform::Text>();
    typer = label->addComponent<typeforMenu>();
    typer->LevelStatement = statement;
    typer->delay = delay;
    typer->TypingSound = sound;
  }
  std::string shown() const { return label->getComponent<platform::Text>()->text; }
};

class Typewriter : public ::testing::Test, public TypingWorld {};

TEST_F(Typewriter, TypesOneUnitPerDelayAndStopsTheSoundOneDelayAfterTheEnd) {
  build("Hello");
  label->setActive(true);
  EXPECT_EQ(shown(), "");
  EXPECT_TRUE(sound->isPlaying());
  const std::vector<std::string> expected = {"H", "He", "Hel", "Hell", "Hello"};
  for (const std::string& text : expected) {
    frames(6);  // 0.1 s
    EXPECT_EQ(shown(), text);
    EXPECT_TRUE(sound->isPlaying()) << text;
  }
  frames(5);
  EXPECT_TRUE(sound->isPlaying());
  frames(1);  // (5 + 1) x 0.1 s after activation
  EXPECT_FALSE(sound->isPlaying());
  EXPECT_EQ(shown(), "Hello");
  EXPECT_EQ(typer->typedSoFar(), "Hello");
}

TEST_F(Typewriter, KeepsTypingWhileTheGameIsPaused) {
  build("abc");
  engine.setTimeScale(0.0f);
  label->setActive(true);
  frames(18);
  EXPECT_EQ(shown(), "abc");
  frames(6);
  EXPECT_FALSE(sound->isPlaying());
}

TEST_F(Typewriter, EmptyStatementWaitsOneDelayThenStopsTheSound) {
  build("", 0.25f);
  label->setActive(true);
  EXPECT_EQ(shown(), "");
  frames(14);
  EXPECT_TRUE(sound->isPlaying());
  frames(1);
  EXPECT_FALSE(sound->isPlaying());
  EXPECT_EQ(shown(), "");
}

TEST_F(Typewriter, ReactivationStartsAgainFromAnEmptyText) {
  build("Offroad");
  label->setActive(true);
  frames(18);
  EXPECT_EQ(shown(), "Off");
  label->setActive(false);
  frames(30);
  EXPECT_EQ(shown(), "Off") << "deactivation ends the typing";
  label->setActive(true);
  EXPECT_EQ(shown(), "");
  frames(6);
  EXPECT_EQ(shown(), "O");
  frames(6 * 6 + 6);
  EXPECT_EQ(shown(), "Offroad");
  EXPECT_FALSE(sound->isPlaying());
}

TEST_F(Typewriter, SurrogatePairsCountTwoUnits) {
  build("\xF0\x9F\x98\x80!");  // 3 units
  label->setActive(true);
  frames(6);
  EXPECT_EQ(shown(), "") << "half of a pair shows nothing";
  frames(6);
  EXPECT_EQ(shown(), "\xF0\x9F\x98\x80");
  frames(6);
  EXPECT_EQ(shown(), "\xF0\x9F\x98\x80!");
  frames(6);
  EXPECT_FALSE(sound->isPlaying());
}

// The privacy notice types at 0.03 s a unit: the text after a given time, and the moment the
// sound stops, are the same at 20 and at 60 frames a second (a slow frame shows several letters).
TEST(TypewriterRates, TypesByTimeNotByFramesAtAnyFrameRate) {
  const std::string statement = "We keep your progress on this device only.";  // 42 units
  struct Rate {
    int fps;
  };
  for (const Rate rate : {Rate{20}, Rate{60}}) {
    SCOPED_TRACE(std::to_string(rate.fps) + " fps");
    TypingWorld world;
    world.build(statement, 0.03f);
    world.label->setActive(true);
    const double dt = 1.0 / rate.fps;
    auto stepTo = [&](double seconds) {
      for (int i = 0, n = static_cast<int>(std::lround(seconds / dt)); i < n; ++i) world.engine.step(dt);
    };
    stepTo(0.3);  // 10 units due
    EXPECT_EQ(world.shown(), statement.substr(0, 10));
    stepTo(0.6);  // 0.9 s: 30 units
    EXPECT_EQ(world.shown(), statement.substr(0, 30));
    EXPECT_TRUE(world.sound->isPlaying());
    stepTo(0.35);  // 1.25 s: 41 units; the sound stops at 43 x 0.03 = 1.29 s
    EXPECT_EQ(world.shown(), statement.substr(0, 41));
    EXPECT_TRUE(world.sound->isPlaying());
    stepTo(0.05);  // 1.3 s
    EXPECT_FALSE(world.sound->isPlaying());
    EXPECT_EQ(world.shown(), statement);
  }
}

TEST(TypewriterRates, ADelayNotAboveZeroShowsTheWholeTextAtOnce) {
  for (const float delay : {0.0f, -1.0f, std::nanf("")}) {
    SCOPED_TRACE(delay);
    TypingWorld world;
    world.build("Hills", delay);
    world.label->setActive(true);
    EXPECT_EQ(world.shown(), "Hills");
    EXPECT_TRUE(world.sound->isPlaying());
    world.frames(1);
    EXPECT_FALSE(world.sound->isPlaying()) << "a looping typing sound must not play on";
    EXPECT_EQ(world.shown(), "Hills");
  }
}

// The privacy notice is centred: drawn through the UI each frame while it types, every letter
// appears where it stays, with the lines at their final rows and starts from the first letter.
TEST(TypewriterLayout, EachLineIsDrawnAtItsFinalPlaceFromTheFirstLetter) {
  const std::string statement = "We keep your progress on this device only.\nAdverts help us keep the hills open.";
  TypingWorld world;
  eng::GameObject* canvas = world.make("Canvas");
  canvas->addComponent<platform::UiRect>()->width = 1280.0f;
  canvas->getComponent<platform::UiRect>()->height = 720.0f;
  world.build(statement, 0.03f);
  world.label->setParent(canvas);
  auto* box = world.label->addComponent<platform::UiRect>();
  box->x = 40.0f, box->y = 110.0f, box->width = 1100.0f, box->height = 240.0f;
  world.label->setActive(true);

  auto drawLabel = [&] {
    uitest::RecordingPainter painter;
    platform::drawUiBoxes(painter, platform::UiLayout::compute(world.engine, 1280, 720), {});
    return painter.texts;
  };
  std::vector<std::vector<uitest::DrawnText>> seen;
  for (int frame = 0; frame < 300 && world.shown() != statement; ++frame) {
    world.frames(1);
    seen.push_back(drawLabel());
  }
  ASSERT_EQ(world.shown(), statement) << "typed to the end";
  const std::vector<uitest::DrawnText> last = drawLabel();
  ASSERT_EQ(last.size(), 2u);
  ASSERT_GT(seen.size(), 20u) << "typed over many frames";
  for (size_t f = 0; f < seen.size(); ++f) {
    ASSERT_LE(seen[f].size(), last.size());
    for (size_t line = 0; line < seen[f].size(); ++line) {
      SCOPED_TRACE("frame " + std::to_string(f) + " line " + std::to_string(line) + ": " + seen[f][line].text);
      EXPECT_FLOAT_EQ(seen[f][line].at.x, last[line].at.x);
      EXPECT_FLOAT_EQ(seen[f][line].at.y, last[line].at.y);
      EXPECT_EQ(last[line].text.compare(0, seen[f][line].text.size(), seen[f][line].text), 0);
    }
  }
  const auto firstDrawn = std::find_if(seen.begin(), seen.end(), [](const auto& texts) { return !texts.empty(); });
  ASSERT_NE(firstDrawn, seen.end());
  EXPECT_EQ(firstDrawn->size(), 1u) << "the first letters are on the first line only";
  EXPECT_EQ(firstDrawn->front().text, "W");
}

// --- Orbit camera ----------------------------------------------------------------------------------------

struct OrbitWorld : ServiceWorld {
  eng::GameObject* cam = nullptr;
  eng::GameObject* player = nullptr;
  CameraRotateAround* orbit = nullptr;

  void build(float speed = 40.0f) {
    player = make("Player");
    player->setPosition({2, 0, 3});
    cam = make("Cam");
    cam->setPosition({2, 4, 13});  // 10 units in front (+Z) of the player, 4 up
    orbit = make("Rig")->addComponent<CameraRotateAround>();
    orbit->RotateCamera = cam;
    orbit->Player = player;
    orbit->CheckForRotate = true;
    orbit->speed = speed;
  }
};

class Orbit : public ::testing::Test, public OrbitWorld {};

bool near(const glm::vec3& a, const glm::vec3& b, float eps = 1e-3f) {
  return glm::all(glm::epsilonEqual(a, b, eps));
}

TEST_F(Orbit, FullTurnInNineSecondsAtSpeedForty) {
  build();
  EXPECT_EQ(CameraRotateAround::instance.get(), orbit);
  frames(135);  // 2.25 s: a quarter turn, clockwise from above
  EXPECT_TRUE(near(cam->position(), {12, 4, 3})) << cam->position().x << " " << cam->position().z;
  EXPECT_TRUE(near(cam->forward(), {1, 0, 0})) << "the orientation turns with the orbit";
  frames(540 - 135);
  EXPECT_TRUE(near(cam->position(), {2, 4, 13}));
  EXPECT_TRUE(near(cam->forward(), {0, 0, 1}));
}

TEST_F(Orbit, StandsStillAtTimeScaleZeroOrWhenSwitchedOff) {
  build();
  engine.setTimeScale(0.0f);
  frames(60);
  EXPECT_EQ(cam->position(), glm::vec3(2, 4, 13));
  engine.setTimeScale(1.0f);
  orbit->CheckForRotate = false;
  frames(60);
  EXPECT_EQ(cam->position(), glm::vec3(2, 4, 13));
}

TEST_F(Orbit, FollowsThePlayersCurrentPosition) {
  build(90.0f);
  player->setPosition({0, 0, 0});
  cam->setPosition({0, 0, 5});
  frames(60);  // a quarter turn about the new centre
  EXPECT_TRUE(near(cam->position(), {5, 0, 0}));
}

TEST_F(Orbit, MissingReferencesAreHarmless) {
  build();
  orbit->Player = eng::ObjRef();
  frames(10);
  EXPECT_EQ(cam->position(), glm::vec3(2, 4, 13));
  orbit->Player = player;
  orbit->RotateCamera = eng::ObjRef();
  frames(10);
  EXPECT_EQ(cam->position(), glm::vec3(2, 4, 13));
  EXPECT_EQ(player->position(), glm::vec3(2, 0, 3));
}

}  // namespace
