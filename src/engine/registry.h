// registry.h - component types by name, with their scene fields and their operations.
//
// Each component declares itself once, beside its definition, in its .cpp file:
//
//   OFFROAD_COMPONENT(GamePlay) {
//     t.field("CompletePanel", &GamePlay::CompletePanel);
//     t.field("jeeps", &GamePlay::jeeps);
//     t.op("Pause", &GamePlay::Pause);
//     t.op("SelectLevel", &GamePlay::SelectLevel);   // void(int) operations take an argument
//   }
//
// Fields are what a scene file may set; operations are what button bindings, delayed calls by
// name (Component::invoke) and the runner's `press Type.Op` may call. The binder for each C++
// field type lives in field_binders.h; supported: int, float, bool, std::string, glm::vec3,
// glm::quat, Color, ObjRef, CompRef<T>, ClipRef, Bindings and std::vector of any of them.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <typeindex>
#include <variant>
#include <vector>

#include "engine/component.h"

namespace eng {

class GameObject;

// An operation's argument as a binding or the runner passes it.
using OpArg = std::variant<std::monostate, int, float, std::string>;
enum class ArgKind { None, Int, Float, String };
const char* argKindName(ArgKind k);

// What a binder needs from the loader while it binds one field.
struct BindContext {
  std::string file;        // scene file being read
  std::string objectPath;  // object that carries the component
  std::string field;       // field being bound ("jeeps[2]" for array elements)
  std::function<GameObject*(const std::string& path)> findObject;
  std::function<bool(const std::string& name)> clipExists;
  // Resolves "Type.Operation" (optionally on the object at `objectPath`) to a component.
  std::function<Component*(const std::string& typeName, const std::string& objectPath)> findComponent;
  std::vector<std::string>* errors = nullptr;

  // Records "file: object path: field: message".
  void error(const std::string& message) const;
};

enum class FieldKind { Int, Float, Bool, String, Vec3, Quat, Color, Object, Component, Clip, BindingTable, Array };
const char* fieldKindName(FieldKind k);

struct FieldInfo {
  std::string name;
  FieldKind kind = FieldKind::Int;
  FieldKind element = FieldKind::Int;  // for arrays
  std::string componentType;           // for component references (element type for arrays)
  std::function<bool(Component&, const nlohmann::json&, BindContext&)> bind;
  std::function<nlohmann::json(const Component&)> dump;
  // Object behind a reference field; `index` selects an array element (-1 for a scalar).
  std::function<GameObject*(const Component&, int index)> objectAt;
};

struct OperationInfo {
  std::string name;
  ArgKind arg = ArgKind::None;
  std::function<void(Component&, const OpArg&)> call;
  // For a text argument: whether a scene may bind it, with the reason when not (so a check of
  // the scene catches what the operation would refuse only when called).
  std::function<bool(const std::string&, std::string&)> checkArg;
};

struct TypeInfo {
  std::string name;
  std::function<std::unique_ptr<Component>()> create;
  std::vector<FieldInfo> fields;
  std::vector<OperationInfo> operations;
  const FieldInfo* field(std::string_view n) const;
  const OperationInfo* operation(std::string_view n) const;
};

template <class T>
class TypeBuilder;

class Registry {
 public:
  static Registry& instance();

  template <class T>
  bool add(const char* name, void (*describe)(TypeBuilder<T>&));

  const TypeInfo* find(std::string_view name) const;
  const TypeInfo* find(const std::type_info& type) const;
  std::vector<std::string> names() const;

 private:
  std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> byName_;
  std::map<std::type_index, const TypeInfo*> byType_;
};

}  // namespace eng

#include "engine/field_binders.h"

namespace eng {

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  template <class M>
  TypeBuilder& field(const char* name, M T::*member) {
    FieldInfo f;
    f.name = name;
    f.kind = FieldBinder<M>::kind;
    if constexpr (FieldBinder<M>::kind == FieldKind::Array) {
      f.element = FieldBinder<typename M::value_type>::kind;
      f.componentType = FieldBinder<typename M::value_type>::componentType();
    } else {
      f.componentType = FieldBinder<M>::componentType();
    }
    f.bind = [member](Component& c, const nlohmann::json& j, BindContext& ctx) {
      return FieldBinder<M>::bind(static_cast<T&>(c).*member, j, ctx);
    };
    f.dump = [member](const Component& c) { return FieldBinder<M>::dump(static_cast<const T&>(c).*member); };
    f.objectAt = [member](const Component& c, int index) -> GameObject* {
      return FieldBinder<M>::objectAt(static_cast<const T&>(c).*member, index);
    };
    info_.fields.push_back(std::move(f));
    return *this;
  }

  TypeBuilder& op(const char* name, void (T::*fn)()) {
    return addOp(name, ArgKind::None, [fn](Component& c, const OpArg&) { (static_cast<T&>(c).*fn)(); });
  }
  TypeBuilder& op(const char* name, void (T::*fn)(int)) {
    return addOp(name, ArgKind::Int, [fn](Component& c, const OpArg& a) {
      (static_cast<T&>(c).*fn)(std::holds_alternative<int>(a) ? std::get<int>(a) : 0);
    });
  }
  TypeBuilder& op(const char* name, void (T::*fn)(float)) {
    return addOp(name, ArgKind::Float, [fn](Component& c, const OpArg& a) {
      (static_cast<T&>(c).*fn)(std::holds_alternative<float>(a) ? std::get<float>(a) : 0.0f);
    });
  }
  TypeBuilder& op(const char* name, void (T::*fn)(std::string)) {
    return addOp(name, ArgKind::String, [fn](Component& c, const OpArg& a) {
      (static_cast<T&>(c).*fn)(std::holds_alternative<std::string>(a) ? std::get<std::string>(a) : std::string());
    });
  }

  // Gives the operation declared last a check of its text argument (OperationInfo::checkArg).
  TypeBuilder& argCheck(std::function<bool(const std::string&, std::string&)> check) {
    info_.operations.back().checkArg = std::move(check);
    return *this;
  }

 private:
  TypeBuilder& addOp(const char* name, ArgKind arg, std::function<void(Component&, const OpArg&)> call) {
    info_.operations.push_back({name, arg, std::move(call), {}});
    return *this;
  }
  TypeInfo& info_;
};

template <class T>
bool Registry::add(const char* name, void (*describe)(TypeBuilder<T>&)) {
  auto info = std::make_unique<TypeInfo>();
  info->name = name;
  info->create = [] { return std::make_unique<T>(); };
  TypeBuilder<T> builder(*info);
  describe(builder);
  byType_[std::type_index(typeid(T))] = info.get();
  byName_[name] = std::move(info);
  return true;
}

template <class T>
std::string FieldBinder<CompRef<T>>::componentType() {
  const TypeInfo* info = Registry::instance().find(typeid(T));
  return info ? info->name : demangledTypeName(typeid(T));
}

template <class E>
bool FieldBinder<std::vector<E>, std::enable_if_t<!std::is_same_v<E, Action>>>::bind(std::vector<E>& out,
                                                                                      const nlohmann::json& j,
                                                                                      BindContext& ctx) {
  if (!j.is_array()) return bindError(ctx, std::string("expected an array, found ") + jsonTypeName(j)), false;
  std::vector<E> values(j.size());
  const std::string base = ctx.field;
  bool ok = true;
  for (size_t i = 0; i < j.size(); ++i) {
    ctx.field = base + "[" + std::to_string(i) + "]";
    ok = FieldBinder<E>::bind(values[i], j[i], ctx) && ok;
  }
  ctx.field = base;
  if (ok) out = std::move(values);
  return ok;
}

}  // namespace eng

// Declares a component type to the registry; the braces that follow describe it through `t`.
#define OFFROAD_COMPONENT(T)                                                                     \
  static void offroadDescribe_##T(::eng::TypeBuilder<T>& t);                                     \
  [[maybe_unused]] static const bool offroadRegistered_##T =                                     \
      ::eng::Registry::instance().add<T>(#T, &offroadDescribe_##T);                              \
  static void offroadDescribe_##T([[maybe_unused]] ::eng::TypeBuilder<T>& t)
