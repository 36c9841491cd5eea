// gl_required.h - what a GL test does when no GL context opens on this machine.
//
// By default it skips with the reason. With OFFROAD_REQUIRE_GL set (anything but empty or "0"),
// as on the CI machines, which have a software GL, a missing context fails the test instead, so
// a machine that lost its GL cannot pass the GL tests unseen.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace test_support {

inline bool glRequired() {
  const char* v = std::getenv("OFFROAD_REQUIRE_GL");
  return v && *v && std::string(v) != "0";
}

}  // namespace test_support

// Ends the current test: skipped, or failed when OFFROAD_REQUIRE_GL is set. Stream the reason
// after it, as after GTEST_SKIP(). One statement (GTEST_SKIP's own form), so it sits safely
// under an unbraced if.
#define GL_UNAVAILABLE()                                                                         \
  return GTEST_MESSAGE_(::test_support::glRequired()                                             \
                            ? "OFFROAD_REQUIRE_GL is set but no OpenGL 3.3 window opens here: "  \
                            : "no OpenGL 3.3 window on this machine: ",                          \
                        ::test_support::glRequired() ? ::testing::TestPartResult::kFatalFailure \
                                                     : ::testing::TestPartResult::kSkip)
