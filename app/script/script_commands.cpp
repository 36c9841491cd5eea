// script_commands.cpp - the command table and the readers of each command's arguments.
#include "script/script_commands.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "script/script.h"

namespace runner {
namespace {

// Longer waits and frame counts are typos, not tests: a run would never end.
constexpr double kLongestWaitSeconds = 1e6;
constexpr int64_t kMostFrames = 100'000'000;

// Tests the half-open range from..to. An empty range gives true, so isDecimal has to check for
// itself that a digit exists. The cast matters because isdigit is undefined for a negative char.
bool allDigitsBetween(const std::string& s, size_t from, size_t to) {
  for (size_t i = from; i < to; ++i)
    if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
  return true;
}

// A decimal without exponent: -?digits(.digits)? with at least one digit.
bool isDecimal(const std::string& s) {
  // Only one leading minus is skipped; in "--5" the second one then fails the digit test.
  size_t start = (!s.empty() && s[0] == '-') ? 1 : 0;
  size_t point = s.find('.', start);
  // Without a point the size test is what turns away "" and "-", whose digit ranges are empty and
  // would pass.
  if (point == std::string::npos) return s.size() > start && allDigitsBetween(s, start, s.size());
  // Either side of the point may be empty, so "5." and ".5" pass, while "." has nothing beside the
  // point and fails. In "1.2.3" the second point lands in the digits after the first and is
  // refused.
  return s.size() - start > 1 && allDigitsBetween(s, start, point) && allDigitsBetween(s, point + 1, s.size());
}

// One capital letter is enough to make a grammar token an argument: "TARGET" is one,
// "steer|gas|brake" is a choice of fixed words. A fixed word in the table must therefore hold no
// capital.
bool isUpper(std::string_view token) {
  for (char c : token)
    if (std::isupper(static_cast<unsigned char>(c))) return true;
  return false;
}

// The pieces are views into `s`, so its text must outlive them; the grammars are string literals
// and do. There is at least one piece, even for an empty `s`, which lets readCommand take element
// 0 without a check.
std::vector<std::string_view> splitOn(std::string_view s, char sep) {
  std::vector<std::string_view> out;
  size_t from = 0;
  while (true) {
    size_t at = s.find(sep, from);
    out.push_back(s.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
    if (at == std::string_view::npos) return out;
    from = at + 1;
  }
}

// "a, b or c" for the choices of a grammar word "a|b|c".
std::string choiceList(const std::vector<std::string_view>& choices) {
  std::string out;
  for (size_t i = 0; i < choices.size(); ++i) {
    // The separator goes in front of each choice but the first, and the last one gets " or ":
    // "steer|gas|brake" becomes "steer, gas or brake", and a single choice stands alone.
    if (i > 0) out += i + 1 == choices.size() ? " or " : ", ";
    out += choices[i];
  }
  return out;
}

bool isChoice(const std::vector<std::string_view>& choices, const std::string& word) {
  for (std::string_view c : choices)
    if (c == word) return true;
  return false;
}

}  // namespace

// A text of exactly kQuotedPrefix bytes passes whole. One of 200 is cut to its first 80, followed
// by "... (200 characters)". The sizes are bytes, so a multi-byte character counts more than once
// and may be cut.
std::string bounded(std::string_view text) {
  if (text.size() <= kQuotedPrefix) return std::string(text);
  return std::string(text.substr(0, kQuotedPrefix)) + "... (" + std::to_string(text.size()) + " characters)";
}

// The closing quote comes before the dots, so the dots and the count can't be mistaken for part of
// the text.
std::string quotedPrefix(std::string_view text) {
  if (text.size() <= kQuotedPrefix) return "\"" + std::string(text) + "\"";
  return "\"" + std::string(text.substr(0, kQuotedPrefix)) + "\"... (" + std::to_string(text.size()) + " characters)";
}

// Reads the arguments of one line into its command. Each step records the first problem it
// meets; later steps do nothing once one is recorded.
class ArgumentReader {
 public:
  // Keeps references to both arguments, so the reader must not outlive them. The steps index the
  // words without a bounds check and rely on readCommand having matched the word count to the
  // grammar first.
  ArgumentReader(const std::vector<Word>& words, Command& cmd) : w_(words), cmd_(cmd) {}

  // Direct access for a table entry that works out a field itself, as `drive` does with its flag.
  // Writing through it bypasses the failed() check.
  Command& cmd() { return cmd_; }
  const std::string& word(size_t i) const { return w_[i].text; }

  // Runs first in each table entry and unconditionally, so the command has its kind even when a
  // later argument is refused.
  void kind(CommandKind k) { cmd_.kind = k; }
  // `press` passes true for allowOperation, so its target may name a bound Type.Op; the other
  // entries pass false and need an object.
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
  void pngFile(size_t i) {
    if (failed()) return;
    const std::string& file = w_[i].text;
    // More than four characters are required, so a bare ".png" is refused for having no name in
    // front of the ending.
    std::string ext = file.size() > 4 ? file.substr(file.size() - 4) : "";
    // Only the copied ending is lower-cased: "Menu.PNG" is accepted and cmd_.name keeps its
    // spelling.
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (ext != ".png") return fail("the screenshot is a PNG: name a file ending in .png, not " + quotedPrefix(file));
    cmd_.name = file;
  }
  // Takes any text, an empty one included, since a script may expect an empty label. `pad` and
  // `drive` also use it to keep their chosen word in cmd_.name.
  void text(size_t i) {
    if (!failed()) cmd_.name = w_[i].text;
  }
  void seconds(size_t i) {
    if (failed()) return;
    const std::string& v = w_[i].text;
    // Quotes mean text, so a quoted "3" is refused here. isDecimal has to come before v[0],
    // because it turns away the empty word. The minus test also refuses "-0".
    if (w_[i].quoted || !isDecimal(v) || v[0] == '-')
      return fail("expected seconds (a number of 0 or more), found " + quotedPrefix(v));
    // isDecimal has already ruled out exponents, hex, "inf" and "nan", which strtod would accept.
    // A long enough row of digits can still overflow to infinity, hence the isfinite test below.
    cmd_.seconds = std::strtod(v.c_str(), nullptr);
    if (!std::isfinite(cmd_.seconds) || cmd_.seconds > kLongestWaitSeconds)
      fail("expected seconds: " + quotedPrefix(v) + " is out of range (at most " + std::to_string(int64_t(kLongestWaitSeconds)) +
           ")");
  }
  void frameCount(size_t i) {
    if (failed()) return;
    const std::string& v = w_[i].text;
    // The outcome is judged only after the shape test below, so "abc" is reported as no whole
    // number and a far too long row of digits as out of range. On overflow from_chars leaves the
    // target untouched, so `ec` must be checked and not just the value.
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), cmd_.frames);
    // isDecimal allows a minus and a point; the further tests narrow that to plain digits. Zero
    // frames is accepted.
    if (w_[i].quoted || !isDecimal(v) || v.find('.') != std::string::npos || v[0] == '-')
      return fail("expected a whole number of frames, found " + quotedPrefix(v));
    if (ec != std::errc() || end != v.data() + v.size() || cmd_.frames > kMostFrames)
      fail("expected a whole number of frames: " + quotedPrefix(v) + " is out of range (at most " +
           std::to_string(kMostFrames) + ")");
  }
  // A negative value is fine here, and the slider's own limits are not looked at, because the
  // script is read without the object. Only what overflows a float is refused, such as 1 followed
  // by 39 zeros.
  void sliderValue(size_t i) {
    if (failed()) return;
    const std::string& v = w_[i].text;
    if (w_[i].quoted || !isDecimal(v)) return fail("expected a slider value (a number), found " + quotedPrefix(v));
    cmd_.number = std::strtof(v.c_str(), nullptr);
    if (!std::isfinite(cmd_.number)) fail("the slider value " + quotedPrefix(v) + " is out of range");
  }
  // A controller axis value: -1..1 for steer, 0..1 for the triggers.
  void padValue(size_t i) {
    // The axis word must already be in cmd_.name, so the table entry calls text(1) before this
    // step. With `pad gas -0.5` the lowest value is 0 and the amount is refused; `pad steer -0.5`
    // passes.
    sliderValue(i);
    if (failed()) return;
    const float lowest = cmd_.name == "steer" ? -1.0f : 0.0f;
    if (cmd_.number < lowest || cmd_.number > 1.0f)
      fail("the " + cmd_.name + " value " + quotedPrefix(w_[i].text) + " is outside " + (lowest < 0 ? "-1" : "0") + "..1");
  }
  void keyName(size_t i) {
    if (failed()) return;
    cmd_.name = w_[i].text;
    cmd_.key = platform::keyFromName(cmd_.name);
    // Key::Count is no real key; keyFromName returns it for a name it doesn't know.
    if (cmd_.key == platform::Key::Count) fail("unknown key " + quotedPrefix(cmd_.name));
  }
  void storeKey(size_t i) {
    if (failed()) return;
    cmd_.name = w_[i].text;
    if (cmd_.name.empty()) fail("the store key is empty");
  }
  void storeValue(size_t i) {
    if (failed()) return;
    // The quoted mark is passed on because it decides the kind: 3 is an integer, while "3" in
    // quotes is a text.
    if (!parseStoredValue(w_[i].text, w_[i].quoted, cmd_.value))
      fail(quotedPrefix(w_[i].text) +
           " is not a store value: write an integer (3, within 32 bits), a decimal with a point (0.5, within "
           "float range) or a \"quoted\" text");
  }
  // The word is one of the grammar's choices (checked before the reader runs).
  void flag(size_t i, const char* yes) {
    // Any word but `yes` gives false, which is enough because the grammar check has let through
    // only the entry's own choices.
    if (!failed()) cmd_.flag = w_[i].text == yes;
  }
  void rewarded(size_t i) {
    // These words must match the choices in the `ads rewarded` grammar. One added there but not
    // here would pass the grammar check and leave cmd_.rewarded unset without an error.
    static const std::pair<const char*, RewardedSetting> kSettings[] = {{"ready", RewardedSetting::Ready},
                                                                        {"none", RewardedSetting::None},
                                                                        {"complete", RewardedSetting::Complete},
                                                                        {"close", RewardedSetting::Close},
                                                                        {"fail", RewardedSetting::Fail}};
    for (const auto& [w, setting] : kSettings)
      if (w_[i].text == w) cmd_.rewarded = setting;
  }

  // The first message wins, so the script's author sees the cause and not what followed from it.
  // The message must not be empty, since failed() takes an empty text to mean no error.
  void fail(std::string message) {
    if (!failed()) error_ = std::move(message);
  }
  bool failed() const { return !error_.empty(); }
  const std::string& error() const { return error_; }

 private:
  const std::vector<Word>& w_;
  Command& cmd_;
  std::string error_;
};

const std::vector<CommandSpec>& scriptCommands() {
  using A = ArgumentReader;
  // Each reader's index counts words of the line with the verb as 0, so KEY in `expect pref KEY
  // VALUE` is 2. The comma operator runs the steps from left to right, which `pad` relies on.
  // Entries that share a verb need a fixed second word that no other of them has. The table is
  // built once and lives on, so pointers to its entries stay valid.
  static const std::vector<CommandSpec> kTable = {
      {"wait S", "run frames until S seconds of wall-clock time have passed",
       [](A& a) { a.kind(CommandKind::Wait), a.seconds(1); }},
      {"frames N", "run N frames", [](A& a) { a.kind(CommandKind::Frames), a.frameCount(1); }},
      {"press TARGET", "tap a button (or the first pressable one bound to Type.Op) as the pointer would",
       [](A& a) { a.kind(CommandKind::Press), a.target(1, true); }},
      {"slide TARGET VALUE", "drag a slider on screen to VALUE",
       [](A& a) { a.kind(CommandKind::Slide), a.target(1, false), a.sliderValue(2); }},
      {"key NAME", "a key goes down in the next frame", [](A& a) { a.kind(CommandKind::Key), a.keyName(1); }},
      {"hold NAME", "a key goes down in the next frame and stays held, as a player holds it",
       [](A& a) { a.kind(CommandKind::Hold), a.keyName(1); }},
      {"release NAME", "a held key is let go before the next frame",
       [](A& a) { a.kind(CommandKind::Release), a.keyName(1); }},
      {"pad steer|gas|brake AMOUNT", "the game controller's stick (-1..1) or trigger (0..1) held at AMOUNT",
       [](A& a) { a.kind(CommandKind::Pad), a.text(1), a.padValue(2); }},
      {"click TARGET", "pointer over TARGET and primary button down in the next frame",
       [](A& a) { a.kind(CommandKind::Click), a.target(1, false); }},
      {"enter TARGET", "the player vehicle enters that trigger zone, where physics could deliver it",
       [](A& a) { a.kind(CommandKind::Enter), a.target(1, false); }},
      {"enter-tag TAG", "... the first live trigger zone with that tag, in hierarchy order",
       [](A& a) { a.kind(CommandKind::EnterTag), a.name(1); }},
      {"force-enter TARGET", "for tests only: enter a live zone even where no vehicle could have got (intro, engine off)",
       [](A& a) { a.kind(CommandKind::ForceEnter), a.target(1, false); }},
      {"network on|off", "the device reports the network up or down",
       [](A& a) { a.kind(CommandKind::Network), a.flag(1, "on"); }},
      {"ads rewarded ready|none|complete|close|fail", "rewarded videos: availability, or the next one's outcome",
       [](A& a) { a.kind(CommandKind::AdsRewarded), a.rewarded(2); }},
      {"ads interstitial ready|none", "interstitials: available or not",
       [](A& a) { a.kind(CommandKind::AdsInterstitial), a.flag(2, "ready"); }},
      {"pref KEY VALUE", "store VALUE: integer, decimal with a point (float), or \"quoted\" text",
       [](A& a) { a.kind(CommandKind::Pref), a.storeKey(1), a.storeValue(2); }},
      {"load SCENE", "ask for a scene (checked up front to exist)", [](A& a) { a.kind(CommandKind::Load), a.name(1); }},
      {"drive auto|buttons|off", "the autopilot drives (steering analogue, or full lock on the touch buttons), or lets go",
       [](A& a) { a.kind(CommandKind::Drive), a.text(1), a.cmd().flag = a.word(1) != "off"; }},
      {"expect active|inactive TARGET", "check what the player would see (active in hierarchy)",
       [](A& a) { a.kind(CommandKind::ExpectActive), a.flag(1, "active"), a.target(2, false); }},
      {"await active|inactive TARGET S", "run frames until that holds, failing after S seconds",
       [](A& a) { a.kind(CommandKind::AwaitActive), a.flag(1, "active"), a.target(2, false), a.seconds(3); }},
      {"await scene NAME S", "run frames until NAME is in play and no load is pending",
       [](A& a) { a.kind(CommandKind::AwaitScene), a.name(2), a.seconds(3); }},
      {"expect pref KEY VALUE", "check a stored value's kind and value (floats within 1e-5)",
       [](A& a) { a.kind(CommandKind::ExpectPref), a.storeKey(2), a.storeValue(3); }},
      {"expect absent KEY", "check that the store holds no such key (a stored 0 fails it)",
       [](A& a) { a.kind(CommandKind::ExpectAbsent), a.storeKey(2); }},
      {"expect scene NAME", "check the scene in play", [](A& a) { a.kind(CommandKind::ExpectScene), a.name(2); }},
      {"expect text TARGET TEXT", "check a text (quote a text that has blanks)",
       [](A& a) { a.kind(CommandKind::ExpectText), a.target(2, false), a.text(3); }},
      {"dump TARGET", "write the object's state into the trace",
       [](A& a) { a.kind(CommandKind::Dump), a.target(1, false); }},
      {"shot FILE", "save the screen as the last frame drew it as a PNG (FILE ends in .png)",
       [](A& a) { a.kind(CommandKind::Shot), a.pngFile(1); }},
  };
  return kTable;
}

std::string scriptCommandHelp() {
  size_t width = 0;
  // A first pass finds the widest grammar so that the help texts start in one column: with a
  // widest of 40, a grammar of 6 is followed by 36 spaces.
  for (const CommandSpec& c : scriptCommands()) width = std::max(width, c.grammar.size());
  std::string out;
  for (const CommandSpec& c : scriptCommands())
    out += "  " + std::string(c.grammar) + std::string(width - c.grammar.size() + 2, ' ') + std::string(c.help) + "\n";
  return out;
}

// Picks the entry by its verb, narrows it by the second word, checks the word count and the fixed
// words, and only then runs the entry's reader. On an error `cmd` may be partly filled, so use it
// only when the result is empty.
std::string readCommand(const std::vector<Word>& words, Command& cmd) {
  // The entries this verb may be; with several, the second word picks among them.
  std::vector<const CommandSpec*> candidates;
  for (const CommandSpec& c : scriptCommands())
    if (splitOn(c.grammar, ' ')[0] == words[0].text) candidates.push_back(&c);
  if (candidates.empty()) return "unknown command " + quotedPrefix(words[0].text) + " (offroad --help lists them)";
  if (candidates.size() > 1) {
    std::vector<const CommandSpec*> picked;
    for (const CommandSpec* c : candidates) {
      const auto tokens = splitOn(c->grammar, ' ');
      // An entry whose second token is an argument can't be picked here, as any word would match
      // it. The size test covers a line that is the verb alone.
      if (words.size() > 1 && tokens.size() > 1 && !isUpper(tokens[1]) && isChoice(splitOn(tokens[1], '|'), words[1].text))
        picked.push_back(c);
    }
    // A bare `expect`, or one with an unknown second word, picks nothing; the message then lists
    // the grammars of all entries with that verb.
    if (picked.size() != 1) {
      std::string all;
      for (const CommandSpec* c : candidates) all += (all.empty() ? "" : " or ") + std::string(c->grammar);
      return "expected " + all;
    }
    candidates = picked;
  }
  const CommandSpec& spec = *candidates[0];
  const auto tokens = splitOn(spec.grammar, ' ');
  // No argument is optional, so the counts must be equal. `expect text Title Hello World` has five
  // words against four tokens and is refused; with the text in quotes it fits.
  if (words.size() != tokens.size()) return "expected " + std::string(spec.grammar);
  for (size_t i = 1; i < tokens.size(); ++i) {
    if (isUpper(tokens[i])) continue;
    const auto choices = splitOn(tokens[i], '|');
    // For `ads rewarded maybe` this gives: expected ready, none, complete, close or fail, found
    // "maybe".
    if (!isChoice(choices, words[i].text)) return "expected " + choiceList(choices) + ", found " + quotedPrefix(words[i].text);
  }
  // From here on each index the entry uses exists and its fixed words are valid, which is what the
  // reader's unchecked steps depend on.
  ArgumentReader reader(words, cmd);
  spec.read(reader);
  return reader.error();
}

}  // namespace runner
