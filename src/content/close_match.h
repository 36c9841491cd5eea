// close_match.h - "did you mean" suggestions for misspelt type, field and key names.
#pragma once
#include <string>
#include <vector>

namespace content {

// The candidate nearest to `name` when it is near enough to be a likely typo: an edit distance
// (ignoring case) of at most a third of the name's length (at least 1), or else a shared start
// of at least two thirds of the name (at least 4 letters). Empty when none is.
std::string closeMatch(const std::string& name, const std::vector<std::string>& candidates);

// " (did you mean \"X\"?)" for a close match, else "".
std::string didYouMean(const std::string& name, const std::vector<std::string>& candidates);

}  // namespace content
