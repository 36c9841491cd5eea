// game_settings.cpp - reading and checking the game settings file.
#include "frame/game_settings.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/device/url_policy.h"

namespace frame {
namespace {

using nlohmann::json;

// Turns JSON settings text into a GameSettings and keeps the installed copy that the program
// reads. load() fetches the file's bytes and hands them to parse(), which walks the sections with
// a Checker. A bad value adds a message to the caller's error list and leaves its field at the
// default, so one pass can report several problems. installGameSettings() then copies a result
// into static storage, and gameSettings() returns that copy, or plain defaults before the first
// install.
const char* kindOf(const json& j) {
  switch (j.type()) {
    case json::value_t::null: return "null";
    case json::value_t::object: return "an object";
    case json::value_t::array: return "an array";
    case json::value_t::string: return "a text";
    case json::value_t::boolean: return "true or false";
    case json::value_t::binary: return "binary data";
    case json::value_t::discarded: return "nothing";
    default: return "a number";
  }
}

// Walks the document, collecting "<file>: <key path>: <message>" lines.
class Checker {
 public:
  // The error list is held by reference, so it must outlive the Checker.
  Checker(std::string file, std::vector<std::string>& errors) : file_(std::move(file)), errors_(errors) {}

  void error(const std::string& key, const std::string& message) { errors_.push_back(file_ + ": " + key + ": " + message); }

  // An object section: reports keys outside `known`. False (with an error) if not an object.
  bool section(const json& j, const std::string& key, std::initializer_list<const char*> known) {
    if (!j.is_object()) {
      error(key, std::string("expected an object, found ") + kindOf(j));
      return false;
    }
    // An unknown key is reported but does not fail the section: the result stays true and the
    // caller still reads the known keys.
    for (auto it = j.begin(); it != j.end(); ++it) {
      bool ok = false;
      for (const char* k : known) ok = ok || it.key() == k;
      if (!ok) error(join(key, it.key()), "unknown key");
    }
    return true;
  }

  // `links` must already have passed section(). `out` is written only after the last check, so a
  // rejected address leaves the field as it was.
  void link(const json& links, const std::string& base, const char* key, std::string& out) {
    const std::string path = join(base, key);
    auto it = links.find(key);
    if (it == links.end()) return error(path, "missing");
    if (!it->is_string()) return error(path, std::string("expected a text, found ") + kindOf(*it));
    std::string reason;
    const std::string url = it->get<std::string>();
    if (!platform::isOpenableUrl(url, &reason))
      return error(path, "\"" + platform::printableUrl(url) + "\" is not a web address: " + reason);
    out = url;
  }

  void flag(const json& j, const std::string& base, const char* key, bool& out) {
    auto it = j.find(key);
    // An absent key is no error here: `out` keeps the default it came in with. seconds() and
    // outcome() treat absence the same way.
    if (it == j.end()) return;
    if (!it->is_boolean()) return error(join(base, key), std::string("expected true or false, found ") + kindOf(*it));
    out = it->get<bool>();
  }

  void seconds(const json& j, const std::string& base, const char* key, double& out) {
    auto it = j.find(key);
    if (it == j.end()) return;
    // Whole numbers pass as well as fractions: 3 is read as 3.0, and 0 is allowed, while -0.5 is
    // refused below.
    if (!it->is_number()) return error(join(base, key), std::string("expected seconds, found ") + kindOf(*it));
    const double v = it->get<double>();
    if (!std::isfinite(v) || v < 0.0) return error(join(base, key), "expected seconds of 0 or more");
    out = v;
  }

  void outcome(const json& j, const std::string& base, const char* key, platform::TestAdNetwork::Outcome& out) {
    auto it = j.find(key);
    if (it == j.end()) return;
    // The kind test must come first: get<std::string>() throws on a value that is not a text, and
    // || skips it in that case.
    if (!it->is_string() || !platform::outcomeFromName(it->get<std::string>(), out))
      error(join(base, key), "expected \"complete\", \"close\" or \"fail\"");
  }

  // join("links", "share") gives "links.share"; with an empty base the key stands alone.
  static std::string join(const std::string& base, const std::string& key) { return base.empty() ? key : base + "." + key; }

 private:
  std::string file_;
  std::vector<std::string>& errors_;
};

// Line and column of a byte offset, for parse errors.
std::string lineColumn(const std::string& text, size_t byte) {
  size_t line = 1, column = 1;
  for (size_t i = 0; i < text.size() && i + 1 < byte; ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// Null until installGameSettings() runs; gameSettings() tests it to choose between the installed
// copy and the defaults.
GameSettings* gInstalled = nullptr;

struct LinkKey {
  const char* key;
  std::string GameLinks::*member;
};
// Pairs each key in the file with the field it fills; parse() and byKey() both loop over it. A new
// link needs a row here and its name in the known keys that parse() gives to section(), or it is
// reported as unknown.
constexpr LinkKey kLinkKeys[] = {
    {"privacy", &GameLinks::privacy},   {"moreGames", &GameLinks::moreGames},
    {"rateUs", &GameLinks::rateUs},     {"share", &GameLinks::share},
    {"menuAd", &GameLinks::menuAd},     {"modeSelection", &GameLinks::modeSelection},
    {"menuGame", &GameLinks::menuGame},
};

}  // namespace

// The pointer refers into this GameLinks and is valid only as long as it lives. A known key whose
// address was never set yields a pointer to an empty string, not nullptr.
const std::string* GameLinks::byKey(std::string_view key) const {
  for (const LinkKey& k : kLinkKeys)
    if (key == k.key) return &(this->*k.member);
  return nullptr;
}

GameSettings GameSettings::parse(const std::string& text, const std::string& fileName, std::vector<std::string>& errors) {
  GameSettings s;
  Checker check(fileName, errors);
  json doc;
  try {
    doc = json::parse(text);
  } catch (const json::parse_error& e) {
    errors.push_back(fileName + ": " + lineColumn(text, e.byte) + ": not valid JSON");
    return s;
  }
  // Stops here when the top level is no object, since the lookups below rely on one.
  if (!check.section(doc, "(top level)", {"links", "ads"})) return s;

  auto links = doc.find("links");
  if (links == doc.end()) {
    check.error("links", "missing");
  } else if (check.section(*links, "links",
                           {"privacy", "moreGames", "rateUs", "share", "menuAd", "modeSelection", "menuGame"})) {
    for (const LinkKey& k : kLinkKeys) check.link(*links, "links", k.key, s.links.*k.member);
  }

  auto ads = doc.find("ads");
  // A missing section is skipped silently, while one of the wrong kind is reported by section()
  // and then skipped.
  if (ads != doc.end() && check.section(*ads, "ads", {"rewarded", "interstitial"})) {
    auto rewarded = ads->find("rewarded");
    if (rewarded != ads->end() &&
        check.section(*rewarded, "ads.rewarded", {"fill", "loadSeconds", "videoSeconds", "outcome"})) {
      check.flag(*rewarded, "ads.rewarded", "fill", s.ads.rewardedFill);
      check.seconds(*rewarded, "ads.rewarded", "loadSeconds", s.ads.rewardedLoadSeconds);
      check.seconds(*rewarded, "ads.rewarded", "videoSeconds", s.ads.rewardedVideoSeconds);
      check.outcome(*rewarded, "ads.rewarded", "outcome", s.ads.rewardedOutcome);
    }
    auto inter = ads->find("interstitial");
    if (inter != ads->end() && check.section(*inter, "ads.interstitial", {"fill", "loadSeconds"})) {
      check.flag(*inter, "ads.interstitial", "fill", s.ads.interstitialFill);
      check.seconds(*inter, "ads.interstitial", "loadSeconds", s.ads.interstitialLoadSeconds);
    }
  }
  return s;
}

GameSettings GameSettings::load(const std::string& path, std::vector<std::string>& errors) {
  std::error_code ec;
  // Tested first because some platforms let a folder be opened as a stream, which would surface
  // later as a confusing JSON error. With `ec` the call does not throw; a missing path gives false
  // and is caught by the open check below.
  if (std::filesystem::is_directory(path, ec)) {
    errors.push_back(path + ": is a folder, not a settings file");
    return {};
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    errors.push_back(path + ": cannot be read");
    return {};
  }
  std::ostringstream text;
  text << in.rdbuf();
  return parse(text.str(), path, errors);
}

void installGameSettings(const GameSettings& settings) {
  // Static, so the pointer stays valid for later calls. A second install overwrites the same
  // object, and references handed out after the first one see the new values.
  static GameSettings installed;
  installed = settings;
  gInstalled = &installed;
}

const GameSettings& gameSettings() {
  static const GameSettings defaults;
  return gInstalled ? *gInstalled : defaults;
}

std::string defaultGameSettingsPath() { return std::string(OFFROAD_SOURCE_DIR) + "/settings/game.json"; }

}  // namespace frame
