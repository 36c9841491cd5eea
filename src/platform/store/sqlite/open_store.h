// open_store.h - picks the progress store backend for a path, and where the store lives.
#pragma once
#include <memory>
#include <string>

#include "platform/store/pref_store.h"

namespace platform {

// The store in the player folder (files/file_locations.h): <player folder>/prefs.db.
std::string defaultStorePath();

// ":memory:" gives a store that keeps nothing after the process ends; any other path is the
// SQLite store file (see SqliteStore::open for damaged files). Never fails: when the file
// cannot be opened for writing but can be read (a read-only folder or file, a full disk at
// start), its values are read into memory, so the player sees the progress stored, and one
// warning says new progress will not be saved; when it cannot be read either, progress starts
// empty in memory. Either way the file is left untouched and writes last for this run only. `notice` (optional) receives the text of any such warning, else "".
std::unique_ptr<PrefStore> openStore(const std::string& path, std::string* notice);

}  // namespace platform
