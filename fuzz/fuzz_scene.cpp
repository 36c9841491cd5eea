// Fuzzes the scene reader and binder: the input is a scene file, optionally followed by a line
// "//--" and a fragment it may include as "fuzz_fragment.json". Every other include is served
// from the game's own scene folder, so inputs seeded from real scenes reach real fragments.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "content/json_file.h"
#include "content/scene_assembler.h"
#include "content/scene_plan.h"
#include "engine/engine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  namespace fs = std::filesystem;
  static const fs::path root = fs::path(OFFROAD_SOURCE_DIR) / "scenes";
  static const fs::path mainFile = root / "Fuzz.json";
  static const fs::path fragmentFile = root / "fuzz_fragment.json";
  const std::string input(reinterpret_cast<const char*>(data), size);
  const size_t split = input.find("\n//--\n");
  const std::string scene = input.substr(0, split);
  const std::string fragment = split == std::string::npos ? std::string() : input.substr(split + 6);

  content::FileSource source = [&](const std::string& path, std::string& text) {
    if (fs::path(path) == mainFile) return text = scene, true;
    if (fs::path(path) == fragmentFile) return text = fragment, split != std::string::npos;
    return content::readTextFile(path, text);
  };
  content::ScenePlan plan;
  std::vector<std::string> errors;
  const bool clean = content::readScenePlan("Fuzz", mainFile, root, source, plan, errors);
  // Bind what was read, as a scene check does: in a scratch engine in which nothing wakes.
  eng::Engine scratch;
  scratch.beginBuild();
  content::assembleScene(plan, scratch, errors);
  (void)clean;
  return 0;
}
