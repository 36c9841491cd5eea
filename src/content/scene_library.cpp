// scene_library.cpp - scene lookup, the plan cache, checking and building.
#include "content/scene_library.h"

#include <algorithm>
#include <filesystem>

#include "content/close_match.h"
#include "content/episode_cameras.h"
#include "content/json_file.h"
#include "content/scene_assembler.h"
#include "engine/quoted_text.h"

namespace content {

namespace fs = std::filesystem;

namespace {

// Scene names come from scripts and the command line; keep them to one file in the folder.
bool isPlainSceneName(const std::string& name) {
  if (name.empty() || name.front() == '.') return false;
  return name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

std::string joinLines(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += (out.empty() ? "" : "\n") + l;
  return out;
}

}  // namespace

SceneLibrary::SceneLibrary(std::string dir) : dir_(std::move(dir)) {}

const ClipTable& SceneLibrary::clips() const {
  static const ClipTable kNone;
  return current_ ? current_->clips : kNone;
}

std::vector<std::string> SceneLibrary::sceneNames() const {
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(dir_, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->is_regular_file(ec) && it->path().extension() == ".json") names.push_back(it->path().stem().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

void SceneLibrary::forget() {
  cache_.clear();
}

std::shared_ptr<const ScenePlan> SceneLibrary::plan(const std::string& scene, std::vector<std::string>& errors,
                                                    bool& clean) {
  clean = false;
  auto cached = cache_.find(scene);
  if (cached != cache_.end()) return clean = true, cached->second;

  if (!isPlainSceneName(scene)) {
    errors.push_back(locatedError(dir_, "", "", eng::quoted(scene) + " is not a scene name (a file name without folders)"));
    return nullptr;
  }
  const fs::path file = fs::path(dir_) / (scene + ".json");
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) {
    // A long name would be echoed whole in the file path; name the folder instead.
    const std::string where = scene.size() <= eng::kQuotedPrefix ? file.lexically_normal().string() : dir_;
    errors.push_back(locatedError(where, "", "",
                                  "no scene " + eng::quoted(scene) + " in this folder" + didYouMean(scene, sceneNames())));
    return nullptr;
  }
  auto fresh = std::make_shared<ScenePlan>();
  FileSource countingSource = [this](const std::string& path, std::string& text) {
    ++filesRead_;
    return readTextFile(path, text);
  };
  clean = readScenePlan(scene, file, dir_, countingSource, *fresh, errors);
  if (clean) cache_[scene] = fresh;  // buildInto drops it again should binding fail
  return fresh;
}

bool SceneLibrary::buildInto(eng::Engine& engine, const std::string& scene, std::vector<std::string>& errors) {
  bool clean = false;
  std::shared_ptr<const ScenePlan> p = plan(scene, errors, clean);
  if (!p) return false;
  if (!clean) {
    // The scene will not load; bind what could be read, in a scratch engine, only to report
    // the remaining faults too.
    eng::Engine scratch;
    scratch.beginBuild();
    assembleScene(*p, scratch, errors);
    return false;
  }
  if (!assembleScene(*p, engine, errors)) {
    cache_.erase(scene);  // only plans that built cleanly are kept; a fixed file is read again
    return false;
  }
  current_ = p;
  return true;
}

bool SceneLibrary::check(const std::string& scene, std::vector<std::string>& errors) {
  const size_t before = errors.size();
  const std::shared_ptr<const ScenePlan> previous = current_;
  {
    eng::Engine scratch;  // current until it goes out of scope; nothing wakes in build mode
    scratch.beginBuild();
    // What only a whole, sound scene can show: an episode that would play unfilmed.
    if (buildInto(scratch, scene, errors)) checkEpisodeCameras(*current_, errors);
  }
  current_ = previous;  // a check does not change what the live game plays
  return errors.size() == before;
}

bool SceneLibrary::build(eng::Engine& engine, const std::string& scene, std::string& error) {
  std::vector<std::string> errors;
  if (engine.building()) {
    bool ok = buildInto(engine, scene, errors);
    if (!ok) error = joinLines(errors);
    return ok;
  }
  const size_t rootsBefore = engine.roots().size();
  engine.beginBuild();
  bool ok = buildInto(engine, scene, errors);
  if (!ok) {
    std::vector<eng::GameObject*> made(engine.roots().begin() + static_cast<std::ptrdiff_t>(rootsBefore),
                                       engine.roots().end());
    for (eng::GameObject* o : made) engine.destroy(o);
    error = joinLines(errors);
  }
  engine.endBuild();
  return ok;
}

eng::Engine::SceneBuilder makeSceneBuilder(std::shared_ptr<SceneLibrary> library) {
  return [library](eng::Engine& engine, const std::string& scene, std::string& error) {
    return library->build(engine, scene, error);
  };
}

}  // namespace content
