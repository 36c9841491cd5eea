// The offroad program as a whole: command line, exit statuses, scene checks and a trace that is
// the same byte for byte for the same inputs. Runs the real program (OFFROAD_RUNNER).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/gl_required.h"

namespace fs = std::filesystem;

namespace {

// Each test writes its input files into a scratch folder, runs the real program through a shell
// with its two output streams sent to files there, and then compares the exit status, the captured
// text and sometimes a trace file with what it expects. The fixture sets up the path of the
// program and the folder first, and the run helpers depend on both. Nothing is called in process,
// so the tests rely on what the program prints, writes and returns. Across the cases, status 0
// stands for success, 1 for a failed check in a script and 2 for a run that was refused or could
// not go on.
const std::string kFixtures = std::string(OFFROAD_TEST_DATA) + "/run";

// A status of -1 means no normal exit was seen. No test expects that value, so such a run fails
// its status check.
struct Result {
  int status = -1;
  std::string out, err;
};

// A file that cannot be opened reads as an empty string, not as an error. Tests that look for the
// absence of a text in a trace therefore also pass when the trace was never created.
std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Wraps one argument for the shell. Nothing is special inside single quotes except the quote
// itself, so each one closes the string, adds an escaped quote and opens it again: it's becomes
// 'it'\''s'. An empty argument becomes '' and still reaches the program as an argument, which the
// tests of empty names need.
std::string quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

class RunnerProgram : public testing::Test {
 protected:
  // The skip returns from here before the folder is made, and the test body does not run.
  void SetUp() override {
    const char* runner = std::getenv("OFFROAD_RUNNER");
    if (!runner) GTEST_SKIP() << "OFFROAD_RUNNER is not set (run through ctest)";
    runner_ = runner;
    // The process id and the test name keep tests that ctest runs at the same time out of each
    // other's files.
    dir_ = fs::temp_directory_path() /
           ("offroad-runner-" + std::to_string(getpid()) + "-" +
            testing::UnitTest::GetInstance()->current_test_info()->name());
    // A process id can come round again, so leftovers under the same name are cleared first.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  // This also runs after a skipped set-up, when dir_ is still empty and there is nothing to
  // remove.
  void TearDown() override {
    if (!dir_.empty()) fs::remove_all(dir_);
  }

  // The name may contain folders, as in "scenes/Bad.json"; they are created as needed. An existing
  // file is replaced.
  fs::path write(const std::string& name, const std::string& text) {
    fs::path p = dir_ / name;
    fs::create_directories(p.parent_path());
    // The stream is a temporary that closes at the end of this statement, so the whole text is in
    // the file before any program is started on it.
    std::ofstream(p, std::ios::binary) << text;
    return p;
  }

  // Runs the program with `args`; `env` is put before it (as in "DISPLAY= offroad ...").
  Result run(const std::vector<std::string>& args, const std::string& env = "") {
    // The env text goes in unquoted, so the shell interprets it: it can be an env command that
    // wraps the program, or a whole command ending in a semicolon that runs first. The program
    // path and its arguments are quoted and reach it unchanged.
    std::string cmd = env + " " + quote(runner_);
    for (const std::string& a : args) cmd += " " + quote(a);
    const fs::path out = dir_ / "stdout.txt", err = dir_ / "stderr.txt";
    // The redirections belong to the last command on the line, which is the program, and not to a
    // command that env put before it. Each run overwrites both files, which is why their text is
    // copied into the result.
    cmd += " >" + quote(out.string()) + " 2>" + quote(err.string());
    int raw = std::system(cmd.c_str());
    Result r;
    // std::system returns a wait status, not an exit code, so it has to be unpacked before it can
    // be compared with 0, 1 or 2.
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = readFile(out);
    r.err = readFile(err);
    return r;
  }

  // A headless run of the fixture scenes with an in-memory store.
  Result runScript(const fs::path& script, const std::vector<std::string>& extra = {}) {
    // The extra arguments come after these, so a test can add options such as --trace without
    // repeating the base set.
    std::vector<std::string> args = {"--headless", "--scenes", kFixtures, "--scene", "Panels",
                                     "--prefs", ":memory:", "--script", script.string()};
    args.insert(args.end(), extra.begin(), extra.end());
    return run(args);
  }

  std::string runner_;
  fs::path dir_;
};

TEST_F(RunnerProgram, BadCommandLinesAreRefusedWithStatusTwo) {
  // The case that combines --frames with --script needs a script that exists and is valid, so that
  // the combination is the only thing left to refuse.
  const std::string script = write("ok.script", "frames 1\n").string();
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  const Case cases[] = {
      {{"--dt", "0"}, "--dt 0: expected a positive number"},
      {{"--dt", "-0.5"}, "--dt -0.5: expected a positive number"},
      {{"--dt", "fast"}, "--dt fast: expected a positive number"},
      {{"--dt", "nan"}, "--dt nan: expected a positive number"},
      {{"--screen", "1280"}, "--screen 1280: expected WIDTHxHEIGHT"},
      {{"--screen", "0x720"}, "--screen 0x720"},
      {{"--screen", "1280x-1"}, "--screen 1280x-1"},
      {{"--screen", "99999x10"}, "--screen 99999x10"},
      {{"--scale", "0.1"}, "--scale 0.1: expected a share of the window from 0.25 to 1"},
      {{"--scale", "1.5"}, "--scale 1.5: expected a share"},
      {{"--scale", "half"}, "--scale half: expected a share"},
      {{"--scale", "nan"}, "--scale nan: expected a share"},
      {{"--frames", "-3"}, "--frames -3: expected a whole number"},
      {{"--frames", "10", "--script", script}, "--frames cannot be combined with --script"},
      {{"--script", "/nonexistent/x.script"}, "--script /nonexistent/x.script: no such file"},
      {{"--scenes", "/nonexistent/scenes"}, "--scenes /nonexistent/scenes: no such folder"},
      {{"--scene", ""}, "--scene: the scene name is empty"},
      {{"--script", "/tmp"}, "--script /tmp: that is a folder"},
      {{"--autopilot-level", "0"}, "--autopilot-level 0: expected a career level from 1 to 5"},
      {{"--autopilot-level", "6"}, "--autopilot-level 6: expected a career level from 1 to 5"},
      {{"--autopilot-level", "two"}, "--autopilot-level two: expected a career level"},
      {{"--autopilot-level", "1"}, "--autopilot-level drives in a window; drop --headless"},
      {{"--no-such-option"}, "--no-such-option"},
      {{"stray"}, "stray"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"--headless", "--prefs", ":memory:"};
    // The folder cases bring their own --scenes, and only the first argument is looked at to tell.
    // The others get the fixture folder, so a missing folder cannot be the reason they are
    // refused.
    if (c.args[0] != "--scenes") args.insert(args.end(), {"--scenes", kFixtures});
    args.insert(args.end(), c.args.begin(), c.args.end());
    Result r = run(args);
    EXPECT_EQ(r.status, 2) << c.args[0] << "\n" << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args[0] << "\n" << r.err;
  }
}

TEST_F(RunnerProgram, AnEmptyStoreNameIsRefusedNotTakenForThePlayersStore) {
  Result r = run({"--headless", "--scenes", kFixtures, "--scene", "Panels", "--prefs", "", "--frames", "1"});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("--prefs: the store file name is empty"), std::string::npos) << r.err;
}

TEST_F(RunnerProgram, AnEmptyScriptFromDevNullOrAPipeRunsAndPasses) {
  EXPECT_EQ(runScript("/dev/null").status, 0);
  const fs::path fifo = dir_ / "pipe.script";
  // Opening a pipe to write blocks until someone opens it to read. The echo therefore runs in the
  // background, and the shell goes on to start the program, which is the reader; in the foreground
  // the two would wait for each other forever.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  Result r = run({"--headless", "--scenes", kFixtures, "--scene", "Panels", "--prefs", ":memory:", "--script",
                  fifo.string()}, "(echo 'frames 1' > " + quote(fifo.string()) + " &) ;");
  EXPECT_EQ(r.status, 0) << r.err;
}

TEST_F(RunnerProgram, HelpAndVersionExitCleanly) {
  Result r = run({"--help"});
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("--headless"), std::string::npos);
  EXPECT_NE(r.out.find("--script"), std::string::npos);
  r = run({"--version"});
  EXPECT_EQ(r.status, 0);
  // Searching backwards from position 0 can match only at the very start, so this checks that the
  // output begins with the program's name.
  EXPECT_EQ(r.out.rfind("offroad ", 0), 0u) << r.out;
}

TEST_F(RunnerProgram, AMalformedScriptStopsBeforeTheFirstFrameNamingEveryBadLine) {
  fs::path script = write("typo.script",
                          "press Canvas/OpenBtn\n"
                          "frames 10\n"
                          "expect actve Canvas/Panel\n"
                          "wait 2\n"
                          "pres Canvas/CloseBtn\n");
  // A store on disk, unlike ":memory:", leaves a file behind if it is opened for writing, so its
  // absence can be checked afterwards.
  const fs::path prefs = dir_ / "prefs.db";
  const fs::path trace = dir_ / "typo.trace";
  Result r = run({"--headless", "--scenes", kFixtures, "--scene", "Panels", "--prefs", prefs.string(), "--script",
                  script.string(), "--trace", trace.string()});
  EXPECT_EQ(r.status, 2) << r.err;
  EXPECT_NE(r.err.find(script.string() + ":3: "), std::string::npos) << r.err;
  EXPECT_NE(r.err.find(script.string() + ":5: unknown command \"pres\""), std::string::npos) << r.err;
  EXPECT_EQ(readFile(trace).find("\"ev\":\"press\""), std::string::npos) << "line 1 must not have run";
  EXPECT_FALSE(fs::exists(prefs)) << "a refused run leaves the store alone";
}

TEST_F(RunnerProgram, ExitStatusFollowsTheChecks) {
  struct Case {
    const char* script;
    int status;
    const char* err;  // part of standard error, or "" for none expected
  };
  const Case cases[] = {
      {"press Canvas/OpenBtn\nexpect active Canvas/Panel\n", 0, ""},
      {"expect active Canvas/Panel\nframes 1\n", 1, "check.script:1: expect active Canvas/Panel failed"},
      {"await active Canvas/Panel 0.5\n", 1, "check.script:1: await active Canvas/Panel 0.5 failed"},
      {"drive auto\n", 1, "check.script:1: drive auto: the autopilot cannot drive: no GamePlay in this scene"},
      {"load NoSuchScene\nframes 2\nexpect scene Panels\n", 2, "no scene \"NoSuchScene\""},
  };
  for (const Case& c : cases) {
    Result r = runScript(write("check.script", c.script));
    EXPECT_EQ(r.status, c.status) << c.script << "\n" << r.err;
    // With an empty err only the status is checked; standard error may hold anything.
    if (*c.err) {
      EXPECT_NE(r.err.find(c.err), std::string::npos) << c.script << "\n" << r.err;
    }
  }
}

TEST_F(RunnerProgram, ABrokenStartSceneStopsWithStatusTwo) {
  write("scenes/Start.json", R"({"objects": [ {"name": "A", "components": [ {"type": "NoSuchType"} ]} ]})");
  Result r = run({"--headless", "--scenes", (dir_ / "scenes").string(), "--scene", "Start", "--prefs", ":memory:"});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("Start.json"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("NoSuchType"), std::string::npos) << r.err;

  r = run({"--headless", "--scenes", kFixtures, "--scene", "Nowhere", "--prefs", ":memory:"});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("cannot start: scene \"Nowhere\""), std::string::npos) << r.err;
}

TEST_F(RunnerProgram, CheckReportsEveryFaultyScene) {
  Result r = run({"--check", "--scenes", kFixtures});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("Panels: ok"), std::string::npos) << r.out;

  write("scenes/Good.json", R"({"objects": [ {"name": "A"} ]})");
  // Two objects of the same name side by side make this scene faulty, while the next file is cut
  // off in the middle of its JSON. Both must be named, and the good scene still reported, so one
  // fault may not end the check.
  write("scenes/Bad.json", R"({"objects": [ {"name": "A"}, {"name": "A"} ]})");
  write("scenes/Worse.json", "{ \"objects\": [ \n");
  r = run({"--check", "--scenes", (dir_ / "scenes").string()});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.out.find("Good: ok"), std::string::npos) << r.out;
  EXPECT_NE(r.err.find("Bad.json"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("Worse.json"), std::string::npos) << r.err;

  // A folder without scenes counts as a failure, so a mistyped path cannot pass for a clean check.
  fs::create_directories(dir_ / "empty");
  r = run({"--check", "--scenes", (dir_ / "empty").string()});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("no scene files"), std::string::npos) << r.err;
}

TEST_F(RunnerProgram, WithoutADisplayItRunsHeadlessAndSaysSo) {
  Result r = run({"--scenes", kFixtures, "--scene", "Panels", "--prefs", ":memory:", "--frames", "3"},
                 "env -u DISPLAY -u WAYLAND_DISPLAY");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("running headless"), std::string::npos) << r.err;
}

TEST_F(RunnerProgram, WithADisplayItOpensAWindowForPlayAndForScripts) {
  // The offscreen video driver stands in for a display; the window logs its renderer.
  const std::string env = "env DISPLAY=:0 SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy";
  const fs::path trace = dir_ / "window.trace";
  Result r = run({"--scenes", kFixtures, "--scene", "Panels", "--prefs", ":memory:", "--frames", "3", "--trace",
                  trace.string()},
                 env);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(readFile(trace).find("\"line\":\"window: "), std::string::npos) << readFile(trace);
  EXPECT_NE(readFile(trace).find("\"ev\":\"runEnd\",\"status\":0"), std::string::npos);

  // A windowed script is checked up front as a headless one is: a scene it loads must exist.
  const fs::path badLoad = write("bad_load.script", "frames 1\nload NoSuchScene\n");
  const fs::path badTrace = dir_ / "bad_load.trace";
  r = run({"--scenes", kFixtures, "--scene", "Panels", "--prefs", ":memory:", "--script", badLoad.string(),
           "--trace", badTrace.string()},
          env);
  EXPECT_EQ(r.status, 2) << r.err;
  EXPECT_NE(r.err.find("bad_load.script:2: "), std::string::npos) << r.err;
  EXPECT_EQ(readFile(badTrace).find("\"line\":\"window: "), std::string::npos) << "refused before the window opens";

  // A script runs in the window at its fixed step, and `shot` pictures it.
  const fs::path shot = dir_ / "w.png";
  const fs::path script = write("w.script", "frames 2\nshot " + shot.string() + "\n");
  r = run({"--scenes", kFixtures, "--scene", "Panels", "--prefs", ":memory:", "--script", script.string(), "--trace",
           trace.string(), "--dt", "0.05"},
          env);
  // Only this status together with this message is taken as a window that cannot be had here; any
  // other failure goes on to the checks below.
  if (r.status == 1 && r.err.find("cannot start the window") != std::string::npos)
    GL_UNAVAILABLE() << r.err;
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(readFile(trace).find("\"line\":\"window: "), std::string::npos) << "a scripted run in the window";
  // Two frames of 0.05 s put the clock at 0.1.
  EXPECT_NE(readFile(trace).find(R"({"frame":2,"t":0.1,)"), std::string::npos) << "at the fixed step";
  EXPECT_TRUE(fs::is_regular_file(shot));

  // --headless keeps a script headless; its shot is the screen camera's picture.
  fs::remove(shot);
  r = run({"--headless", "--scenes", kFixtures, "--scene", "Panels", "--prefs", ":memory:", "--script",
           script.string(), "--trace", trace.string()},
          env);
  EXPECT_EQ(r.status, 0) << r.err;
  // The trace path is the one the windowed run used, so this also needs the program to start the
  // file afresh instead of adding to it.
  EXPECT_EQ(readFile(trace).find("\"line\":\"window: "), std::string::npos);
  EXPECT_TRUE(fs::is_regular_file(shot));
}

TEST_F(RunnerProgram, WithoutAScriptTheFrameLimitEndsTheRun) {
  const fs::path trace = dir_ / "limit.trace";
  Result r = run({"--headless", "--scenes", kFixtures, "--scene", "Panels", "--prefs", ":memory:", "--frames", "7",
                  "--trace", trace.string()});
  EXPECT_EQ(r.status, 0) << r.err;
  // No --dt is given, so the step is the default sixtieth of a second: 7 / 60 = 0.116667 to six
  // decimals.
  EXPECT_NE(readFile(trace).find(R"({"frame":7,"t":0.116667,"rt":0.116667,"ev":"runEnd","status":0})"),
            std::string::npos)
      << readFile(trace);
}

TEST_F(RunnerProgram, TheSameInputsGiveTheSameTraceByteForByte) {
  // Panel flow, a slider, the coin tally reading the purse over a few seconds, a scene change.
  fs::path script = write("same.script",
                          "press Canvas/OpenBtn\n"
                          "slide Canvas/Panel/Volume 0.3\n"
                          "pref Coins 480\n"
                          "press Canvas/TallyBtn\n"
                          "wait 4.5\n"
                          "expect text coinCounter.TotalCoins \"480\"\n"
                          "dump Tally\n"
                          "key escape\n"
                          "click Canvas/Panel/CloseBtn\n"
                          "load Elsewhere\n"
                          "await scene Elsewhere 1\n"
                          "dump Sign\n");
  std::string traces[2];
  for (int i = 0; i < 2; ++i) {
    const fs::path prefs = dir_ / "same.db";
    // The script writes to the store, so the second run must not find what the first one left, or
    // the two would start from different values.
    fs::remove(prefs);
    const fs::path trace = dir_ / ("same" + std::to_string(i) + ".trace");
    Result r = run({"--headless", "--scenes", kFixtures, "--scene", "Panels", "--prefs", prefs.string(), "--script",
                    script.string(), "--trace", trace.string(), "--dt", "0.02"});
    ASSERT_EQ(r.status, 0) << r.err;
    traces[i] = readFile(trace);
  }
  // Two empty or cut-short traces would also be equal. The size and the scene change show that the
  // script really played before the comparison counts.
  EXPECT_GT(traces[0].size(), 1000u) << traces[0];
  EXPECT_NE(traces[0].find("\"ev\":\"sceneLoaded\",\"scene\":\"Elsewhere\""), std::string::npos);
  EXPECT_EQ(traces[0], traces[1]);
}

TEST_F(RunnerProgram, TheTraceCanGoToStandardOutput) {
  Result r = runScript(write("out.script", "frames 2\n"), {"--trace", "-"});
  EXPECT_EQ(r.status, 0) << r.err;
  // The start scene is reported at frame 0 with both clocks at zero, before any step has been
  // taken.
  EXPECT_NE(r.out.find(R"({"frame":0,"t":0.0,"rt":0.0,"ev":"sceneLoaded","scene":"Panels"})"), std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("\"ev\":\"runEnd\",\"status\":0}"), std::string::npos) << r.out;

  r = runScript(write("out.script", "frames 2\n"), {"--trace", "/nonexistent/folder/t.trace"});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("cannot write the trace file"), std::string::npos) << r.err;
}

}  // namespace
