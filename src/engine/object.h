// object.h - scene objects: hierarchy, active flags, tags, transforms and components.
//
// The engine owns every GameObject. Game code holds ObjRef handles (refs.h) and uses raw
// pointers only within one step. Active in hierarchy = active and every parent active.
#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"

namespace eng {

class Engine;

class GameObject {
 public:
  GameObject(Engine& engine, std::string name);
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  Handle handle() const { return handle_; }
  Engine& engine() const { return engine_; }
  const std::string& name() const { return name_; }
  // "Parent/Child/Grandchild" from the scene root.
  std::string path() const;

  // --- Activation ---------------------------------------------------------------------------
  // Changing the flag runs onEnable/onDisable (and awake on first activation) for every
  // object of the subtree whose state in hierarchy changes, and is traced.
  bool activeSelf() const { return active_; }
  bool activeInHierarchy() const { return inHierarchy_ && !destroyPending_; }
  void setActive(bool active);

  // --- Tag ----------------------------------------------------------------------------------
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }

  // --- Hierarchy ----------------------------------------------------------------------------
  GameObject* parent() const { return parent_; }
  size_t childCount() const { return children_.size(); }
  GameObject* child(size_t index) const { return index < children_.size() ? children_[index] : nullptr; }
  const std::vector<GameObject*>& children() const { return children_; }
  GameObject* findChild(const std::string& name) const;
  // Reparents; with keepWorldPose the world position and rotation stay where they were.
  // A null parent makes it a scene root.
  void setParent(GameObject* parent, bool keepWorldPose = true);

  // --- Transform ----------------------------------------------------------------------------
  // Local values are relative to the parent; world values are computed through the chain.
  const glm::vec3& localPosition() const { return localPosition_; }
  const glm::quat& localRotation() const { return localRotation_; }
  const glm::vec3& localScale() const { return localScale_; }
  void setLocalPosition(const glm::vec3& p);
  void setLocalRotation(const glm::quat& q);
  void setLocalScale(const glm::vec3& s);

  glm::vec3 position() const;
  glm::quat rotation() const;
  void setPosition(const glm::vec3& world);
  void setRotation(const glm::quat& world);
  glm::mat4 worldMatrix() const;
  glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
  // Orbits the object around a world point about a world axis by `degrees`, turning it by the
  // same angle. A positive angle about +Y turns forward (+Z) towards the right (+X).
  void rotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees);
  // Counts every change of this object's own transform; physics uses it to notice teleports.
  uint64_t transformVersion() const { return transformVersion_; }

  // --- Components ---------------------------------------------------------------------------
  template <class T>
  T* getComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  Component* getComponent(const std::string& typeName) const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  // Adds a component (the loader and tests use this). If the object is already active in
  // hierarchy the component wakes at once.
  Component* addComponent(std::unique_ptr<Component> component, const TypeInfo* type = nullptr);
  template <class T>
  T* addComponent() {
    return static_cast<T*>(addComponent(std::make_unique<T>()));
  }

  bool survivesLoad() const { return survivesLoad_; }
  bool destroyed() const { return destroyPending_; }

 private:
  friend class Engine;
  void touchTransform() { ++transformVersion_; }
  // Recomputes the cached in-hierarchy flag down the subtree, collecting objects whose flag flipped.
  void refreshHierarchy(std::vector<Handle>& changed);

  Engine& engine_;
  Handle handle_;
  std::string name_;
  std::string tag_ = "Untagged";
  bool active_ = true;
  bool inHierarchy_ = true;
  bool survivesLoad_ = false;
  bool destroyPending_ = false;
  GameObject* parent_ = nullptr;
  std::vector<GameObject*> children_;
  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale_{1.0f};
  uint64_t transformVersion_ = 0;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace eng
