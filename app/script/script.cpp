// script.cpp - parsing and checking scripts.
#include "script/script.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include "script/script_tokens.h"

namespace runner {
namespace {

bool allDigits(const std::string& s, size_t from, size_t to) {
  for (size_t i = from; i < to; ++i)
    if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
  return true;
}

bool parseInt64(const std::string& s, int64_t& out) {
  if (s.empty()) return false;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size();
}

// A decimal without exponent: -?digits(.digits)? with at least one digit.
bool isDecimal(const std::string& s, bool requirePoint) {
  size_t start = (!s.empty() && s[0] == '-') ? 1 : 0;
  size_t point = s.find('.', start);
  if (point == std::string::npos) return !requirePoint && s.size() > start && allDigits(s, start, s.size());
  return s.size() - start > 1 && allDigits(s, start, point) && allDigits(s, point + 1, s.size());
}

bool parseSeconds(const std::string& s, double& out) {
  if (!isDecimal(s, false) || s[0] == '-') return false;
  out = std::strtod(s.c_str(), nullptr);
  return std::isfinite(out);
}

// Reads one line's words into a command. Each step records the first problem it meets and
// later steps do nothing once one is recorded; parse() returns "" when the line is fine.
class LineParser {
 public:
  LineParser(const std::vector<Word>& words, Command& cmd) : w_(words), cmd_(cmd) {}

  std::string parse() {
    const std::string& verb = w_[0].text;
    if (verb == "wait") {
      start(CommandKind::Wait, 1, "wait S");
      seconds(1);
    } else if (verb == "frames") {
      start(CommandKind::Frames, 1, "frames N");
      frameCount(1);
    } else if (verb == "press") {
      start(CommandKind::Press, 1, "press TARGET");
      target(1, true);
    } else if (verb == "slide") {
      start(CommandKind::Slide, 2, "slide TARGET VALUE");
      target(1, false);
      sliderValue(2);
    } else if (verb == "key") {
      start(CommandKind::Key, 1, "key NAME");
      keyName(1);
    } else if (verb == "click") {
      start(CommandKind::Click, 1, "click TARGET");
      target(1, false);
    } else if (verb == "enter") {
      start(CommandKind::Enter, 1, "enter TARGET");
      target(1, false);
    } else if (verb == "enter-tag") {
      start(CommandKind::EnterTag, 1, "enter-tag TAG");
      name(1);
    } else if (verb == "network") {
      start(CommandKind::Network, 1, "network on|off");
      choice(1, "on", "off");
    } else if (verb == "ads") {
      ads();
    } else if (verb == "pref") {
      start(CommandKind::Pref, 2, "pref KEY VALUE");
      storeKeyAndValue(1);
    } else if (verb == "load") {
      start(CommandKind::Load, 1, "load SCENE");
      name(1);
    } else if (verb == "drive") {
      start(CommandKind::Drive, 1, "drive auto|off");
      choice(1, "auto", "off");
    } else if (verb == "expect") {
      expect();
    } else if (verb == "await") {
      await();
    } else if (verb == "dump") {
      start(CommandKind::Dump, 1, "dump TARGET");
      target(1, false);
    } else {
      fail("unknown command \"" + verb + "\"");
    }
    return error_;
  }

 private:
  void start(CommandKind k, size_t argCount, const char* usage) {
    cmd_.kind = k;
    if (w_.size() != argCount + 1) fail("expected " + std::string(usage));
  }
  void target(size_t i, bool allowOperation) {
    if (failed()) return;
    std::string error;
    if (!parseTarget(w_[i].text, allowOperation, cmd_.target, error)) fail(error);
  }
  void name(size_t i) {
    if (failed()) return;
    if (w_[i].text.empty()) fail("the name is empty");
    cmd_.name = w_[i].text;
  }
  void choice(size_t i, const char* yes, const char* no) {
    if (failed()) return;
    if (w_[i].text == yes)
      cmd_.flag = true;
    else if (w_[i].text == no)
      cmd_.flag = false;
    else
      fail("expected " + std::string(yes) + " or " + no + ", found \"" + w_[i].text + "\"");
  }
  void seconds(size_t i) {
    if (failed()) return;
    if (w_[i].quoted || !parseSeconds(w_[i].text, cmd_.seconds))
      fail("expected seconds (a number of 0 or more), found \"" + w_[i].text + "\"");
  }
  void frameCount(size_t i) {
    if (failed()) return;
    if (w_[i].quoted || !isDecimal(w_[i].text, false) || !parseInt64(w_[i].text, cmd_.frames) || cmd_.frames < 0)
      fail("expected a whole number of frames, found \"" + w_[i].text + "\"");
  }
  void sliderValue(size_t i) {
    if (failed()) return;
    const std::string& v = w_[i].text;
    if (w_[i].quoted || !isDecimal(v, false)) return fail("expected a slider value (a number), found \"" + v + "\"");
    cmd_.number = std::strtof(v.c_str(), nullptr);
    if (!std::isfinite(cmd_.number)) fail("the slider value \"" + v + "\" is out of range");
  }
  void keyName(size_t i) {
    if (failed()) return;
    cmd_.name = w_[i].text;
    cmd_.key = platform::keyFromName(cmd_.name);
    if (cmd_.key == platform::Key::Count) fail("unknown key \"" + cmd_.name + "\"");
  }
  void storeKeyAndValue(size_t i) {
    if (failed()) return;
    cmd_.name = w_[i].text;
    if (cmd_.name.empty()) return fail("the store key is empty");
    if (!parseStoredValue(w_[i + 1].text, w_[i + 1].quoted, cmd_.value))
      fail("\"" + w_[i + 1].text +
           "\" is not a store value: write an integer (3), a decimal with a point (0.5) or a \"quoted\" text");
  }
  void ads() {
    if (w_.size() != 3 || (w_[1].text != "rewarded" && w_[1].text != "interstitial"))
      return fail("expected ads rewarded ready|none|complete|close|fail or ads interstitial ready|none");
    if (w_[1].text == "interstitial") {
      cmd_.kind = CommandKind::AdsInterstitial;
      return choice(2, "ready", "none");
    }
    cmd_.kind = CommandKind::AdsRewarded;
    static const std::pair<const char*, RewardedSetting> kSettings[] = {{"ready", RewardedSetting::Ready},
                                                                        {"none", RewardedSetting::None},
                                                                        {"complete", RewardedSetting::Complete},
                                                                        {"close", RewardedSetting::Close},
                                                                        {"fail", RewardedSetting::Fail}};
    for (const auto& [word, setting] : kSettings)
      if (w_[2].text == word) {
        cmd_.rewarded = setting;
        return;
      }
    fail("expected ready, none, complete, close or fail, found \"" + w_[2].text + "\"");
  }
  void expect() {
    const std::string what = w_.size() > 1 ? w_[1].text : "";
    if (what == "active" || what == "inactive") {
      start(CommandKind::ExpectActive, 2, "expect active|inactive TARGET");
      cmd_.flag = what == "active";
      target(2, false);
    } else if (what == "pref") {
      start(CommandKind::ExpectPref, 3, "expect pref KEY VALUE");
      storeKeyAndValue(2);
    } else if (what == "scene") {
      start(CommandKind::ExpectScene, 2, "expect scene NAME");
      name(2);
    } else if (what == "text") {
      start(CommandKind::ExpectText, 3, "expect text TARGET TEXT (quote a text that has blanks)");
      target(2, false);
      if (!failed()) cmd_.name = w_[3].text;
    } else {
      fail("expected expect active|inactive|pref|scene|text ...");
    }
  }
  void await() {
    const std::string what = w_.size() > 1 ? w_[1].text : "";
    if (what == "active" || what == "inactive") {
      start(CommandKind::AwaitActive, 3, "await active|inactive TARGET S");
      cmd_.flag = what == "active";
      target(2, false);
      seconds(3);
    } else if (what == "scene") {
      start(CommandKind::AwaitScene, 3, "await scene NAME S");
      name(2);
      seconds(3);
    } else {
      fail("expected await active|inactive TARGET S or await scene NAME S");
    }
  }

  void fail(std::string message) {
    if (!failed()) error_ = std::move(message);
  }
  bool failed() const { return !error_.empty(); }

  const std::vector<Word>& w_;
  Command& cmd_;
  std::string error_;
};

std::string trimmed(const std::string& line) {
  std::string s = line;
  // Drop a comment that is not inside quotes.
  bool quoted = false;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\\' && quoted && i + 1 < s.size()) {
      ++i;
      continue;
    }
    if (s[i] == '"') quoted = !quoted;
    if (s[i] == '#' && !quoted) {
      s.resize(i);
      break;
    }
  }
  size_t b = s.find_first_not_of(" \t\r"), e = s.find_last_not_of(" \t\r");
  return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

}  // namespace

bool parseStoredValue(const std::string& text, bool quoted, StoredValue& out) {
  if (quoted) {
    out = text;
    return true;
  }
  if (isDecimal(text, true)) {
    float f = std::strtof(text.c_str(), nullptr);
    if (!std::isfinite(f)) return false;
    out = f;
    return true;
  }
  int64_t v = 0;
  if (isDecimal(text, false) && parseInt64(text, v) && v >= INT32_MIN && v <= INT32_MAX) {
    out = static_cast<int32_t>(v);
    return true;
  }
  return false;
}

std::string describeStoredValue(const StoredValue& v) {
  if (const auto* i = std::get_if<int32_t>(&v)) return "integer " + std::to_string(*i);
  if (const auto* f = std::get_if<float>(&v)) {
    std::ostringstream s;
    s << "float " << *f;
    return s.str();
  }
  return "text \"" + std::get<std::string>(v) + "\"";
}

Script parseScript(const std::string& text, const std::string& file, std::vector<std::string>& errors) {
  Script script;
  script.file = file;
  std::istringstream in(text);
  std::string line;
  int number = 0;
  std::vector<Word> words;
  while (std::getline(in, line)) {
    ++number;
    std::string error;
    if (!splitWords(line, words, error)) {
      errors.push_back(file + ":" + std::to_string(number) + ": " + error);
      continue;
    }
    if (words.empty()) continue;
    Command cmd;
    cmd.line = number;
    cmd.source = trimmed(line);
    std::string message = LineParser(words, cmd).parse();
    if (!message.empty()) {
      errors.push_back(file + ":" + std::to_string(number) + ": " + message);
      continue;
    }
    script.commands.push_back(std::move(cmd));
  }
  return script;
}

Script loadScript(const std::string& path, std::vector<std::string>& errors) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    errors.push_back(path + ": cannot read the script");
    Script s;
    s.file = path;
    return s;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return parseScript(text.str(), path, errors);
}

}  // namespace runner
