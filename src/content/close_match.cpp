// close_match.cpp - edit distance over lower-cased names.
#include "content/close_match.h"

#include <algorithm>
#include <cctype>

namespace content {
namespace {

std::string lower(const std::string& s) {
  std::string out = s;
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

size_t editDistance(const std::string& a, const std::string& b) {
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

size_t commonPrefix(const std::string& a, const std::string& b) {
  size_t n = 0;
  while (n < a.size() && n < b.size() && a[n] == b[n]) ++n;
  return n;
}

}  // namespace

std::string closeMatch(const std::string& name, const std::vector<std::string>& candidates) {
  const std::string key = lower(name);
  const size_t limit = std::max<size_t>(1, name.size() / 3);
  std::string best;
  size_t bestDistance = limit + 1;
  for (const auto& c : candidates) {
    size_t d = editDistance(key, lower(c));
    if (d < bestDistance) {
      best = c;
      bestDistance = d;
    }
  }
  if (!best.empty()) return best;
  // A wrong ending ("childs" for "children") is far by edits but plain from the shared start.
  const size_t wanted = std::max<size_t>(4, (2 * name.size() + 2) / 3);
  size_t bestPrefix = 0;
  for (const auto& c : candidates) {
    size_t p = commonPrefix(key, lower(c));
    if (p >= wanted && p > bestPrefix) {
      best = c;
      bestPrefix = p;
    }
  }
  return best;
}

std::string didYouMean(const std::string& name, const std::vector<std::string>& candidates) {
  // A name far longer than any candidate is no typo of one; skip the quadratic comparison.
  if (name.size() > 256) return {};
  std::string m = closeMatch(name, candidates);
  return m.empty() ? std::string() : " (did you mean \"" + m + "\"?)";
}

}  // namespace content
