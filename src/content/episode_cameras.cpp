// episode_cameras.cpp - every cut scene and ending of the level controller has a camera.
#include "content/episode_cameras.h"

#include <functional>

namespace content {
namespace {

// Checks that the objects a GamePlay component lists as cut scenes or endings have a Camera to be
// seen through. The whole object tree is walked, the two list fields are picked out by label, and
// each path in them is resolved from the scene's roots to an object whose subtree is searched.
// Endings face a stricter rule about where the Camera sits. The plan is only read; results are
// messages appended to the caller's list.
bool hasComponent(const ObjectPlan& o, const std::string& type) {
  for (const ComponentPlan& c : o.components)
    if (c.type && c.type->name == type) return true;
  return false;
}

bool holdsCamera(const ObjectPlan& o) {
  if (hasComponent(o, "Camera")) return true;
  for (const ObjectPlan& child : o.children)
    if (holdsCamera(child)) return true;
  return false;
}

// Paths are full ones from the root. The "/" in the prefix test keeps "End" from matching
// "Ending/Cam", and the search descends only into the first object that matches.
const ObjectPlan* find(const std::vector<ObjectPlan>& objects, const std::string& path) {
  for (const ObjectPlan& o : objects) {
    if (o.path == path) return &o;
    if (path.compare(0, o.path.size() + 1, o.path + "/") == 0) return find(o.children, path);
  }
  return nullptr;
}

void forEachObject(const std::vector<ObjectPlan>& objects, const std::function<void(const ObjectPlan&)>& visit) {
  for (const ObjectPlan& o : objects) {
    visit(o);
    forEachObject(o.children, visit);
  }
}

void checkEntries(const ScenePlan& plan, const ObjectPlan& controller, const FieldPlan& field, bool ending,
                  std::vector<std::string>& errors) {
  if (!field.value.is_array()) return;
  for (size_t i = 0; i < field.value.size(); ++i) {
    if (!field.value[i].is_string()) continue;
    const std::string path = field.value[i].get<std::string>();
    const ObjectPlan* entry = find(plan.roots, path);
    // A path that leads to no object is passed over without a message here.
    if (!entry) continue;
    const std::string what = field.label + "[" + std::to_string(i) + "]";
    if (!holdsCamera(*entry)) {
      errors.push_back(locatedError(entry->file, entry->path, "",
                                    std::string(ending ? "an ending" : "a cut scene") + " (" + what +
                                        " of " + controller.path + ") holds no Camera: it would play on a black "
                                        "screen"));
    } else if (ending && (entry->children.empty() || !holdsCamera(entry->children.front()))) {
      // Reached when a Camera exists but sits on the ending itself or under a later child; any
      // depth below the first child is accepted.
      errors.push_back(locatedError(entry->file, entry->path, "",
                                    "an ending (" + what + " of " + controller.path +
                                        ") needs its Camera on its first child: the photo is taken through it"));
    }
  }
}

}  // namespace

void checkEpisodeCameras(const ScenePlan& plan, std::vector<std::string>& errors) {
  forEachObject(plan.roots, [&](const ObjectPlan& o) {
    for (const ComponentPlan& c : o.components) {
      // A component's type may be null, so it is tested before its name is read.
      if (!c.type || c.type->name != "GamePlay") continue;
      for (const FieldPlan& f : c.fields) {
        if (f.label == "GamePlay.cutScenes") checkEntries(plan, o, f, false, errors);
        if (f.label == "GamePlay.CompleteCutscenes") checkEntries(plan, o, f, true, errors);
      }
    }
  });
}

}  // namespace content
