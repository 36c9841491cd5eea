// terrain_files.cpp - resolving terrain files and keeping routes on them.
#include "content/terrain_files.h"

#include <glm/gtc/quaternion.hpp>

#include "world/scenery_list.h"
#include "world/terrain_map.h"
#include "engine/quoted_text.h"

namespace content {
namespace fs = std::filesystem;

namespace {

// Turns the file names in a scene plan into canonical paths inside the scene folder, and checks
// that routes stay on the ground beside them. resolveDataFile() does the shared work for terrain
// and scenery, which differ in the reader they pass. The route check needs the names resolved
// first, since it loads the map again by the path stored in the field.
std::string canonicalText(const fs::path& p) {
  std::error_code ec;
  fs::path c = fs::weakly_canonical(p, ec);
  return (ec ? p.lexically_normal() : c).string();
}

// Returns a pointer into the plan, or null. The string test lets the caller use get<std::string>()
// without a throw.
const FieldPlan* heightmapField(const ObjectPlan& o) {
  for (const ComponentPlan& c : o.components)
    if (c.type && c.type->name == "TerrainCollider")
      for (const FieldPlan& f : c.fields)
        if (f.label == "TerrainCollider.heightmap" && f.value.is_string()) return &f;
  return nullptr;
}

bool hasEditorPath(const ObjectPlan& o) {
  for (const ComponentPlan& c : o.components)
    if (c.type && c.type->name == "EditorPath") return true;
  return false;
}

// Works in the frame of the siblings' shared parent, so no world transform is needed; a route is
// compared only with terrains under the same parent.
void checkSiblings(const std::vector<ObjectPlan>& siblings, std::vector<std::string>& errors) {
  for (const ObjectPlan& ground : siblings) {
    const FieldPlan* field = heightmapField(ground);
    if (!field) continue;
    std::string problem;
    auto map = world::loadTerrainMap(field->value.get<std::string>(), problem);
    if (!map) continue;  // reported where the field was read
    const glm::quat toGround = glm::inverse(ground.rotation);
    for (const ObjectPlan& route : siblings) {
      if (!hasEditorPath(route)) continue;
      for (const ObjectPlan& point : route.children) {
        const glm::vec3 inParent = route.position + route.rotation * (route.scale * point.position);
        // Undoes the ground's own placement. Without rotation, a ground at x 10 with scale 2 and a
        // point at x 24 give (24 - 10) / 2 = 7 on the map.
        const glm::vec3 local = toGround * (inParent - ground.position) / ground.scale;
        if (map->contains(local.x, local.z)) continue;
        errors.push_back(locatedError(point.file, point.path, "position",
                                      "the route leaves the terrain of " + ground.path + " (" +
                                          fs::path(field->value.get<std::string>()).filename().string() + ", " +
                                          std::to_string(static_cast<int>(map->width())) + " x " +
                                          std::to_string(static_cast<int>(map->depth())) + " m)"));
        break;  // one fault a route says enough
      }
    }
  }
  for (const ObjectPlan& o : siblings) checkSiblings(o.children, errors);
}

}  // namespace

namespace {

// Resolves a data file's name and reads it with `read` (false with its problem).
template <typename Read>
bool resolveDataFile(const fs::path& sceneFile, const std::string& rootKey, nlohmann::json& value, const char* what,
                     std::string& problem, Read read) {
  if (!value.is_string() || value.get<std::string>().empty()) {
    problem = std::string("expected the name of a ") + what + " file, relative to this file";
    return false;
  }
  const std::string name = value.get<std::string>();
  // Settles ".." and symbolic links before the folder test below; a path whose end does not exist
  // is accepted too, which leaves a missing file for `read` to report.
  const std::string path = canonicalText(sceneFile.parent_path() / name);
  // A matching prefix is not enough: with "/game/scenes" as rootKey, "/game/scenes2/a" matches but
  // has '2' where '/' must stand.
  if (path.size() <= rootKey.size() || path.compare(0, rootKey.size(), rootKey) != 0 ||
      (rootKey.back() != '/' && path[rootKey.size()] != '/')) {
    problem = eng::quoted(name) + " lies outside the scene folder";
    return false;
  }
  std::string why;
  if (!read(path, why)) {
    problem = (sceneFile.parent_path() / name).lexically_normal().string() + ": " + why;
    return false;
  }
  // Written only on success; after a failure the field keeps the name it was given.
  value = path;
  return true;
}

}  // namespace

bool resolveTerrainFile(const fs::path& sceneFile, const std::string& rootKey, nlohmann::json& value,
                        std::string& problem) {
  return resolveDataFile(sceneFile, rootKey, value, "terrain", problem, [](const std::string& path, std::string& why) {
    return world::loadTerrainMap(path, why) != nullptr;
  });
}

bool resolveSceneryFile(const fs::path& sceneFile, const std::string& rootKey, nlohmann::json& value,
                        std::string& problem) {
  return resolveDataFile(sceneFile, rootKey, value, "scenery", problem, [](const std::string& path, std::string& why) {
    return world::loadSceneryList(path, why) != nullptr;
  });
}

void checkRoutesOnTerrain(const ScenePlan& plan, std::vector<std::string>& errors) {
  checkSiblings(plan.roots, errors);
}

}  // namespace content
