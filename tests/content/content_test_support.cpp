// Registration of the probe components and the scratch scene folder.
#include "content_test_support.h"

#include <atomic>
#include <fstream>
#include <stdexcept>
#include <unistd.h>

#include "engine/registry.h"

namespace contenttest {
// Ties the probe components to the names that scene data uses for their fields and operations, and
// gives tests a private folder to put such scenes in. The wake counter defined here is shared by
// all targets and is not reset in this code, so a test has to set it or compare against an earlier
// value.
int ProbeTarget::wakes = 0;
}  // namespace contenttest

using contenttest::Probe;
using contenttest::ProbeTarget;

// Only `hits` can be set as a field; level, amount and word change through the operations, which
// cover no argument, int, float and string.
OFFROAD_COMPONENT(ProbeTarget) {
  t.field("hits", &ProbeTarget::hits);
  t.op("Hit", &ProbeTarget::Hit);
  t.op("SetLevel", &ProbeTarget::SetLevel);
  t.op("SetAmount", &ProbeTarget::SetAmount);
  t.op("Say", &ProbeTarget::Say);
}

// A member added to Probe stays out of reach of scene files until it has a line here.
OFFROAD_COMPONENT(Probe) {
  t.field("count", &Probe::count);
  t.field("speed", &Probe::speed);
  t.field("flag", &Probe::flag);
  t.field("label", &Probe::label);
  t.field("offset", &Probe::offset);
  t.field("turn", &Probe::turn);
  t.field("tint", &Probe::tint);
  t.field("target", &Probe::target);
  t.field("counter", &Probe::counter);
  t.field("sound", &Probe::sound);
  t.field("onFire", &Probe::onFire);
  t.field("items", &Probe::items);
  t.field("numbers", &Probe::numbers);
  t.field("counters", &Probe::counters);
  t.op("Fire", &Probe::Fire);
}

namespace contenttest {

namespace fs = std::filesystem;

SceneDir::SceneDir() {
  // The atomic serial separates folders within one process, as the process id does between
  // processes.
  static std::atomic<int> serial{0};
  fs::path p = fs::temp_directory_path() /
               ("offroad-content-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
  // Process ids are reused, so an earlier run may have left a folder of this name.
  fs::remove_all(p);
  fs::create_directories(p);
  path_ = p.string();
}

SceneDir::~SceneDir() {
  // The error_code form does not throw on a failed removal; an exception leaving a destructor
  // would end the program.
  std::error_code ec;
  fs::remove_all(path_, ec);
}

void SceneDir::write(const std::string& relative, const std::string& text) const {
  fs::path p = fs::path(path_) / relative;
  fs::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary);
  out << text;
  // A failed open leaves the stream failed too, so one check covers both.
  if (!out) throw std::runtime_error("cannot write " + p.string());
}

// Removing a file that does not exist is not an error.
void SceneDir::remove(const std::string& relative) const { fs::remove(fs::path(path_) / relative); }

std::string fixtureDir(const std::string& name) { return std::string(OFFROAD_TEST_DATA) + "/content/" + name; }

}  // namespace contenttest
