// list_entry.h - safe access to the scene's reference lists by a computed index.
//
// The level's steps index lists with values that come from the store or from the level number
// (cutScenes[LevelNo - 1], jeeps[selectedJeep]). A scene that holds fewer entries than a step
// names must not crash the game: the step is skipped with a warning that names the list.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/log.h"
#include "engine/refs.h"

namespace level {

inline bool hasEntry(size_t size, int index) { return index >= 0 && static_cast<size_t>(index) < size; }

inline void warnNoEntry(std::string_view list, int index, size_t size) {
  eng::warn(std::string(list) + " has no entry " + std::to_string(index) + " (it holds " + std::to_string(size) +
            ")");
}

// The entry at `index`, or an empty reference (with a warning) when the list has none.
template <class T>
T entry(const std::vector<T>& list, int index, std::string_view what) {
  if (hasEntry(list.size(), index)) return list[static_cast<size_t>(index)];
  warnNoEntry(what, index, list.size());
  return T{};
}

// Activates or deactivates the entry at `index`; one warning and nothing else when it is missing.
inline void setEntryActive(const std::vector<eng::ObjRef>& list, int index, bool active, std::string_view what) {
  if (!hasEntry(list.size(), index)) return warnNoEntry(what, index, list.size());
  list[static_cast<size_t>(index)].setActive(active);
}

}  // namespace level
