// clip_table.cpp - the clip table and its reader.
#include "content/clip_table.h"

#include <algorithm>
#include <sstream>

#include "content/close_match.h"
#include "engine/registry.h"

namespace content {

// Turns a scene's JSON "clips" object into a table of checked clip specs keyed by name. Reading
// takes one entry at a time: it starts from a default spec, overwrites what the entry gives, and
// carries on after a bad key so that one pass gathers as many messages as it can. A helper made
// for each entry appends to the shared error list and keeps a flag that any fault clears. That
// flag decides whether the spec enters the table, so good clips are kept even when the read as a
// whole returns false.
const char* waveName(Wave w) {
  switch (w) {
    case Wave::Sine: return "sine";
    case Wave::Square: return "square";
    case Wave::Noise: return "noise";
  }
  return "?";
}

const std::vector<std::string>& clipSounds() {
  static const std::vector<std::string> kSounds = {"tone", "music", "click", "typing", "coin",
                                                   "checkpoint", "fanfare", "hoot", "clunk"};
  return kSounds;
}

// The pointer leads into the map, so it survives later adds; adding the same name again overwrites
// the spec it points at.
const ClipSpec* ClipTable::find(const std::string& name) const {
  auto it = clips_.find(name);
  return it == clips_.end() ? nullptr : &it->second;
}

void ClipTable::add(ClipSpec spec) {
  std::string name = spec.name;
  clips_[name] = std::move(spec);
}

namespace {

// Stream formatting drops trailing zeros, so a limit reads "600" and not "600.000000".
std::string shortNumber(double v) {
  std::ostringstream out;
  out << v;
  return out.str();
}

struct ClipReader {
  const std::string& file;
  const std::string& clip;
  std::vector<std::string>& errors;
  bool ok = true;

  void fault(const std::string& key, const std::string& message) {
    const std::string name = clip.empty() ? std::string("\"\"") : clip;
    errors.push_back(file + ": clips: " + name + (key.empty() ? "" : "." + key) + ": " + message);
    ok = false;
  }

  // Reads a number within [lo, hi] (lo itself excluded when `loOpen`).
  void number(const nlohmann::json& spec, const char* key, float lo, float hi, bool loOpen, float& out) {
    // An absent key is no fault here and leaves `out` as it was; the caller checks for required
    // keys.
    if (!spec.contains(key)) return;
    const auto& v = spec[key];
    if (!v.is_number()) return fault(key, std::string("expected a number, found ") + eng::jsonTypeName(v));
    double d = v.get<double>();
    // With lo = 0 and loOpen, as for "seconds", 0 is a fault and 600 passes; "volume" takes both 0
    // and 1.
    if (d < lo || (loOpen && d == lo) || d > hi)
      return fault(key, shortNumber(d) + " is outside " + (loOpen ? "(" : "[") + shortNumber(lo) + ", " +
                            shortNumber(hi) + "]");
    out = static_cast<float>(d);
  }
};

}  // namespace

// Neither `out` nor `errors` is cleared first, so a clip read later replaces one of the same name.
bool ClipTable::read(const nlohmann::json& clips, const std::string& file, ClipTable& out,
                     std::vector<std::string>& errors) {
  if (!clips.is_object()) {
    errors.push_back(file + ": clips: expected an object of named clips, found " + eng::jsonTypeName(clips));
    return false;
  }
  static const std::vector<std::string> known = {"sound", "tone", "seconds", "loop", "volume", "wave"};
  bool allOk = true;
  for (auto it = clips.begin(); it != clips.end(); ++it) {
    ClipReader r{file, it.key(), errors};
    const auto& spec = it.value();
    if (it.key().empty()) r.fault("", "a clip needs a name");
    if (!spec.is_object()) {
      r.fault("", std::string("expected an object, found ") + eng::jsonTypeName(spec));
      // Set here because `continue` skips the update at the end of the loop.
      allOk = false;
      continue;
    }
    for (auto k = spec.begin(); k != spec.end(); ++k)
      if (std::find(known.begin(), known.end(), k.key()) == known.end())
        r.fault(k.key(), "unknown key" + didYouMean(k.key(), known));

    ClipSpec c;
    c.name = it.key();
    if (spec.contains("wave")) {
      const auto& w = spec["wave"];
      std::string name = w.is_string() ? w.get<std::string>() : std::string();
      if (name == "sine") c.wave = Wave::Sine;
      else if (name == "square") c.wave = Wave::Square;
      else if (name == "noise") c.wave = Wave::Noise;
      else r.fault("wave", "expected \"sine\", \"square\" or \"noise\"");
    }
    if (spec.contains("sound")) {
      const auto& s = spec["sound"];
      const std::string name = s.is_string() ? s.get<std::string>() : std::string();
      const auto& sounds = clipSounds();
      if (std::find(sounds.begin(), sounds.end(), name) != sounds.end())
        c.sound = name;
      else if (s.is_string())
        r.fault("sound", "\"" + name + "\" is not a sound" + didYouMean(name, sounds));
      else
        r.fault("sound", std::string("expected the name of a sound, found ") + eng::jsonTypeName(s));
    }
    if (!spec.contains("seconds")) r.fault("seconds", "missing; every clip needs a length");
    r.number(spec, "seconds", 0.0f, kMaxClipSeconds, true, c.seconds);
    // A clip whose sound is misnamed has that fault alone: what it meant is unknown.
    const bool plainTone = !spec.contains("sound") || spec["sound"] == "tone";
    // {"seconds": 2} faults here, while adding "wave": "noise" or "sound": "click" makes the pitch
    // optional.
    if (!spec.contains("tone") && c.wave != Wave::Noise && plainTone)
      r.fault("tone", "missing; a sine or square clip needs a pitch");
    // Must precede the range check: a given tone then overwrites the 0, and an absent one returns
    // early, so 0 is not measured against kMinTone.
    if (!spec.contains("tone") && c.sound != "tone") c.tone = 0.0f;  // the sound's own pitch
    r.number(spec, "tone", kMinTone, kMaxTone, false, c.tone);
    r.number(spec, "volume", 0.0f, 1.0f, false, c.volume);
    if (spec.contains("loop")) {
      if (spec["loop"].is_boolean()) c.loop = spec["loop"].get<bool>();
      else r.fault("loop", std::string("expected true or false, found ") + eng::jsonTypeName(spec["loop"]));
    }
    if (r.ok) out.add(std::move(c));
    allOk = allOk && r.ok;
  }
  return allOk;
}

}  // namespace content
