// scene_assembler.cpp - the object pass and the binding pass.
#include "content/scene_assembler.h"

#include <unordered_map>

#include "engine/object.h"

namespace content {
namespace {

// Turns a checked plan into live objects in two passes over one Assembler. createAll walks the
// tree parent first, making objects and components and filling the lookup tables. bindAll then
// sets the fields, resolving references through those tables. The records hold pointers into the
// plan, so the plan must stay unchanged until binding ends.
struct BuiltComponent {
  const ComponentPlan* plan;
  eng::Component* component;
};

struct BuiltObject {
  const ObjectPlan* plan;
  std::vector<BuiltComponent> components;
};

class Assembler {
 public:
  Assembler(const ScenePlan& plan, eng::Engine& engine) : plan_(plan), engine_(engine) {
    built_.reserve(plan.objectCount);
    byPath_.reserve(plan.objectCount);
  }

  void createAll() {
    for (const auto& root : plan_.roots) create(root, nullptr);
  }

  // True only when this call added no fault; faults already in the list do not count against it.
  // Binding goes on after a fault, so one run can report several.
  bool bindAll(std::vector<std::string>& errors) {
    eng::BindContext ctx;
    ctx.errors = &errors;
    ctx.findObject = [this](const std::string& path) -> eng::GameObject* {
      auto it = byPath_.find(path);
      return it == byPath_.end() ? nullptr : it->second;
    };
    ctx.clipExists = [this](const std::string& name) { return plan_.clips.contains(name); };
    ctx.findComponent = [this](const std::string& typeName, const std::string& onPath) -> eng::Component* {
      // Without a path the first component of that type in scene order answers; with one, only the
      // object at that path is asked.
      if (onPath.empty()) {
        auto it = firstOfType_.find(typeName);
        return it == firstOfType_.end() ? nullptr : it->second;
      }
      auto it = byPath_.find(onPath);
      return it == byPath_.end() ? nullptr : it->second->getComponent(typeName);
    };
    const size_t before = errors.size();
    for (const BuiltObject& obj : built_) {
      ctx.file = obj.plan->file;
      ctx.objectPath = obj.plan->path;
      for (const BuiltComponent& c : obj.components) {
        for (const FieldPlan& f : c.plan->fields) {
          ctx.field = f.label;
          f.info->bind(*c.component, f.value, ctx);
        }
      }
    }
    return errors.size() == before;
  }

 private:
  void create(const ObjectPlan& p, eng::GameObject* parent) {
    eng::GameObject* o = engine_.createObject(p.name, parent, p.active);
    o->setTag(p.tag);
    o->setLocalPosition(p.position);
    o->setLocalRotation(p.rotation);
    o->setLocalScale(p.scale);
    // emplace keeps the first object should two share a path.
    byPath_.emplace(p.path, o);
    BuiltObject b{&p, {}};
    b.components.reserve(p.components.size());
    for (const ComponentPlan& cp : p.components) {
      eng::Component* c = o->addComponent(cp.type->create(), cp.type);
      firstOfType_.emplace(cp.type->name, c);  // keeps the first in scene order
      b.components.push_back({&cp, c});
    }
    // Recorded before the children are made, so bindAll visits a parent before its descendants, in
    // file order.
    built_.push_back(std::move(b));
    for (const ObjectPlan& child : p.children) create(child, o);
  }

  const ScenePlan& plan_;
  eng::Engine& engine_;
  std::vector<BuiltObject> built_;
  std::unordered_map<std::string, eng::GameObject*> byPath_;
  std::unordered_map<std::string, eng::Component*> firstOfType_;
};

}  // namespace

bool assembleScene(const ScenePlan& plan, eng::Engine& engine, std::vector<std::string>& errors) {
  Assembler a(plan, engine);
  a.createAll();
  return a.bindAll(errors);
}

}  // namespace content
