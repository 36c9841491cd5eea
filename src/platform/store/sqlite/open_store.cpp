// open_store.cpp - backend choice and the default store location.
#include "platform/store/sqlite/open_store.h"

#include "engine/log.h"
#include "platform/files/file_locations.h"
#include "platform/store/memory_store.h"
#include "platform/store/sqlite/sqlite_store.h"

namespace platform {

std::string defaultStorePath() { return playerFolder() + "/prefs.db"; }

std::unique_ptr<PrefStore> openStore(const std::string& path, std::string* notice) {
  if (notice) notice->clear();
  if (path == ":memory:") return std::make_unique<MemoryStore>();
  std::string why;
  if (auto store = SqliteStore::open(path, &why)) {
    if (notice) *notice = why;
    return store;
  }
  // The file may still be readable (a read-only folder or file, a full disk): show the progress
  // it holds, and say once that what the player earns now will not be kept.
  std::string readWhy;
  if (std::optional<MemoryStore> stored = SqliteStore::readValues(path, &readWhy)) {
    const std::string message = why + "; the progress stored in it is shown, but new progress will not be saved "
                                "(it is kept in memory only until the game closes)";
    eng::warn(message);
    if (notice) *notice = message;
    return std::make_unique<MemoryStore>(std::move(*stored));
  }
  const std::string message = why + "; progress is kept in memory only until the game closes";
  eng::warn(message);
  if (notice) *notice = message;
  return std::make_unique<MemoryStore>();
}

}  // namespace platform
