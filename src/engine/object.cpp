// object.cpp - scene object hierarchy, activation and transforms.
#include "engine/object.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/trace.h"

namespace eng {

// Objects form a tree in which each node stores only its local pose; world poses are worked out on
// demand by walking up the parents. Whether a node is active in the hierarchy is cached instead,
// so activation and parent changes refresh the whole subtree and then hand the engine the handles
// that flipped.
GameObject::GameObject(Engine& engine, std::string name) : engine_(engine), name_(std::move(name)) {}
GameObject::~GameObject() = default;

std::string GameObject::path() const {
  std::string p = name_;
  for (const GameObject* o = parent_; o; o = o->parent_) p = o->name_ + "/" + p;
  return p;
}

// Works from the parent down, since each child reads its parent's fresh flag. A child switched off
// itself stays false when its parent turns on and is not listed.
void GameObject::refreshHierarchy(std::vector<Handle>& changed) {
  bool now = active_ && (!parent_ || parent_->inHierarchy_);
  if (now != inHierarchy_) {
    inHierarchy_ = now;
    changed.push_back(handle_);
  }
  for (GameObject* c : children_) c->refreshHierarchy(changed);
}

void GameObject::setActive(bool active) {
  if (active_ == active || destroyPending_) return;
  active_ = active;
  trace().event("active", {{"path", path()}, {"active", active}});
  std::vector<Handle> changed;
  refreshHierarchy(changed);
  engine_.onHierarchyChanged(changed);
}

GameObject* GameObject::findChild(const std::string& name) const {
  for (GameObject* c : children_)
    if (c->name_ == name && !c->destroyPending_) return c;
  return nullptr;
}

void GameObject::setParent(GameObject* parent, bool keepWorldPose) {
  if (parent == parent_) return;
  // Starting at the new parent also catches an object being parented to itself. A cycle would make
  // the walks in path() and worldMatrix() endless.
  for (GameObject* p = parent; p; p = p->parent_)
    if (p == this) {
      warn("cannot parent " + path() + " under its own descendant");
      return;
    }
  // The world pose depends on the old parent, so it must be read before the links change.
  glm::vec3 worldPos = position();
  glm::quat worldRot = rotation();
  auto& oldList = parent_ ? parent_->children_ : engine_.roots_;
  oldList.erase(std::remove(oldList.begin(), oldList.end(), this), oldList.end());
  parent_ = parent;
  (parent_ ? parent_->children_ : engine_.roots_).push_back(this);
  // Only position and rotation are kept; local scale stays, so the world size can change under a
  // scaled parent.
  if (keepWorldPose) {
    setPosition(worldPos);
    setRotation(worldRot);
  }
  touchTransform();
  std::vector<Handle> changed;
  refreshHierarchy(changed);
  engine_.onHierarchyChanged(changed);
}

void GameObject::setLocalPosition(const glm::vec3& p) {
  localPosition_ = p;
  touchTransform();
}
void GameObject::setLocalRotation(const glm::quat& q) {
  localRotation_ = glm::normalize(q);
  touchTransform();
}
void GameObject::setLocalScale(const glm::vec3& s) {
  localScale_ = s;
  touchTransform();
}

glm::mat4 GameObject::worldMatrix() const {
  // Applied right to left: with scale 2 and position (5, 0, 0), the local point (1, 0, 0) lands at
  // (7, 0, 0).
  glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                    glm::scale(glm::mat4(1.0f), localScale_);
  return parent_ ? parent_->worldMatrix() * local : local;
}

glm::vec3 GameObject::position() const {
  if (!parent_) return localPosition_;
  return glm::vec3(parent_->worldMatrix() * glm::vec4(localPosition_, 1.0f));
}

glm::quat GameObject::rotation() const {
  return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

void GameObject::setPosition(const glm::vec3& world) {
  // With an unrotated parent at x = 10 and scale 2, world x = 14 gives local x = 2. No ancestor
  // may have a zero scale, as the matrix then has no inverse.
  localPosition_ = parent_ ? glm::vec3(glm::inverse(parent_->worldMatrix()) * glm::vec4(world, 1.0f)) : world;
  touchTransform();
}

void GameObject::setRotation(const glm::quat& world) {
  localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * world : world);
  touchTransform();
}

void GameObject::rotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees) {
  // The axis must not be zero, as it is normalised. Turning (2, 0, 0) by 90 degrees about y
  // through the origin gives (0, 0, -2).
  glm::quat turn = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
  setPosition(point + turn * (position() - point));
  setRotation(turn * rotation());
}

Component* GameObject::getComponent(const std::string& typeName) const {
  for (auto& c : components_)
    if (c->typeName() == typeName) return c.get();
  return nullptr;
}

Component* GameObject::addComponent(std::unique_ptr<Component> component, const TypeInfo* type) {
  Component* c = component.get();
  c->object_ = this;
  // Without a given type, the lookup uses the component's dynamic class. Owner and type are set
  // before the engine registers it.
  c->type_ = type ? type : Registry::instance().find(typeid(*c));
  components_.push_back(std::move(component));
  engine_.registerComponent(*this, c);
  return c;
}

}  // namespace eng
