// scene_plan.h - a scene file read and checked for shape, ready to be built any number of times.
//
// Reading a scene file resolves its includes, checks every key, name, transform, component
// type and field name, and keeps each field's JSON value for binding. What needs the built
// objects (references, operations of bindings, value kinds) is checked when the plan is
// built (scene_assembler.h). A plan is immutable once read; the library caches it per scene.
#pragma once
#include <filesystem>
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "content/clip_table.h"
#include "engine/registry.h"

namespace content {

struct FieldPlan {
  const eng::FieldInfo* info = nullptr;
  std::string label;  // "Type.field", as error messages name it
  nlohmann::json value;
};

struct ComponentPlan {
  const eng::TypeInfo* type = nullptr;
  std::vector<FieldPlan> fields;
};

struct ObjectPlan {
  std::string name;
  std::string path;  // hierarchy path from the scene root
  std::string file;  // the file that declares it (an included file for included objects)
  bool active = true;
  std::string tag = "Untagged";
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 scale{1.0f};
  std::vector<ComponentPlan> components;
  std::vector<ObjectPlan> children;
};

struct ScenePlan {
  std::string scene;
  std::string file;
  ClipTable clips;
  std::vector<ObjectPlan> roots;
  size_t objectCount = 0;
};

// "file: object path: field: message", leaving out the parts that are empty (the shape the
// field binders use, so that every message of a check reads alike).
std::string locatedError(const std::string& file, const std::string& objectPath, const std::string& field,
                         const std::string& message);

// Limits that keep a damaged or hostile file from exhausting the stack or memory.
constexpr size_t kMaxSceneDepth = 200;
constexpr size_t kMaxSceneObjects = 200000;

// Reads a file's text; false when it cannot. The library passes one that counts reads.
using FileSource = std::function<bool(const std::string& path, std::string& text)>;

// Reads scene `scene` from `file`; includes are resolved relative to the including file and
// must stay inside `root`. Every fault is appended to `errors` as
// "file: object path: field: message"; returns whether there was none.
bool readScenePlan(const std::string& scene, const std::filesystem::path& file, const std::filesystem::path& root,
                   const FileSource& source, ScenePlan& out, std::vector<std::string>& errors);

}  // namespace content
