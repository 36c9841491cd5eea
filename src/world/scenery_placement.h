// scenery_placement.h - which scenery file (world/scenery_list.h) an object places, as plain
// data: the scenery's collider carries it, physics builds the solid parts from its list and
// rendering draws the items, so neither needs the other. "file" is relative to the scene file.
#pragma once
#include <memory>
#include <string>

namespace world {

struct SceneryList;

struct SceneryPlacement {
  std::string file;

  // --- The list -----------------------------------------------------------------------------------
  // The file's items once read (the first call reads it); null when it cannot be read, with
  // the reason in load()'s `problem`. A name that failed is not read again on every call.
  const SceneryList* list() const;
  std::shared_ptr<const SceneryList> sharedList() const;
  bool load(std::string& problem) const;

 private:
  mutable std::shared_ptr<const SceneryList> list_;
  mutable std::string listPath_;
  mutable std::string problem_;
  mutable bool tried_ = false;
};

}  // namespace world
