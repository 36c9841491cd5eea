// open_store.h - picks the progress store backend for a path, and where the store lives.
#pragma once
#include <memory>
#include <string>

#include "platform/store/pref_store.h"

namespace platform {

// The store in the user's data folder: $XDG_DATA_HOME/offroad/prefs.db when XDG_DATA_HOME is
// an absolute path, else ~/.local/share/offroad/prefs.db.
std::string defaultStorePath();

// ":memory:" gives a store that keeps nothing after the process ends; any other path is the
// SQLite store file (see SqliteStore::open for damaged files). Never fails: when the file
// cannot be used at all, progress is kept in memory for this run, the file is left untouched,
// and a warning says so. `notice` (optional) receives the text of any such warning, else "".
std::unique_ptr<PrefStore> openStore(const std::string& path, std::string* notice);

}  // namespace platform
