// registry.cpp - the type registry and the shared field binders.
#include "engine/registry.h"

#include <cxxabi.h>

#include <cmath>
#include <cstdlib>
#include <limits>

#include "engine/object.h"
#include "engine/quoted_text.h"

namespace eng {

const char* argKindName(ArgKind k) {
  switch (k) {
    case ArgKind::None: return "no argument";
    case ArgKind::Int: return "an integer";
    case ArgKind::Float: return "a number";
    case ArgKind::String: return "a text";
  }
  // The switch has no default, so a compiler that checks enum switches can point out a new kind
  // without a name. This line covers values outside the enum.
  return "?";
}

const char* fieldKindName(FieldKind k) {
  switch (k) {
    case FieldKind::Int: return "integer";
    case FieldKind::Float: return "number";
    case FieldKind::Bool: return "boolean";
    case FieldKind::String: return "text";
    case FieldKind::Vec3: return "vector";
    case FieldKind::Quat: return "quaternion";
    case FieldKind::Color: return "colour";
    case FieldKind::Object: return "object reference";
    case FieldKind::Component: return "component reference";
    case FieldKind::Clip: return "audio clip";
    case FieldKind::BindingTable: return "bindings";
    case FieldKind::Array: return "array";
  }
  return "?";
}

// The order of the tests matters: is_number() is also true for integers, so the integer test has
// to come first for 3 to read "an integer" and 3.5 "a number".
const char* jsonTypeName(const nlohmann::json& j) {
  if (j.is_null()) return "null";
  if (j.is_boolean()) return "a boolean";
  if (j.is_number_integer()) return "an integer";
  if (j.is_number()) return "a number";
  if (j.is_string()) return "a text";
  if (j.is_array()) return "an array";
  return "an object";
}

// __cxa_demangle returns a malloc'd buffer that the caller must free, or null on failure. The text
// is copied before the free, and a name that fails to demangle is returned as the compiler spells
// it.
std::string demangledTypeName(const std::type_info& t) {
  int status = 0;
  char* d = abi::__cxa_demangle(t.name(), nullptr, nullptr, &status);
  std::string s = status == 0 && d ? d : t.name();
  std::free(d);
  return s;
}

// Empty parts are left out together with their separator, so an error outside any field reads
// "file: object path: message". Without an `errors` list the message is dropped.
void BindContext::error(const std::string& message) const {
  std::string where = file;
  if (!objectPath.empty()) where += ": " + objectPath;
  if (!field.empty()) where += ": " + field;
  if (errors) errors->push_back(where + ": " + message);
}

void bindError(BindContext& ctx, const std::string& message) { ctx.error(message); }

// A linear search in declaration order, so the first of two equal names wins. The result points
// into `fields` and goes stale if that vector grows.
const FieldInfo* TypeInfo::field(std::string_view n) const {
  for (const auto& f : fields)
    if (f.name == n) return &f;
  return nullptr;
}

const OperationInfo* TypeInfo::operation(std::string_view n) const {
  for (const auto& o : operations)
    if (o.name == n) return &o;
  return nullptr;
}

// Built on the first call, so the static registrations made by OFFROAD_COMPONENT can run in any
// order across source files and still find a constructed registry.
Registry& Registry::instance() {
  static Registry r;
  return r;
}

const TypeInfo* Registry::find(std::string_view name) const {
  // The map compares with std::less<>, which lets a string_view be looked up without building a
  // std::string.
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second.get();
}

// The pointers in byType_ refer to the TypeInfo objects that byName_ owns, so both lookups return
// the same object for a type.
const TypeInfo* Registry::find(const std::type_info& type) const {
  auto it = byType_.find(std::type_index(type));
  return it == byType_.end() ? nullptr : it->second;
}

// The names come out sorted, since they follow the order of the map's keys.
std::vector<std::string> Registry::names() const {
  std::vector<std::string> out;
  for (const auto& [name, info] : byName_) out.push_back(name);
  return out;
}

// The caller must have checked that `j` is a number, as get<double>() throws on other types. The
// test is made in double before narrowing: 1e39 is a finite double but exceeds the largest float,
// so it is refused and `out` keeps its value.
bool finiteFloat(const nlohmann::json& j, float& out, std::string& problem) {
  const double d = j.get<double>();
  if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) {
    problem = "the number " + j.dump() + " is beyond the range of this game's numbers (about 3.4e38)";
    return false;
  }
  out = static_cast<float>(d);
  return true;
}

// Elements are written as they pass. With n = 3, [1, 2, "x"] sets out[0] and out[1] before it
// fails on element 2, so `out` is complete only when the result is true.
bool bindFloats(float* out, int n, const nlohmann::json& j, BindContext& ctx, const char* what) {
  if (!j.is_array() || static_cast<int>(j.size()) != n) {
    ctx.error(std::string("expected ") + what + ", found " + jsonTypeName(j));
    return false;
  }
  for (int i = 0; i < n; ++i) {
    if (!j[static_cast<size_t>(i)].is_number()) {
      ctx.error(std::string("expected ") + what + ": element " + std::to_string(i) + " is " +
                jsonTypeName(j[static_cast<size_t>(i)]));
      return false;
    }
    std::string problem;
    if (!finiteFloat(j[static_cast<size_t>(i)], out[i], problem)) {
      ctx.error(std::string("expected ") + what + ": element " + std::to_string(i) + ": " + problem);
      return false;
    }
  }
  return true;
}

// A JSON null is a valid way to clear the reference, while a path that finds nothing is an error
// and leaves `out` alone. Without a findObject callback, every path fails.
bool bindObjectPath(ObjRef& out, const nlohmann::json& j, BindContext& ctx) {
  if (j.is_null()) {
    out = ObjRef();
    return true;
  }
  if (!j.is_string()) {
    ctx.error(std::string("expected an object path, found ") + jsonTypeName(j));
    return false;
  }
  GameObject* o = ctx.findObject ? ctx.findObject(j.get<std::string>()) : nullptr;
  if (!o) {
    ctx.error("no object at path " + eng::quoted(j.get<std::string>()));
    return false;
  }
  out = ObjRef(o);
  return true;
}

bool bindComponentPath(ObjRef& out, const nlohmann::json& j, BindContext& ctx, const std::string& typeName,
                       const std::type_info&, bool (*hasType)(GameObject*)) {
  // Bound to a local first, so `out` keeps its old value when the object exists but lacks the
  // component. A null path leaves `obj` empty, skips the type test and clears `out`.
  ObjRef obj;
  if (!bindObjectPath(obj, j, ctx)) return false;
  if (obj.get() && !hasType(obj.get())) {
    ctx.error("object " + eng::quoted(j.get<std::string>()) + " has no " + typeName + " component");
    return false;
  }
  out = obj;
  return true;
}

bool FieldBinder<ClipRef>::bind(ClipRef& out, const nlohmann::json& j, BindContext& ctx) {
  if (j.is_null()) {
    out = ClipRef();
    return true;
  }
  if (!j.is_string()) {
    ctx.error(std::string("expected a clip name, found ") + jsonTypeName(j));
    return false;
  }
  std::string name = j.get<std::string>();
  // Names are checked only if the loader supplied clipExists; without it any text is accepted.
  if (ctx.clipExists && !ctx.clipExists(name)) {
    ctx.error("no clip named " + eng::quoted(name) + " in the scene's clips");
    return false;
  }
  out = ClipRef{name};
  return true;
}

// A null `arg` means that the action has no "arg" key. `out` is assigned only after the checks for
// its kind have passed.
static bool bindArg(OpArgValue& out, const OperationInfo* op, const nlohmann::json* arg, BindContext& ctx,
                    const std::string& what) {
  const ArgKind kind = op->arg;
  if (kind == ArgKind::None) {
    if (arg) {
      ctx.error(what + " takes no argument");
      return false;
    }
    out = std::monostate{};
    return true;
  }
  if (!arg) {
    ctx.error(what + " needs " + argKindName(kind));
    return false;
  }
  // A Float operation also takes a JSON integer, so 3 binds as 3.0f. An Int operation refuses 3.0,
  // which JSON parsing stores as a floating-point number.
  bool ok = (kind == ArgKind::Int && arg->is_number_integer()) || (kind == ArgKind::Float && arg->is_number()) ||
            (kind == ArgKind::String && arg->is_string());
  if (!ok) {
    ctx.error(what + " needs " + argKindName(kind) + ", found " + jsonTypeName(*arg));
    return false;
  }
  if (kind == ArgKind::Int) {
    // An unsigned value above INT64_MAX reads as negative through get<long long>; compare as double too.
    const double d = arg->get<double>();
    // Both limits are exact in double, so the comparison loses nothing: 2147483647 passes and
    // 2147483648 is refused. Past this point get<int>() cannot truncate.
    if (d < INT32_MIN || d > INT32_MAX) {
      ctx.error(what + " needs an integer within 32 bits, found " + arg->dump());
      return false;
    }
    out = arg->get<int>();
  }
  if (kind == ArgKind::Float) {
    float f = 0.0f;
    std::string problem;
    if (!finiteFloat(*arg, f, problem)) {
      ctx.error(what + ": " + problem);
      return false;
    }
    out = f;
  }
  if (kind == ArgKind::String) {
    std::string text = arg->get<std::string>();
    if (op->checkArg) {
      std::string problem;
      // Runs while the scene is being bound, so a text that the operation would refuse is reported
      // here with its action number.
      if (!op->checkArg(text, problem)) {
        ctx.error(what + ": " + problem);
        return false;
      }
    }
    out = std::move(text);
  }
  return true;
}

// All or nothing: actions collect in `result`, and `out` is replaced only if every one binds. A
// bad action does not stop the loop, so one pass reports errors from the later ones too.
bool bindActions(Bindings& out, const nlohmann::json& j, BindContext& ctx) {
  if (!j.is_array()) {
    ctx.error(std::string("expected an array of actions, found ") + jsonTypeName(j));
    return false;
  }
  Bindings result;
  bool ok = true;
  for (size_t i = 0; i < j.size(); ++i) {
    const auto& a = j[i];
    const std::string what = "action " + std::to_string(i);
    if (!a.is_object()) {
      ctx.error(what + ": expected an object");
      ok = false;
      continue;
    }
    for (auto it = a.begin(); it != a.end(); ++it) {
      static const char* known[] = {"call", "arg", "on", "activate", "deactivate"};
      bool isKnown = false;
      for (const char* k : known) isKnown = isKnown || it.key() == k;
      if (!isKnown) {
        ctx.error(what + ": unknown key " + eng::quoted(it.key()));
        // No `continue` here: the rest of the action is still checked, so its other mistakes show
        // up in the same pass.
        ok = false;
      }
    }
    Action act;
    if (a.contains("call")) {
      if (!a["call"].is_string()) {
        ctx.error(what + ": \"call\" must be \"Type.Operation\"");
        ok = false;
        continue;
      }
      std::string call = a["call"].get<std::string>();
      auto dot = call.find('.');
      // Splits at the first dot, and both sides must be non-empty: "GamePlay.Pause" gives
      // "GamePlay" and "Pause", while ".Pause" and "GamePlay." are refused.
      if (dot == std::string::npos || dot == 0 || dot + 1 == call.size()) {
        ctx.error(what + ": " + eng::quoted(call) + " is not of the form Type.Operation");
        ok = false;
        continue;
      }
      std::string typeName = call.substr(0, dot), opName = call.substr(dot + 1);
      const TypeInfo* type = Registry::instance().find(typeName);
      if (!type) {
        ctx.error(what + ": unknown component type " + eng::quoted(typeName));
        ok = false;
        continue;
      }
      const OperationInfo* op = type->operation(opName);
      if (!op) {
        ctx.error(what + ": " + typeName + " has no operation " + eng::quoted(opName));
        ok = false;
        continue;
      }
      if (a.contains("on") && !a["on"].is_string()) {
        ctx.error(what + ": \"on\" must be an object path, found " + jsonTypeName(a["on"]));
        ok = false;
        continue;
      }
      std::string on = a.contains("on") ? a["on"].get<std::string>() : std::string();
      // Without "on" the path is passed as empty, leaving the choice of component to the callback.
      Component* target = ctx.findComponent ? ctx.findComponent(typeName, on) : nullptr;
      if (!target) {
        ctx.error(what + ": no " + typeName + " component in the scene" + (on.empty() ? "" : " at " + eng::quoted(on)));
        ok = false;
        continue;
      }
      act.kind = Action::Kind::Call;
      // Keeps a handle instead of the pointer, so the action can outlive its target. The two names
      // are stored as well, and dumpActions rebuilds "Type.Operation" from them.
      act.target = target->handle();
      act.typeName = typeName;
      act.operation = opName;
      if (!bindArg(act.arg, op, a.contains("arg") ? &a["arg"] : nullptr, ctx, what + ": " + call)) {
        ok = false;
        continue;
      }
    } else if (a.contains("activate") || a.contains("deactivate")) {
      // If both keys are present, "activate" wins; neither is looked at when the action has a
      // "call".
      bool activate = a.contains("activate");
      act.kind = Action::Kind::SetActive;
      act.active = activate;
      if (!bindObjectPath(act.object, a[activate ? "activate" : "deactivate"], ctx) || act.object.empty()) {
        ok = false;
        continue;
      }
    } else {
      ctx.error(what + ": needs \"call\", \"activate\" or \"deactivate\"");
      ok = false;
      continue;
    }
    result.push_back(std::move(act));
  }
  if (ok) out = std::move(result);
  return ok;
}

// An empty or stale reference dumps as JSON null, which bindObjectPath reads back as an empty
// reference.
nlohmann::json dumpObject(const ObjRef& r) {
  GameObject* o = r.get();
  return o ? nlohmann::json(o->path()) : nlohmann::json();
}

nlohmann::json dumpActions(const Bindings& b) {
  auto a = nlohmann::json::array();
  for (const Action& act : b) {
    if (act.kind == Action::Kind::Call) {
      // An operation without an argument holds std::monostate, so none of the tests below match
      // and no "arg" key is written, which is what bindArg requires for such an operation.
      nlohmann::json j = {{"call", act.typeName + "." + act.operation}};
      if (std::holds_alternative<int>(act.arg)) j["arg"] = std::get<int>(act.arg);
      if (std::holds_alternative<float>(act.arg)) j["arg"] = std::get<float>(act.arg);
      if (std::holds_alternative<std::string>(act.arg)) j["arg"] = std::get<std::string>(act.arg);
      a.push_back(j);
    } else {
      a.push_back({{act.active ? "activate" : "deactivate", dumpObject(act.object)}});
    }
  }
  return a;
}

}  // namespace eng
