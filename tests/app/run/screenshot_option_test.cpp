// --screenshot FILE and --screenshot-frame N: what the command line accepts and refuses, and a
// windowed run that writes the picture after that frame and then ends.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "run/command_line.h"
#include "support/gl_required.h"
#include "support/windowed_shot.h"

namespace fs = std::filesystem;

namespace {

// Checks the screenshot options at two levels: parseCommandLine is called directly and its status,
// error text and options are compared, then a real run is started through windowed_shot and the
// files it leaves are read back. The fixture gives the tests a scratch folder and a parse()
// helper. What the parser accepts also depends on the process environment, so EnvVar pins the
// display variables before parse() is called and puts them back afterwards.
const std::string kRunFixtures = std::string(OFFROAD_TEST_DATA) + "/run";

// Sets or clears an environment variable for the length of a scope.
class EnvVar {
 public:
  EnvVar(const char* name, std::optional<std::string> value) : name_(name) {
    // The old value is copied into a string before anything changes, because setenv or unsetenv
    // may invalidate the pointer that getenv returned.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      setenv(name, value->c_str(), 1);
    else
      unsetenv(name);
  }
  ~EnvVar() {
    // Objects of this class are destroyed in reverse order of creation, so nested scopes that
    // change the same variable unwind to the value found at the start.
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }
  // A copy would restore the variable a second time, possibly after another scope had set it.
  EnvVar(const EnvVar&) = delete;
  EnvVar& operator=(const EnvVar&) = delete;

 private:
  // Only the pointer is kept, so the name must outlive the object; the string literals passed in
  // this file do.
  const char* name_;
  // Empty means the variable was not set at all, which is different from being set to an empty
  // string.
  std::optional<std::string> old_;
};

class ScreenshotOption : public testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name together keep the folders apart when tests run at the same
    // time in separate processes.
    dir_ = fs::temp_directory_path() / ("offroad-shot-" + std::to_string(getpid()) + "-" +
                                        testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an earlier process with the same id may have left; a missing folder is not an
    // error here.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Parses `args` after the program name; returns the exit status or -1 to go on.
  int parse(std::vector<std::string> args, runner::Options& out, std::string& errors) {
    // The vector was taken by value, so the program name goes into a private copy and the caller's
    // arguments stay as they were.
    args.insert(args.begin(), "offroad");
    std::vector<const char*> argv;
    // The pointers refer to the strings inside args, so args must not change from here until the
    // parser returns.
    for (const std::string& a : args) argv.push_back(a.c_str());
    std::ostringstream info, err;
    const std::optional<int> status =
        runner::parseCommandLine(static_cast<int>(argv.size()), argv.data(), out, info, err);
    errors = err.str();
    return status.value_or(-1);
  }

  fs::path dir_;
};

TEST_F(ScreenshotOption, RefusesScreenshotsThatCannotBeTakenAsAsked) {
  // With both variables gone, SDL_VIDEODRIVER alone separates the cases that can draw from the one
  // that cannot.
  EnvVar display("DISPLAY", std::nullopt), wayland("WAYLAND_DISPLAY", std::nullopt);
  // This folder's name passes the check of the ending, so its case reaches the refusal of folders.
  fs::create_directories(dir_ / "folder.png");
  const std::string shot = (dir_ / "shot.png").string();
  const std::string script = (dir_ / "s.script").string();
  // The temporary stream closes at the end of this statement, so the script is complete on disk
  // before the first parse.
  std::ofstream(script) << "frames 1\n";
  struct Case {
    std::vector<std::string> args;
    bool offscreen;  // SDL told to draw off screen; otherwise there is no display at all
    const char* message;
  };
  // The messages are fragments, searched for within the error text. The case with --frames 59
  // names no screenshot frame and so pins the default: the picture would come after frame 60, one
  // frame after the run has ended.
  const Case cases[] = {
      {{"--screenshot", shot, "--headless"}, true, "screenshots are taken of windowed runs"},
      {{"--screenshot", shot, "--script", script}, true, "screenshots are taken of windowed runs"},
      {{"--screenshot", shot, "--check"}, true, "screenshots are taken of windowed runs"},
      {{"--screenshot", shot, "--screenshot-frame", "0"}, true, "--screenshot-frame 0: expected a whole number of 1"},
      {{"--screenshot", shot, "--screenshot-frame", "-4"}, true, "--screenshot-frame -4: expected a whole number"},
      {{"--screenshot", shot, "--screenshot-frame", "soon"}, true, "--screenshot-frame soon: expected a whole number"},
      {{"--screenshot", shot, "--screenshot-frame", "12x"}, true, "--screenshot-frame 12x: expected a whole number"},
      {{"--screenshot-frame", "30"}, true, "--screenshot-frame needs --screenshot FILE"},
      {{"--screenshot", shot, "--frames", "10", "--screenshot-frame", "20"}, true,
       "the run ends after frame 10, before the screenshot frame 20"},
      {{"--screenshot", shot, "--frames", "59"}, true, "before the screenshot frame 60"},
      {{"--screenshot", (dir_ / "shot.jpg").string()}, true, "name a file ending in .png"},
      {{"--screenshot", (dir_ / "shot").string()}, true, "name a file ending in .png"},
      {{"--screenshot", (dir_ / "missing" / "shot.png").string()}, true, "no such folder"},
      {{"--screenshot", (dir_ / "folder.png").string()}, true, "that is a folder"},
      {{"--screenshot", shot}, false, "there is no display to draw in"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0] + " ... " + c.args.back());
    // Created anew for each case, so the driver chosen for one case is undone before the next.
    EnvVar driver("SDL_VIDEODRIVER", c.offscreen ? std::optional<std::string>("offscreen") : std::nullopt);
    // The acceptance test below starts from the same arguments and succeeds, so a refusal here
    // comes from what the case adds.
    std::vector<std::string> args = {"--scenes", kRunFixtures, "--prefs", ":memory:"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    runner::Options options;
    std::string errors;
    EXPECT_EQ(parse(args, options, errors), 2);
    EXPECT_NE(errors.find(c.message), std::string::npos) << errors;
    // rfind with position 0 can match only at the very start, which makes this a test of the
    // prefix.
    EXPECT_EQ(errors.rfind("offroad: ", 0), 0u) << errors;
  }
}

TEST_F(ScreenshotOption, AcceptsAPngAfterAWholeFrameOfAWindowedRun) {
  EnvVar driver("SDL_VIDEODRIVER", "offscreen");
  struct Case {
    std::vector<std::string> args;
    int64_t frame;
    int64_t frames;
  };
  const std::string shot = (dir_ / "shot.png").string();
  // Here -1 is what frames holds when --frames is not given. A picture after frame 90 of a
  // 90-frame run is the boundary and is allowed, and --frames 0 does not count as ending before
  // frame 90. SHOT.PNG shows that the ending is matched in either case.
  const Case cases[] = {
      {{"--screenshot", shot}, 60, -1},
      {{"--screenshot", (dir_ / "SHOT.PNG").string(), "--screenshot-frame", "5"}, 5, -1},
      {{"--screenshot", shot, "--screenshot-frame", "90", "--frames", "90"}, 90, 90},
      {{"--screenshot", shot, "--screenshot-frame", "90", "--frames", "0"}, 90, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.back());
    std::vector<std::string> args = {"--scenes", kRunFixtures, "--prefs", ":memory:"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    runner::Options options;
    std::string errors;
    EXPECT_EQ(parse(args, options, errors), -1) << errors;
    // Index 1 is the file name because each case begins with --screenshot FILE.
    EXPECT_EQ(options.screenshot, c.args[1]);
    EXPECT_EQ(options.screenshotFrame, c.frame);
    EXPECT_EQ(options.frames, c.frames);
  }
}

// The PNG's width and height from its header, or nothing when it is not a PNG.
std::optional<std::pair<uint32_t, uint32_t>> pngSize(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  // 24 bytes reach just past the height: 8 of signature, 4 of chunk length, 4 of chunk type, then
  // width at offset 16 and height at offset 20.
  unsigned char h[24] = {};
  if (!in.read(reinterpret_cast<char*>(h), sizeof h)) return std::nullopt;
  const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (!std::equal(signature, signature + 8, h)) return std::nullopt;
  // PNG stores integers with the highest byte first, so the bytes 00 00 01 40 give 1 * 256 + 64 =
  // 320. The bytes are widened to uint32_t first, since a shift by 24 could otherwise reach the
  // sign bit of an int.
  auto be = [&](int at) {
    return (uint32_t{h[at]} << 24) | (uint32_t{h[at + 1]} << 16) | (uint32_t{h[at + 2]} << 8) | h[at + 3];
  };
  return std::make_pair(be(16), be(20));
}

// A file that cannot be opened gives an empty string, so a check that some text is absent proves
// something only beside one that finds text.
std::string readOutput(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST_F(ScreenshotOption, AWindowedRunWritesThePictureAfterThatFrameAndEnds) {
  if (!windowed_shot::runner()) GTEST_SKIP() << "OFFROAD_RUNNER is not set (run through ctest)";
  const fs::path shot = dir_ / "panels.png", trace = dir_ / "run.trace";
  windowed_shot::WindowedShot shots("shot-option");
  const windowed_shot::ShotRun r =
      shots.run({.args = {"--scenes", kRunFixtures, "--scene", "Panels", "--prefs", ":memory:", "--screen", "320x180",
                          "--screenshot", shot.string(), "--screenshot-frame", "4", "--trace", trace.string()},
                 .env = {"-u", "DISPLAY", "-u", "WAYLAND_DISPLAY"}});
  // Tested before the status, so that a machine without GL is not reported as a failed run.
  if (r.noGl) GL_UNAVAILABLE() << r.errors;
  ASSERT_EQ(r.status, 0) << r.errors;
  const auto size = pngSize(shot);
  ASSERT_TRUE(size.has_value()) << "a PNG was written";
  EXPECT_EQ(size->first, 320u);
  EXPECT_EQ(size->second, 180u);
  // The comma is part of the pattern so that frame 4 is not confused with frame 40 or 41.
  EXPECT_NE(readOutput(trace).find(R"("frame":4,)"), std::string::npos);
  EXPECT_EQ(readOutput(trace).find(R"("frame":5,)"), std::string::npos) << "the run ends with the picture";
  EXPECT_NE(readOutput(trace).find(R"("ev":"runEnd","status":0)"), std::string::npos) << readOutput(trace);
}

}  // namespace
