// game_settings.cpp - the game's reading of its settings file, on the generic settings reader.
#include "game/game_settings.h"

#include <cmath>
#include <filesystem>

#include "content/settings_file.h"
#include "platform/device/url_policy.h"
#include "platform/files/file_locations.h"

namespace frame {
namespace {

// Fills a GameSettings from a content::SettingsFile and keeps the installed copy that the game
// reads. parse() and load() differ only in how they obtain the file; both pass it to read(), which
// uses a Reader for the checks specific to these settings. Problems found by the file and by the
// Reader are gathered apart and appended to the caller's list at the end. installGameSettings()
// stores a result for gameSettings() to return.
struct LinkKey {
  const char* key;
  std::string GameLinks::*member;
};
constexpr LinkKey kLinkKeys[] = {
    {"privacy", &GameLinks::privacy},   {"moreGames", &GameLinks::moreGames},
    {"rateUs", &GameLinks::rateUs},     {"share", &GameLinks::share},
    {"menuAd", &GameLinks::menuAd},     {"modeSelection", &GameLinks::modeSelection},
    {"menuGame", &GameLinks::menuGame},
};

// The checks the generic reader cannot know: required links that must be web addresses,
// times that cannot be negative, outcome names. Problems go to `errors` as
// "<file>: <key>: <message>".
class Reader {
 public:
  Reader(content::SettingsFile& file, std::vector<std::string>& errors) : file_(file), errors_(errors) {}

  void link(const std::string& key, std::string& out) {
    // getString() returns only a value, so a grown error count is how a wrong kind shows. Without
    // the comparison the same key would be reported a second time, as a bad address.
    const size_t before = file_.errors().size();
    const std::string url = file_.getString(key, "");
    if (file_.errors().size() != before) return;  // wrong kind: already reported
    if (!file_.has(key)) return error(key, "missing");
    std::string reason;
    if (!platform::isOpenableUrl(url, &reason))
      return error(key, "\"" + platform::printableUrl(url) + "\" is not a web address: " + reason);
    out = url;
  }

  void seconds(const std::string& key, double& out) {
    // The current value serves as the fallback, so an absent key yields the default, which passes
    // the check and is stored back unchanged.
    const double v = file_.getNumber(key, out);
    if (!std::isfinite(v) || v < 0.0) return error(key, "expected seconds of 0 or more");
    out = v;
  }

  void outcome(const std::string& key, platform::RewardedOutcome& out) {
    // Checked before reading, because the empty fallback for an absent key would otherwise be
    // judged as an outcome name.
    if (!file_.has(key)) return;
    const size_t before = file_.errors().size();
    const std::string name = file_.getString(key, "");
    if (file_.errors().size() != before) return;
    if (!platform::outcomeFromName(name, out)) error(key, "expected \"complete\", \"close\" or \"fail\"");
  }

  void flag(const std::string& key, bool& out) { out = file_.getBool(key, out); }

 private:
  void error(const std::string& key, const std::string& message) {
    errors_.push_back(file_.path() + ": " + key + ": " + message);
  }
  content::SettingsFile& file_;
  std::vector<std::string>& errors_;
};

GameSettings read(content::SettingsFile& file, std::vector<std::string>& errors) {
  GameSettings s;
  if (!file.loaded()) {
    // Nothing was loaded, so only the file's own errors are passed on; going further would add a
    // "missing" message for each link.
    errors.insert(errors.end(), file.errors().begin(), file.errors().end());
    return s;
  }
  // Kept apart from file.errors() so that the file's messages come first in the final list.
  std::vector<std::string> own;
  Reader r(file, own);
  std::vector<std::string> known;
  for (const LinkKey& k : kLinkKeys) {
    // Keys are full dotted paths, such as "links.privacy", and each one is also recorded as known
    // for the check below.
    known.push_back(std::string("links.") + k.key);
    r.link(known.back(), s.links.*k.member);
  }
  r.flag("ads.rewarded.fill", s.ads.rewardedFill);
  r.flag("ads.rewarded.readyAtStart", s.ads.rewardedReadyAtStart);
  r.seconds("ads.rewarded.loadSeconds", s.ads.rewardedLoadSeconds);
  r.seconds("ads.rewarded.videoSeconds", s.ads.rewardedVideoSeconds);
  r.outcome("ads.rewarded.outcome", s.ads.rewardedOutcome);
  r.flag("ads.interstitial.fill", s.ads.interstitialFill);
  r.flag("ads.interstitial.readyAtStart", s.ads.interstitialReadyAtStart);
  r.seconds("ads.interstitial.loadSeconds", s.ads.interstitialLoadSeconds);
  // Must match the keys read above: a setting that is read but not listed here would be passed
  // over as known.
  for (const char* k : {"ads.rewarded.fill", "ads.rewarded.readyAtStart", "ads.rewarded.loadSeconds",
                        "ads.rewarded.videoSeconds", "ads.rewarded.outcome", "ads.interstitial.fill",
                        "ads.interstitial.readyAtStart", "ads.interstitial.loadSeconds"})
    known.push_back(k);
  // Runs before the file's errors are copied, so that whatever it adds to them is carried along.
  file.reportUnknownKeys(known);
  errors.insert(errors.end(), file.errors().begin(), file.errors().end());
  errors.insert(errors.end(), own.begin(), own.end());
  return s;
}

GameSettings* gInstalled = nullptr;

}  // namespace

// Points into this object, so the result must not outlive it.
const std::string* GameLinks::byKey(std::string_view key) const {
  for (const LinkKey& k : kLinkKeys)
    if (key == k.key) return &(this->*k.member);
  return nullptr;
}

GameSettings GameSettings::parse(const std::string& text, const std::string& fileName, std::vector<std::string>& errors) {
  content::SettingsFile file = content::SettingsFile::fromText(text, fileName);
  return read(file, errors);
}

GameSettings GameSettings::load(const std::string& path, std::vector<std::string>& errors) {
  std::error_code ec;
  // A folder gets its own message and is never handed to loadSettings().
  if (std::filesystem::is_directory(path, ec)) {
    errors.push_back(path + ": is a folder, not a settings file");
    return {};
  }
  content::SettingsFile file = content::loadSettings(path);
  return read(file, errors);
}

void installGameSettings(const GameSettings& settings) {
  // Lives until the program ends, so gInstalled stays valid; installing again replaces the
  // contents in place.
  static GameSettings installed;
  installed = settings;
  gInstalled = &installed;
}

const GameSettings& gameSettings() {
  static const GameSettings defaults;
  return gInstalled ? *gInstalled : defaults;
}

std::string defaultGameSettingsPath() { return platform::gameSettingsFile(); }

}  // namespace frame
