// Test-only components with a field of every kind, and a scratch folder for scene files.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/refs.h"
#include "engine/values.h"

namespace contenttest {

// A component other probes point at; counts its wakes and the operations called on it.
struct ProbeTarget : eng::Component {
  static int wakes;
  int hits = 0;
  int level = -1;
  float amount = 0;
  std::string word;
  void awake() override { ++wakes; }
  void Hit() { ++hits; }
  void SetLevel(int l) { level = l; }
  void SetAmount(float a) { amount = a; }
  void Say(std::string w) { word = std::move(w); }
};

// One field of every kind the scene files can set.
struct Probe : eng::Component {
  int count = 0;
  float speed = 0;
  bool flag = false;
  std::string label;
  glm::vec3 offset{0.0f};
  glm::quat turn{1, 0, 0, 0};
  eng::Color tint;
  eng::ObjRef target;
  eng::CompRef<ProbeTarget> counter;
  eng::ClipRef sound;
  eng::Bindings onFire;
  std::vector<eng::ObjRef> items;
  std::vector<int> numbers;
  std::vector<eng::CompRef<ProbeTarget>> counters;

  // What the references held when the component woke: fields are bound before anything wakes.
  bool targetBoundAtAwake = false;
  void awake() override { targetBoundAtAwake = static_cast<bool>(target); }
  void Fire() { eng::runBindings(onFire); }
};

// A folder of scene files under the system's temporary folder, removed afterwards.
class SceneDir {
 public:
  SceneDir();
  ~SceneDir();
  SceneDir(const SceneDir&) = delete;
  SceneDir& operator=(const SceneDir&) = delete;

  const std::string& path() const { return path_; }
  // Writes `text` to <dir>/<relative>, creating folders.
  void write(const std::string& relative, const std::string& text) const;
  void remove(const std::string& relative) const;

 private:
  std::string path_;
};

// The fixtures under tests/fixtures/content/<name>.
std::string fixtureDir(const std::string& name);

}  // namespace contenttest
