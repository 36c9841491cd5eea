// script_tokens.cpp - word splitting for script lines.
#include "script/script_tokens.h"

namespace runner {
namespace {
// One left-to-right scan with a single index turns a line into words, counting a carriage return
// as a blank so that CRLF line ends leave nothing behind.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }
}  // namespace

bool splitWords(const std::string& line, std::vector<Word>& words, std::string& error) {
  words.clear();
  size_t i = 0;
  const size_t n = line.size();
  while (i < n) {
    if (isBlank(line[i])) {
      ++i;
      continue;
    }
    if (line[i] == '#') break;
    Word w;
    if (line[i] == '"') {
      w.quoted = true;
      ++i;
      bool closed = false;
      while (i < n) {
        char c = line[i++];
        if (c == '"') {
          closed = true;
          break;
        }
        // The index already stands past the backslash, so an escaped quote is taken here and
        // cannot close the word. Before other characters the backslash stays: "a\tb" keeps all
        // four characters.
        if (c == '\\' && i < n && (line[i] == '"' || line[i] == '\\')) {
          c = line[i++];
        } else if (c == '\\' && i < n && line[i] == 'n') {
          c = '\n';  // a two-line label's break
          ++i;
        }
        w.text.push_back(c);
      }
      if (!closed) {
        error = "a quoted word is not closed";
        return false;
      }
      if (i < n && !isBlank(line[i]) && line[i] != '#') {
        error = "a quoted word must be followed by a blank";
        return false;
      }
    } else {
      while (i < n && !isBlank(line[i]) && line[i] != '#') w.text.push_back(line[i++]);
    }
    // An empty pair of quotes still yields a word, with empty text.
    words.push_back(std::move(w));
  }
  return true;
}

}  // namespace runner
