// close_match.h - "did you mean" suggestions for misspelt type, field and key names.
#pragma once
#include <string>
#include <vector>

namespace content {

// The candidate nearest to `name` when it is near enough to be a likely typo (a case-only
// difference, or an edit distance of at most a third of the name's length, at least 1);
// empty when none is.
std::string closeMatch(const std::string& name, const std::vector<std::string>& candidates);

// " (did you mean \"X\"?)" for a close match, else "".
std::string didYouMean(const std::string& name, const std::vector<std::string>& candidates);

}  // namespace content
