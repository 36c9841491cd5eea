// FileAnalytics: events appended as JSON lines, folders created, and a failed write that costs
// one warning and nothing else.
#include "platform/analytics/file_analytics.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/trace_capture.h"

namespace {

namespace fs = std::filesystem;

// A fixed clock: 2024-05-01T12:00:00Z.
std::chrono::system_clock::time_point fixedTime() { return std::chrono::system_clock::from_time_t(1714564800); }

// Each test gets a temporary folder named after itself, so tests in this fixture don't see one
// another's files.
class FileAnalyticsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("offroad-analytics-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Clears what a run that stopped before TearDown may have left; old lines would break the
    // exact line counts. A folder that doesn't exist is no error here.
    fs::remove_all(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  static std::vector<std::string> readLines(const fs::path& p) {
    std::ifstream in(p);
    std::vector<std::string> out;
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
  }

  frametest::TraceCapture trace;
  fs::path dir;
};

TEST_F(FileAnalyticsTest, AppendsOneLinePerEventAcrossRuns) {
  // Neither this folder nor its parent exists yet, so logging has to create both levels.
  const fs::path file = platform::analyticsFileIn((dir / "data").string());
  {
    platform::FileAnalytics first(file.string(), fixedTime);
    first.logEvent("main_menu");
  }
  platform::FileAnalytics second(file.string(), fixedTime);
  second.logEvent("main_menu");
  // Written raw, the line break would split this event in two and give four lines instead of
  // three. The name is compared after parsing, so the test doesn't depend on how it is escaped.
  second.logEvent("odd \"name\"\nwith a break");

  const auto lines = readLines(file);
  ASSERT_EQ(lines.size(), 3u) << "the folder was created and the file appended to, never replaced";
  EXPECT_EQ(lines[0], R"({"event":"main_menu","time":"2024-05-01T12:00:00Z"})");
  EXPECT_EQ(lines[1], lines[0]);
  EXPECT_EQ(nlohmann::json::parse(lines[2])["event"], "odd \"name\"\nwith a break");
  EXPECT_EQ(second.failedWrites(), 0);
  EXPECT_EQ(trace.events("analytics").size(), 3u);
  EXPECT_TRUE(trace.events("warning").empty());
}

TEST_F(FileAnalyticsTest, WriteFailureIsOneWarningAndNoCrash) {
  fs::create_directories(dir);
  // A regular file in the place of a parent folder: the folder can't be created and no file can be
  // opened beneath it. Unlike removed permissions, this also fails for a privileged user.
  const fs::path blocker = dir / "not-a-folder";
  std::ofstream(blocker) << "a file where the data folder should be";
  struct Case {
    const char* name;
    fs::path path;
  };
  const Case cases[] = {
      {"parent is a file", blocker / "analytics.jsonl"},
      {"path is a folder", dir},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case must produce its own single warning, so the lines of the previous case are dropped
    // first.
    trace.clear();
    platform::FileAnalytics analytics(c.path.string(), fixedTime);
    analytics.logEvent("main_menu");
    EXPECT_EQ(analytics.failedWrites(), 1);
    const auto warnings = trace.events("warning");
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0]["message"].get<std::string>().find(c.path.string()), std::string::npos);
    EXPECT_EQ(trace.events("analytics").size(), 1u) << "the event is still traced";
  }
}

}  // namespace
