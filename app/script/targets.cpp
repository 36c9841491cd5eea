// targets.cpp - reading TARGET words and resolving them against the live scene.
#include "script/targets.h"

#include <cctype>
#include <charconv>
#include <cmath>

#include "engine/engine.h"
#include "engine/number_text.h"
#include "engine/object.h"
#include "script/script_commands.h"
#include "platform/ui/ui_elements.h"

namespace runner {
namespace {

// Turns a TARGET word into a Target from its spelling and the registered type data, then looks
// that Target up in the running scene. Parsing needs no scene: parseTarget picks the path,
// operation or field form and fills in the parts that form uses. Path and Field targets then go to
// resolveObject, Operation targets to findBoundButton. Both search the engine afresh on each call
// and keep nothing, so one parsed Target can be resolved again after the scene has changed.
bool isIdentifier(const std::string& s) {
  // The cast matters: a plain char may be negative for bytes above 127, and isdigit and isalnum
  // are undefined for such values.
  if (s.empty() || std::isdigit(static_cast<unsigned char>(s[0]))) return false;
  for (char c : s)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
  return true;
}

bool isReferenceKind(eng::FieldKind k) { return k == eng::FieldKind::Object || k == eng::FieldKind::Component; }

// Succeeds only when the whole text is a number: "2x" stops early, "-1" parses but fails the range
// test, and an overflowing value sets ec. A script can therefore never write index -1, which
// leaves that value free to mean that no index was given.
bool parseIndex(const std::string& s, int& out) {
  if (s.empty()) return false;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size() && out >= 0;
}

// Converts the text between the parentheses to the kind the operation declares, because
// findBoundButton later compares the stored value with the binding's own argument. For an
// operation without an argument the text must be empty, so Type.Op() is accepted like Type.Op.
bool parseArg(const std::string& raw, eng::ArgKind kind, eng::OpArg& out) {
  switch (kind) {
    case eng::ArgKind::None:
      out = std::monostate{};
      return raw.empty();
    case eng::ArgKind::Int: {
      int v = 0;
      auto [end, ec] = std::from_chars(raw.data(), raw.data() + raw.size(), v);
      if (raw.empty() || ec != std::errc() || end != raw.data() + raw.size()) return false;
      out = v;
      return true;
    }
    case eng::ArgKind::Float: {
      float v = 0;
      if (!eng::parseFloat(raw, v)) return false;
      out = v;
      return true;
    }
    case eng::ArgKind::String: {
      std::string s = raw;
      // Drops one outer pair of quotes and unescapes nothing inside. A lone quote character is too
      // short to be a pair and stays as text.
      if (s.size() >= 2 && s.front() == '"' && s.back() == '"') s = s.substr(1, s.size() - 2);
      out = s;
      return true;
    }
  }
  return false;
}

const char* argExample(eng::ArgKind kind) {
  switch (kind) {
    case eng::ArgKind::Int: return "an integer";
    case eng::ArgKind::Float: return "a number";
    case eng::ArgKind::String: return "a text";
    case eng::ArgKind::None: break;
  }
  return "no argument";
}

bool parsePath(const std::string& word, Target& out, std::string& error) {
  // The empty test comes first because front() and back() need at least one character. "/A", "A/"
  // and "A//B" each hold an empty name and are rejected.
  if (word.empty() || word.front() == '/' || word.back() == '/' || word.find("//") != std::string::npos) {
    error = quotedPrefix(word) + " is not a hierarchy path (empty name between slashes)";
    return false;
  }
  out.kind = Target::Kind::Path;
  out.path = word;
  return true;
}

}  // namespace

bool parseTarget(const std::string& word, bool allowOperation, Target& out, std::string& error) {
  // Starts from defaults so that a reused Target carries no index or argument over from an earlier
  // word.
  out = Target{};
  out.text = word;
  const size_t dot = word.find('.');
  const size_t slash = word.find('/');
  // Only a dot in the first path segment can end a type name: in Canvas/v1.2 the slash comes
  // first, so the word is a path.
  if (dot == std::string::npos || (slash != std::string::npos && slash < dot)) return parsePath(word, out, error);
  const std::string typeName = word.substr(0, dot);
  const eng::TypeInfo* type = isIdentifier(typeName) ? eng::Registry::instance().find(typeName) : nullptr;
  // An unregistered type name is no error, since object names may hold dots. A misspelt type is
  // therefore read as a path and fails only when it is resolved.
  if (!type) return parsePath(word, out, error);

  std::string member = word.substr(dot + 1);
  out.typeName = typeName;

  // Operation with an argument: Type.Op(arg)
  if (const size_t open = member.find('('); open != std::string::npos) {
    if (member.back() != ')') {
      error = quotedPrefix(word) + ": the argument list is not closed with ')'";
      return false;
    }
    // The closing bracket was checked above, so the length cannot wrap below zero. For
    // SelectLevel(2), open is 11 and the size 14, which leaves 14 - 11 - 2 = 1 character, "2".
    std::string name = member.substr(0, open), raw = member.substr(open + 1, member.size() - open - 2);
    const eng::OperationInfo* op = type->operation(name);
    if (!op) {
      error = typeName + " has no operation " + quotedPrefix(name);
      return false;
    }
    if (!allowOperation) {
      error = quotedPrefix(word) + " is an operation; only press can name one";
      return false;
    }
    if (!parseArg(raw, op->arg, out.arg)) {
      error = typeName + "." + name + " takes " + argExample(op->arg) + ", not " + quotedPrefix(raw);
      return false;
    }
    out.kind = Target::Kind::Operation;
    out.member = name;
    return true;
  }

  // Field, optionally indexed: Type.field or Type.field[i]
  std::string name = member;
  int index = -1;
  if (const size_t open = member.find('['); open != std::string::npos) {
    if (member.back() != ']' || !parseIndex(member.substr(open + 1, member.size() - open - 2), index)) {
      error = quotedPrefix(word) + ": the index must be a whole number in brackets, as in field[0]";
      return false;
    }
    name = member.substr(0, open);
  }
  if (const eng::FieldInfo* f = type->field(name)) {
    const bool isArray = f->kind == eng::FieldKind::Array;
    // A list is judged by the kind of its elements, any other field by its own kind.
    if (isArray ? !isReferenceKind(f->element) : !isReferenceKind(f->kind)) {
      error = typeName + "." + name + " is not an object reference";
      return false;
    }
    if (isArray && index < 0) {
      error = typeName + "." + name + " is a list; name one element, as in " + typeName + "." + name + "[0]";
      return false;
    }
    if (!isArray && index >= 0) {
      error = typeName + "." + name + " is not a list and takes no index";
      return false;
    }
    out.kind = Target::Kind::Field;
    out.member = name;
    out.index = index;
    return true;
  }
  // Fields are tried first, so a field hides an operation of the same name unless the word has
  // parentheses. An index rules operations out, and Type.Pause[0] ends in the unknown field error.
  if (const eng::OperationInfo* op = index < 0 ? type->operation(name) : nullptr) {
    if (!allowOperation) {
      error = quotedPrefix(word) + " is an operation; only press can name one";
      return false;
    }
    if (op->arg != eng::ArgKind::None) {
      error = typeName + "." + name + " takes " + argExample(op->arg) + "; write " + typeName + "." + name + "(...)";
      return false;
    }
    out.kind = Target::Kind::Operation;
    out.member = name;
    return true;
  }
  error = typeName + " has no field" + std::string(allowOperation ? " or operation" : "") + " " + quotedPrefix(name);
  return false;
}

eng::GameObject* resolveObject(eng::Engine& engine, const Target& target, std::string& why) {
  switch (target.kind) {
    case Target::Kind::Path:
      if (eng::GameObject* o = engine.find(target.path)) return o;
      why = "no object at " + target.path;
      return nullptr;
    case Target::Kind::Field: {
      eng::Component* c = engine.findComponent(target.typeName);
      if (!c || !c->type()) {
        why = "no " + target.typeName + " component in the scene";
        return nullptr;
      }
      // The field is looked up on the live component's own type. A missing field and an empty
      // reference both give a null object and share one message.
      const eng::FieldInfo* f = c->type()->field(target.member);
      eng::GameObject* o = f ? f->objectAt(*c, target.index) : nullptr;
      if (!o) why = target.text + " refers to no object";
      return o;
    }
    case Target::Kind::Operation:
      why = target.text + " is an operation, not an object";
      return nullptr;
  }
  return nullptr;
}

platform::Button* findBoundButton(eng::Engine& engine, const Target& target, std::string& why,
                                  const std::function<bool(platform::Button&, std::string&)>& reachable) {
  platform::Button* found = nullptr;
  bool boundButNotPressable = false;
  std::string unreachable;
  engine.forEachObject([&](eng::GameObject& o) {
    // The walk goes on after a match, so this return keeps the first button from being replaced by
    // a later one.
    if (found) return;
    for (const auto& comp : o.components()) {
      auto* button = dynamic_cast<platform::Button*>(comp.get());
      if (!button) continue;
      for (const eng::Action& a : button->onClick) {
        // Type, operation and argument must all match: a binding that passes 3 is skipped when the
        // target asks for 2.
        if (a.kind != eng::Action::Kind::Call || a.typeName != target.typeName || a.operation != target.member ||
            a.arg != target.arg)
          continue;
        std::string notReached;
        if (button->pressable() && (!reachable || reachable(*button, notReached))) {
          found = button;
          return;
        }
        // A pressable button gets here only when `reachable` turned it down. The first such reason
        // is kept, and the search goes on through the remaining bindings and buttons.
        if (button->pressable()) {
          if (unreachable.empty()) unreachable = notReached;
          continue;
        }
        boundButNotPressable = true;
      }
    }
  });
  // A refusal from `reachable` outranks the other reasons, as it concerns a button that could
  // otherwise be pressed.
  if (!found && !unreachable.empty())
    why = unreachable;
  else if (!found)
    why = boundButNotPressable ? "every button bound to " + target.text + " is inactive or not interactable"
                               : "no button is bound to " + target.text;
  return found;
}

}  // namespace runner
