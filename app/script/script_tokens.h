// script_tokens.h - splits one script line into words.
//
// Words are separated by blanks. A word that starts with a double quote runs to the closing
// quote and may hold blanks, `#`, `\"`, `\\` and `\n` (a line break, as in a two-line label);
// it is marked as quoted so that `pref` can tell the text "3" from the integer 3. Outside
// quotes, `#` starts a comment that runs to the end of the line.
#pragma once
#include <string>
#include <vector>

namespace runner {

struct Word {
  std::string text;
  bool quoted = false;
};

// Splits `line` into words. Returns false with `error` set when a quote is left open or a
// quoted word runs straight into other characters ("ab"c).
bool splitWords(const std::string& line, std::vector<Word>& words, std::string& error);

}  // namespace runner
