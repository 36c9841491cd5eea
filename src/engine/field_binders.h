// field_binders.h - how each C++ field type is read from a scene file and dumped to the trace.
// Included by registry.h; add a specialisation here to support a new field type.
#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/refs.h"
#include "engine/values.h"

namespace eng {

// Each field type gets a FieldBinder specialisation that pairs a kind tag with a bind() from JSON
// and a dump() back to JSON, chosen at compile time from the C++ type. A bind() that meets
// unsuitable JSON returns false, and the scalar ones report the reason through bindError first.
// Vectors, object references and component references build on the same interface: a vector hands
// each element to the element type's binder, and objectAt() lets a caller reach the object behind
// a reference without knowing the field's type.
struct BindContext;
const char* jsonTypeName(const nlohmann::json& j);
// Shared helpers (registry.cpp).
bool bindObjectPath(ObjRef& out, const nlohmann::json& j, BindContext& ctx);
// The check for the component type comes in as a plain function pointer, so this non-template
// helper can test for a type it knows only by name and type_info.
bool bindComponentPath(ObjRef& out, const nlohmann::json& j, BindContext& ctx, const std::string& typeName,
                       const std::type_info& type, bool (*hasType)(GameObject*));
bool bindActions(Bindings& out, const nlohmann::json& j, BindContext& ctx);
// Writes through `out` as `n` floats in a row, so a caller passing the address of a first member
// relies on the members lying next to each other in that order.
bool bindFloats(float* out, int n, const nlohmann::json& j, BindContext& ctx, const char* what);
// A JSON number as a float: false, with `problem` set, for a number beyond float range (a
// coordinate of 1e308 would read as infinity and fling whatever it places).
bool finiteFloat(const nlohmann::json& j, float& out, std::string& problem);
nlohmann::json dumpObject(const ObjRef& r);
nlohmann::json dumpActions(const Bindings& b);
void bindError(BindContext& ctx, const std::string& message);
std::string demangledTypeName(const std::type_info& t);

// The second parameter exists so that a partial specialisation can switch itself off with
// enable_if, as the vector one does.
template <class M, class = void>
struct FieldBinder;  // unsupported field type: a compile error names it

// Defaults for fields that refer to no object: an empty component type name and a null object.
// Binders for references and vectors supply their own versions instead.
template <class M>
struct ScalarBinderBase {
  static std::string componentType() { return {}; }
  static GameObject* objectAt(const M&, int) { return nullptr; }
};

template <>
struct FieldBinder<int> : ScalarBinderBase<int> {
  static constexpr FieldKind kind = FieldKind::Int;
  static bool bind(int& out, const nlohmann::json& j, BindContext& ctx) {
    // Only JSON integers pass, so 3.0 is refused even though its value is whole. The comma
    // expression reports the error and then yields false.
    if (!j.is_number_integer()) return bindError(ctx, std::string("expected an integer, found ") + jsonTypeName(j)), false;
    // Large unsigned values must be caught before the signed read below: 18446744073709551615
    // would turn into -1 there and pass the range check.
    if (j.is_number_unsigned() && j.get<unsigned long long>() > INT32_MAX)
      return bindError(ctx, "integer out of 32-bit range"), false;
    auto v = j.get<long long>();
    // Mainly catches values that are too low: -2147483648 is accepted, -2147483649 is not.
    if (v < INT32_MIN || v > INT32_MAX) return bindError(ctx, "integer out of 32-bit range"), false;
    out = static_cast<int>(v);
    return true;
  }
  static nlohmann::json dump(const int& v) { return v; }
};

template <>
struct FieldBinder<float> : ScalarBinderBase<float> {
  static constexpr FieldKind kind = FieldKind::Float;
  static bool bind(float& out, const nlohmann::json& j, BindContext& ctx) {
    // Integers count as numbers here, so 2 is read as 2.0.
    if (!j.is_number()) return bindError(ctx, std::string("expected a number, found ") + jsonTypeName(j)), false;
    std::string problem;
    if (!finiteFloat(j, out, problem)) return bindError(ctx, problem), false;
    return true;
  }
  static nlohmann::json dump(const float& v) { return v; }
};

template <>
struct FieldBinder<bool> : ScalarBinderBase<bool> {
  static constexpr FieldKind kind = FieldKind::Bool;
  static bool bind(bool& out, const nlohmann::json& j, BindContext& ctx) {
    if (!j.is_boolean()) return bindError(ctx, std::string("expected true or false, found ") + jsonTypeName(j)), false;
    out = j.get<bool>();
    return true;
  }
  static nlohmann::json dump(const bool& v) { return v; }
};

template <>
struct FieldBinder<std::string> : ScalarBinderBase<std::string> {
  static constexpr FieldKind kind = FieldKind::String;
  static bool bind(std::string& out, const nlohmann::json& j, BindContext& ctx) {
    if (!j.is_string()) return bindError(ctx, std::string("expected a text, found ") + jsonTypeName(j)), false;
    out = j.get<std::string>();
    return true;
  }
  static nlohmann::json dump(const std::string& v) { return v; }
};

template <>
struct FieldBinder<glm::vec3> : ScalarBinderBase<glm::vec3> {
  static constexpr FieldKind kind = FieldKind::Vec3;
  static bool bind(glm::vec3& out, const nlohmann::json& j, BindContext& ctx) {
    return bindFloats(&out.x, 3, j, ctx, "a vector [x, y, z]");
  }
  static nlohmann::json dump(const glm::vec3& v) { return {v.x, v.y, v.z}; }
};

template <>
struct FieldBinder<glm::quat> : ScalarBinderBase<glm::quat> {
  static constexpr FieldKind kind = FieldKind::Quat;
  static bool bind(glm::quat& out, const nlohmann::json& j, BindContext& ctx) {
    // Read into a local array first, because the file order differs from the constructor's and a
    // failed read must leave `out` as it was.
    float q[4];
    if (!bindFloats(q, 4, j, ctx, "a quaternion [x, y, z, w]")) return false;
    // The file puts w last but the constructor takes it first, so [0, 0, 0, 1] becomes quat(1, 0,
    // 0, 0), the identity. The value is not normalised here.
    out = glm::quat(q[3], q[0], q[1], q[2]);
    return true;
  }
  static nlohmann::json dump(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
};

template <>
struct FieldBinder<Color> : ScalarBinderBase<Color> {
  static constexpr FieldKind kind = FieldKind::Color;
  static bool bind(Color& out, const nlohmann::json& j, BindContext& ctx) {
    return bindFloats(&out.r, 4, j, ctx, "a colour [r, g, b, a]");
  }
  static nlohmann::json dump(const Color& c) { return {c.r, c.g, c.b, c.a}; }
};

template <>
struct FieldBinder<ObjRef> {
  static constexpr FieldKind kind = FieldKind::Object;
  static std::string componentType() { return {}; }
  static bool bind(ObjRef& out, const nlohmann::json& j, BindContext& ctx) { return bindObjectPath(out, j, ctx); }
  static nlohmann::json dump(const ObjRef& r) { return dumpObject(r); }
  // A negative index means the field itself. An index from 0 up asks for an array element, which a
  // single reference does not have, so it gives null.
  static GameObject* objectAt(const ObjRef& r, int index) { return index < 0 ? r.get() : nullptr; }
};

template <class T>
struct FieldBinder<CompRef<T>> {
  static constexpr FieldKind kind = FieldKind::Component;
  static std::string componentType();
  static bool bind(CompRef<T>& out, const nlohmann::json& j, BindContext& ctx) {
    ObjRef obj;
    // The lambda captures nothing, which is what lets it convert to the function pointer
    // parameter. Binding goes into a local, so `out` keeps its old value on failure.
    if (!bindComponentPath(obj, j, ctx, componentType(), typeid(T),
                           [](GameObject* o) { return o->getComponent<T>() != nullptr; }))
      return false;
    out = CompRef<T>(obj);
    return true;
  }
  static nlohmann::json dump(const CompRef<T>& r) { return dumpObject(r.object()); }
  static GameObject* objectAt(const CompRef<T>& r, int index) { return index < 0 ? r.object().get() : nullptr; }
};

template <>
struct FieldBinder<ClipRef> : ScalarBinderBase<ClipRef> {
  static constexpr FieldKind kind = FieldKind::Clip;
  static bool bind(ClipRef& out, const nlohmann::json& j, BindContext& ctx);
  // An empty name is dumped as JSON null, not as an empty text.
  static nlohmann::json dump(const ClipRef& c) { return c.name.empty() ? nlohmann::json() : nlohmann::json(c.name); }
};

template <>
struct FieldBinder<Bindings> : ScalarBinderBase<Bindings> {
  static constexpr FieldKind kind = FieldKind::BindingTable;
  static bool bind(Bindings& out, const nlohmann::json& j, BindContext& ctx) { return bindActions(out, j, ctx); }
  static nlohmann::json dump(const Bindings& b) { return dumpActions(b); }
};

// The condition removes this specialisation for vectors of Action, so they never take the generic
// element-by-element path.
template <class E>
struct FieldBinder<std::vector<E>, std::enable_if_t<!std::is_same_v<E, Action>>> {
  static constexpr FieldKind kind = FieldKind::Array;
  static std::string componentType() { return FieldBinder<E>::componentType(); }
  static bool bind(std::vector<E>& out, const nlohmann::json& j, BindContext& ctx);
  static nlohmann::json dump(const std::vector<E>& v) {
    // Starting from an explicit array makes an empty vector dump as [] where a default JSON value
    // would give null.
    auto a = nlohmann::json::array();
    for (const auto& e : v) a.push_back(FieldBinder<E>::dump(e));
    return a;
  }
  static GameObject* objectAt(const std::vector<E>& v, int index) {
    if (index < 0 || index >= static_cast<int>(v.size())) return nullptr;
    // The element is asked with -1 because it is now the field itself. With three references,
    // index 2 gives the last one's object and index 3 has already returned null above.
    return FieldBinder<E>::objectAt(v[static_cast<size_t>(index)], -1);
  }
};

}  // namespace eng
