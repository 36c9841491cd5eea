// scene_plan.cpp - reading a scene file and its includes into a plan, collecting every fault.
#include "content/scene_plan.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>

#include "content/close_match.h"
#include "content/euler_angles.h"
#include "content/json_file.h"
#include "content/terrain_files.h"
#include "engine/quoted_text.h"

namespace content {

namespace fs = std::filesystem;

// Reads a scene file and the fragments it includes into a tree of object plans, collecting faults
// as it goes instead of stopping at the first. Control runs from readScene into readList and
// readEntry, which hands an entry to readObject or readInclude; both lead back to readEntry, so
// nesting and includes recurse together. The reader's shared state is the cache of parsed files
// and the stack of files now open. Route checks against the terrain follow once the tree is read.
// Messages are joined by locatedError, which skips an empty path or field.
std::string locatedError(const std::string& file, const std::string& objectPath, const std::string& field,
                         const std::string& message) {
  std::string where = file;
  if (!objectPath.empty()) where += ": " + objectPath;
  if (!field.empty()) where += ": " + field;
  return where + ": " + message;
}

namespace {

const std::vector<std::string> kSceneKeys = {"scene", "clips", "objects"};
// "include" is absent because readEntry sends such entries to readInclude before these keys are
// checked.
const std::vector<std::string> kObjectKeys = {"name",     "active", "tag",        "position", "rotation",
                                              "euler",    "scale",  "components", "children"};

std::vector<std::string> fieldNames(const eng::TypeInfo& type) {
  std::vector<std::string> names;
  for (const auto& f : type.fields) names.push_back(f.name);
  return names;
}

// Paths compare by their canonical form so that "a/../b.json" and "b.json" are one file.
std::string canonicalKey(const fs::path& p) {
  // weakly_canonical also accepts a path whose last parts do not exist, so a missing file still
  // gets a key. On an error the form cleaned by text alone stands in.
  std::error_code ec;
  fs::path c = fs::weakly_canonical(p, ec);
  return (ec ? p.lexically_normal() : c).string();
}

// A bare prefix match is not enough: with root "/data/scenes", the file "/data/scenes2/a.json"
// matches all 12 characters, but the next one is "2", not "/", so it is outside. The root itself
// does not count as inside.
bool isInside(const std::string& canonicalFile, const std::string& canonicalRoot) {
  if (canonicalFile.size() <= canonicalRoot.size()) return false;
  if (canonicalFile.compare(0, canonicalRoot.size(), canonicalRoot) != 0) return false;
  return canonicalRoot.back() == '/' || canonicalFile[canonicalRoot.size()] == '/';
}

// Serves one plan. It keeps references to the source, the plan and the error list, so these must
// outlive it.
class SceneReader {
 public:
  SceneReader(const fs::path& root, const FileSource& source, ScenePlan& plan, std::vector<std::string>& errors)
      : rootKey_(canonicalKey(root)), source_(source), plan_(plan), errors_(errors) {}

  void readScene(const std::string& scene, const fs::path& file) {
    const std::string label = file.lexically_normal().string();
    plan_.scene = scene;
    plan_.file = label;
    // The empty origin tells load that this is the scene file itself, not an include.
    const nlohmann::json* doc = load(file, label, "", "");
    if (!doc) return;
    if (!doc->is_object()) {
      fault(label, "", "", std::string("a scene file holds an object, found ") + eng::jsonTypeName(*doc));
      return;
    }
    // An unknown key is reported but does not stop the reading, so later faults still show.
    for (auto it = doc->begin(); it != doc->end(); ++it)
      if (std::find(kSceneKeys.begin(), kSceneKeys.end(), it.key()) == kSceneKeys.end())
        fault(label, "", it.key(), "unknown key" + didYouMean(it.key(), kSceneKeys));
    if (doc->contains("scene")) {
      const auto& name = (*doc)["scene"];
      if (!name.is_string())
        fault(label, "", "scene", std::string("expected a text, found ") + eng::jsonTypeName(name));
      else if (name.get<std::string>() != scene)
        fault(label, "", "scene", "names " + eng::quoted(name.get<std::string>()) + " but the file is scene " + eng::quoted(scene));
    }
    if (doc->contains("clips")) ClipTable::read((*doc)["clips"], label, plan_.clips, errors_);
    if (!doc->contains("objects")) {
      fault(label, "", "objects", "missing; a scene lists its objects here");
      return;
    }
    // The scene file goes on the stack as well, so a fragment that includes it is caught as a
    // cycle.
    stack_.push_back(canonicalKey(file));
    stackLabels_.push_back(label);
    readList((*doc)["objects"], label, file.parent_path(), "", "objects", 0, plan_.roots);
    stack_.pop_back();
    stackLabels_.pop_back();
  }

 private:
  void fault(const std::string& file, const std::string& path, const std::string& field, const std::string& msg) {
    errors_.push_back(locatedError(file, path, field, msg));
  }

  // Reads and parses a file once per plan; later includes of the same file reuse it. Null when
  // the file cannot be read or parsed (reported once).
  const nlohmann::json* load(const fs::path& file, const std::string& label, const std::string& fromFile,
                             const std::string& fromPath) {
    const std::string key = canonicalKey(file);
    auto cached = parsed_.find(key);
    // A file that failed before gives null again without a second message.
    if (cached != parsed_.end()) return cached->second ? &*cached->second : nullptr;
    std::string text;
    std::optional<nlohmann::json> doc;
    if (!source_(file.string(), text)) {
      if (fromFile.empty())
        fault(label, "", "", "cannot read the scene file");
      else
        fault(fromFile, fromPath, "include", "cannot read \"" + label + "\"");
    } else {
      doc = parseJsonText(text, label, errors_);
    }
    // A failed read is stored too, as an empty optional. The returned pointer stays good while
    // nested includes add entries, because std::map does not move its elements.
    auto& slot = parsed_[key];
    slot = std::move(doc);
    return slot ? &*slot : nullptr;
  }

  // An "objects" or "children" list. Included objects join the list in place of their entry.
  void readList(const nlohmann::json& list, const std::string& file, const fs::path& dir, const std::string& parentPath,
                const char* listKey, size_t depth, std::vector<ObjectPlan>& out) {
    if (!list.is_array()) {
      fault(file, parentPath, listKey, std::string("expected an array of objects, found ") + eng::jsonTypeName(list));
      return;
    }
    // Included objects have joined the list by the time names are compared, since readInclude adds
    // to it through readEntry. A fragment therefore gets no separate check, and a clash is
    // reported once, at the later object.
    const size_t first = out.size();
    for (size_t i = 0; i < list.size(); ++i) readEntry(list[i], file, dir, parentPath, listKey, i, depth, out);
    // Sibling names must be unique, across included files too, or paths would be ambiguous.
    std::set<std::string> seen;
    for (size_t i = 0; i < first; ++i) seen.insert(out[i].name);
    for (size_t i = first; i < out.size(); ++i) {
      if (!seen.insert(out[i].name).second)
        fault(out[i].file, out[i].path, "name",
              "another object " + (parentPath.empty() ? std::string("at the scene root") : "under \"" + parentPath + "\"") +
                  " is already named " + eng::quoted(out[i].name));
    }
  }

  void readEntry(const nlohmann::json& entry, const std::string& file, const fs::path& dir,
                 const std::string& parentPath, const char* listKey, size_t index, size_t depth,
                 std::vector<ObjectPlan>& out) {
    // Places an entry before its name is known: index 2 under "Canvas" gives "Canvas/children[2]",
    // and the first root gives "objects[0]".
    const std::string slot = (parentPath.empty() ? "" : parentPath + "/") + listKey + "[" + std::to_string(index) + "]";
    if (!entry.is_object()) {
      fault(file, slot, "", std::string("expected an object, found ") + eng::jsonTypeName(entry));
      return;
    }
    // Comes before the depth and count limits because an include entry makes no object itself; the
    // entries it brings in pass through here with the same depth.
    if (entry.contains("include")) {
      readInclude(entry, file, dir, parentPath, slot, depth, out);
      return;
    }
    // Roots have depth 0, so the deepest level accepted is kMaxSceneDepth - 1.
    if (depth >= kMaxSceneDepth) {
      fault(file, slot, "", "objects nest deeper than " + std::to_string(kMaxSceneDepth) + " levels");
      return;
    }
    if (plan_.objectCount >= kMaxSceneObjects) {
      // Reported once; without the flag each further entry would repeat the message.
      if (!tooMany_) fault(file, slot, "", "the scene has more than " + std::to_string(kMaxSceneObjects) + " objects");
      tooMany_ = true;
      return;
    }
    ObjectPlan obj;
    // readObject can fail only before it reads children, so a dropped object leaves none of its
    // descendants in the count.
    if (readObject(entry, file, dir, parentPath, slot, depth, obj)) {
      ++plan_.objectCount;
      out.push_back(std::move(obj));
    }
  }

  void readInclude(const nlohmann::json& entry, const std::string& file, const fs::path& dir,
                   const std::string& parentPath, const std::string& slot, size_t depth, std::vector<ObjectPlan>& out) {
    // Extra keys are faults, yet the include is still followed so that the fragment is checked
    // too.
    for (auto it = entry.begin(); it != entry.end(); ++it)
      if (it.key() != "include") fault(file, slot, it.key(), "an include entry takes no other keys");
    const auto& target = entry["include"];
    if (!target.is_string() || target.get<std::string>().empty()) {
      fault(file, slot, "include", "expected the path of a scene fragment, relative to this file");
      return;
    }
    const std::string relative = target.get<std::string>();
    const fs::path path = (dir / relative).lexically_normal();
    const std::string key = canonicalKey(path);
    // An absolute path is refused even if it points into the folder. Testing the canonical key
    // also catches "../" steps and links that lead out of it.
    if (fs::path(relative).is_absolute() || !isInside(key, rootKey_)) {
      fault(file, slot, "include", eng::quoted(relative) + " lies outside the scene folder");
      return;
    }
    // Only files still being read count as a cycle, so two entries may include the same fragment
    // side by side. If a.json includes b.json and that includes a.json, the chain reads "a.json ->
    // b.json -> a.json".
    if (std::find(stack_.begin(), stack_.end(), key) != stack_.end()) {
      std::string chain;
      for (const auto& f : stackLabels_) chain += f + " -> ";
      fault(file, slot, "include", eng::quoted(relative) + " includes itself (" + chain + path.string() + ")");
      return;
    }
    const std::string label = path.string();
    // The including file and slot go along so that an unreadable fragment is reported where it was
    // asked for.
    const nlohmann::json* doc = load(path, label, file, slot);
    if (!doc) return;
    if (!doc->is_array() && !doc->is_object()) {
      fault(label, "", "", std::string("a fragment holds an object or an array of objects, found ") +
                               eng::jsonTypeName(*doc));
      return;
    }
    // Both stacks grow and shrink together; the early returns above come before the push, so they
    // leave nothing behind.
    stack_.push_back(key);
    stackLabels_.push_back(label);
    if (doc->is_array()) {
      // The parent path and depth pass through unchanged, so the objects get the paths they would
      // have if written in place. The folder becomes the fragment's own, which makes its nested
      // includes relative to it.
      for (size_t i = 0; i < doc->size(); ++i)
        readEntry((*doc)[i], label, path.parent_path(), parentPath, "fragment", i, depth, out);
    } else {
      readEntry(*doc, label, path.parent_path(), parentPath, "fragment", 0, depth, out);
    }
    stack_.pop_back();
    stackLabels_.pop_back();
  }

  // False means either that the key is absent, which is no fault, or that bindFloats refused the
  // value. Callers with no default in `out` must not use it then.
  bool readVector(const nlohmann::json& entry, const char* key, const std::string& file, const std::string& path,
                  float* out, int n, const char* what) {
    if (!entry.contains(key)) return false;
    eng::BindContext ctx;
    ctx.file = file;
    ctx.objectPath = path;
    ctx.field = key;
    ctx.errors = &errors_;
    return eng::bindFloats(out, n, entry[key], ctx, what);
  }

  // Returns false only when the object has no usable name (it is then left out).
  bool readObject(const nlohmann::json& entry, const std::string& file, const fs::path& dir,
                  const std::string& parentPath, const std::string& slot, size_t depth, ObjectPlan& obj) {
    // The fragment's own file, not the scene's, so that faults found later while binding point to
    // the text the author must edit.
    obj.file = file;
    // The entry is const, and nlohmann leaves operator[] on a const object undefined for an absent
    // key, hence the contains test first here and below.
    const nlohmann::json* name = entry.contains("name") ? &entry["name"] : nullptr;
    if (!name || !name->is_string()) {
      fault(file, slot, "name", name ? std::string("expected a text, found ") + eng::jsonTypeName(*name)
                                     : std::string("missing; every object needs a name"));
      return false;
    }
    obj.name = name->get<std::string>();
    if (obj.name.empty()) return fault(file, slot, "name", "must not be empty"), false;
    // A name "A/B" would have the same path as a child "B" of "A".
    if (obj.name.find('/') != std::string::npos)
      return fault(file, slot, "name", eng::quoted(obj.name) + " contains \"/\", which separates path parts"), false;
    obj.path = parentPath.empty() ? obj.name : parentPath + "/" + obj.name;

    for (auto it = entry.begin(); it != entry.end(); ++it)
      if (std::find(kObjectKeys.begin(), kObjectKeys.end(), it.key()) == kObjectKeys.end())
        fault(file, obj.path, it.key(), "unknown key" + didYouMean(it.key(), kObjectKeys));

    if (entry.contains("active")) {
      if (entry["active"].is_boolean()) obj.active = entry["active"].get<bool>();
      else fault(file, obj.path, "active", std::string("expected true or false, found ") + eng::jsonTypeName(entry["active"]));
    }
    if (entry.contains("tag")) {
      if (entry["tag"].is_string() && !entry["tag"].get<std::string>().empty()) obj.tag = entry["tag"].get<std::string>();
      else fault(file, obj.path, "tag", "expected a non-empty text");
    }
    // Passing the address of x relies on glm keeping x, y and z next to each other.
    readVector(entry, "position", file, obj.path, &obj.position.x, 3, "a vector [x, y, z]");
    readVector(entry, "scale", file, obj.path, &obj.scale.x, 3, "a vector [x, y, z]");
    if (entry.contains("rotation") && entry.contains("euler"))
      fault(file, obj.path, "rotation", "give \"rotation\" or \"euler\", not both");
    float q[4];
    if (readVector(entry, "rotation", file, obj.path, q, 4, "a quaternion [x, y, z, w]")) {
      // The file puts w last, while this glm constructor takes it first: [0, 0, 0, 1] becomes w =
      // 1, no rotation.
      glm::quat r(q[3], q[0], q[1], q[2]);
      float len = glm::length(r);
      // Written as a negated comparison so that a NaN length fails as well. Other lengths are
      // scaled to one: [0, 0, 0, 2] has length 2 and becomes [0, 0, 0, 1].
      if (!(len > 1e-6f) || !std::isfinite(len)) fault(file, obj.path, "rotation", "a rotation needs a non-zero quaternion");
      else obj.rotation = r / len;
    }
    glm::vec3 euler;
    if (readVector(entry, "euler", file, obj.path, &euler.x, 3, "angles [x, y, z] in degrees"))
      obj.rotation = eulerDegreesToQuat(euler);

    if (entry.contains("components")) readComponents(entry["components"], file, obj);
    // Children take this object's finished path as their prefix and count one level deeper.
    if (entry.contains("children")) readList(entry["children"], file, dir, obj.path, "children", depth + 1, obj.children);
    return true;
  }

  // A faulty entry is skipped and the rest are still read. Faults name the slot, such as
  // "components[1]", until the type is known, and "Type.field" after that.
  void readComponents(const nlohmann::json& list, const std::string& file, ObjectPlan& obj) {
    if (!list.is_array()) {
      fault(file, obj.path, "components", std::string("expected an array, found ") + eng::jsonTypeName(list));
      return;
    }
    for (size_t i = 0; i < list.size(); ++i) {
      const auto& c = list[i];
      const std::string slot = "components[" + std::to_string(i) + "]";
      if (!c.is_object()) {
        fault(file, obj.path, slot, std::string("expected an object, found ") + eng::jsonTypeName(c));
        continue;
      }
      if (!c.contains("type") || !c["type"].is_string()) {
        fault(file, obj.path, slot, "needs \"type\": the component's type name");
        continue;
      }
      const std::string typeName = c["type"].get<std::string>();
      const eng::TypeInfo* type = eng::Registry::instance().find(typeName);
      if (!type) {
        fault(file, obj.path, slot,
              "unknown component type " + eng::quoted(typeName) + didYouMean(typeName, eng::Registry::instance().names()));
        continue;
      }
      ComponentPlan plan{type, {}};
      // nlohmann's default object is sorted by key, so fields are planned, and later bound, in key
      // order and not in the order written.
      for (auto it = c.begin(); it != c.end(); ++it) {
        if (it.key() == "type") continue;
        const eng::FieldInfo* field = type->field(it.key());
        if (!field) {
          fault(file, obj.path, typeName + "." + it.key(),
                typeName + " has no field " + eng::quoted(it.key()) + didYouMean(it.key(), fieldNames(*type)));
          continue;
        }
        FieldPlan fp{field, typeName + "." + it.key(), it.value()};
        std::string problem;
        // Terrain and scenery paths are checked against the file that names them and the scene
        // folder. A field that fails is left out of the plan, so binding does not meet it again.
        if (fp.label == "TerrainCollider.heightmap" && !resolveTerrainFile(fs::path(file), rootKey_, fp.value, problem)) {
          fault(file, obj.path, fp.label, problem);
          continue;
        }
        if (fp.label == "SceneryCollider.file" && !resolveSceneryFile(fs::path(file), rootKey_, fp.value, problem)) {
          fault(file, obj.path, fp.label, problem);
          continue;
        }
        plan.fields.push_back(std::move(fp));
      }
      // Kept even when some of its fields were dropped, so that references to this component can
      // still resolve when the rest is bound.
      obj.components.push_back(std::move(plan));
    }
  }

  std::string rootKey_;
  const FileSource& source_;
  ScenePlan& plan_;
  std::vector<std::string>& errors_;
  // Keyed by canonical path; an empty value marks a file that could not be read or parsed.
  std::map<std::string, std::optional<nlohmann::json>> parsed_;
  std::vector<std::string> stack_;        // canonical paths of the files being read
  std::vector<std::string> stackLabels_;  // the same files as messages name them
  bool tooMany_ = false;
};

}  // namespace

bool readScenePlan(const std::string& scene, const fs::path& file, const fs::path& root, const FileSource& source,
                   ScenePlan& out, std::vector<std::string>& errors) {
  // Only faults added from here on decide the result, so the caller may pass a list that already
  // holds some.
  const size_t before = errors.size();
  SceneReader(root, source, out, errors).readScene(scene, file);
  // Runs even after reading faults, on whatever part of the plan was filled.
  checkRoutesOnTerrain(out, errors);
  return errors.size() == before;
}

}  // namespace content
