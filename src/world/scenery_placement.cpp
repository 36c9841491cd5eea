// scenery_placement.cpp - reading a placement's scenery file once per file name.
#include "world/scenery_placement.h"

#include "world/scenery_list.h"

namespace world {

bool SceneryPlacement::load(std::string& problem) const {
  // tried_ is needed because listPath_ starts out empty, just like an unset file name. While the
  // name stays the same, the kept result is given back, failure and reason included.
  if (tried_ && listPath_ == file) {
    problem = problem_;
    return list_ != nullptr;
  }
  tried_ = true;
  listPath_ = file;
  problem_.clear();
  list_ = file.empty() ? nullptr : loadSceneryList(file, problem_);
  if (file.empty()) problem_ = "no scenery file given";
  problem = problem_;
  return list_ != nullptr;
}

// The pointer outlives the temporary returned here because list_ still holds the list; changing
// `file` and loading again may end that.
const SceneryList* SceneryPlacement::list() const { return sharedList().get(); }

std::shared_ptr<const SceneryList> SceneryPlacement::sharedList() const {
  std::string problem;
  load(problem);
  return list_;
}

}  // namespace world
