// The scene check's episode cameras: an intro or an ending of the level controller that no
// camera films is a fault naming the file and the object; the game's own scenes have none.
#include <gtest/gtest.h>

#include "content/scene_library.h"
#include "content_test_support.h"

using contenttest::SceneDir;

namespace {

const std::string kCamera = R"({"name": "Cam", "components": [ {"type": "Camera"} ]})";
const std::string kSign = R"({"name": "Sign"})";

// A GamePlay whose one intro and one ending hold the given children; the ending may come
// from an included file.
std::string levelScene(const std::string& introChildren, const std::string& endingChildren, bool endingIncluded) {
  const std::string ending = endingIncluded ? R"({"include": "ending.json"})"
                                            : R"({"name": "End", "children": [)" + endingChildren + "]}";
  return R"({"objects": [
    {"name": "Controller", "components": [ {"type": "GamePlay", "cutScenes": ["Intro"],
                                            "CompleteCutscenes": ["Endings/End"]} ]},
    {"name": "Intro", "children": [)" + introChildren + R"(]},
    {"name": "Endings", "children": [)" + ending + "]}]}";
}

struct EpisodeCase {
  const char* title;
  std::string intro, ending;
  bool endingIncluded;
  std::string expected;  // a piece of the one message, after the folder; empty: no fault
};
void PrintTo(const EpisodeCase& c, std::ostream* os) { *os << c.title; }

const EpisodeCase kCases[] = {
    {"both filmed", kCamera, kCamera + "," + kSign, false, ""},
    {"a camera deeper in the intro", R"({"name": "Rig", "children": [)" + kCamera + "]}", kCamera, false, ""},
    {"an ending with no camera", kCamera, kSign, false,
     "/S.json: Endings/End: an ending (GamePlay.CompleteCutscenes[0] of Controller) holds no Camera"},
    {"an included ending with no camera", kCamera, "", true,
     "/ending.json: Endings/End: an ending (GamePlay.CompleteCutscenes[0] of Controller) holds no Camera"},
    {"an ending's camera not first", kCamera, kSign + "," + kCamera, false,
     "/S.json: Endings/End: an ending (GamePlay.CompleteCutscenes[0] of Controller) needs its Camera on its "
     "first child"},
    {"an intro with no camera", kSign, kCamera, false,
     "/S.json: Intro: a cut scene (GamePlay.cutScenes[0] of Controller) holds no Camera"},
};

class EpisodeCameras : public ::testing::TestWithParam<EpisodeCase> {};

TEST_P(EpisodeCameras, AnUnfilmedEpisodeIsOneFaultNamingFileAndObject) {
  const EpisodeCase& c = GetParam();
  SceneDir dir;
  dir.write("S.json", levelScene(c.intro, c.ending, c.endingIncluded));
  dir.write("ending.json", R"({"name": "End", "children": [)" + kSign + "]}");
  content::SceneLibrary library(dir.path());
  std::vector<std::string> errors;
  const bool ok = library.check("S", errors);
  if (c.expected.empty()) {
    EXPECT_TRUE(ok) << testing::PrintToString(errors);
    return;
  }
  EXPECT_FALSE(ok);
  ASSERT_EQ(errors.size(), 1u) << testing::PrintToString(errors);
  EXPECT_NE(errors[0].find(dir.path() + c.expected), std::string::npos) << errors[0];
}

INSTANTIATE_TEST_SUITE_P(Cases, EpisodeCameras, ::testing::ValuesIn(kCases),
                         [](const auto& tested) {
                           std::string n = tested.param.title;
                           for (char& ch : n)
                             if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return n;
                         });

}  // namespace
