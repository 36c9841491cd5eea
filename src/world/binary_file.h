// binary_file.h - what the world's small binary files (terrain maps, scenery lists) share:
// little-endian field readers over the file's bytes, and a per-process cache that reads a
// file whole, parses it once and hands the same parsed value to physics and rendering.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace world {

// --- Little-endian fields ----------------------------------------------------------------------
// `at` must leave room for the field; the parsers check sizes before they read.
uint16_t readU16(const std::string& bytes, size_t at);
uint32_t readU32(const std::string& bytes, size_t at);
float readF32(const std::string& bytes, size_t at);

// Reads the whole file into `bytes`; false when it cannot be opened.
bool readWholeFile(const std::string& path, std::string& bytes);

// --- Parsed-file cache -------------------------------------------------------------------------
// What a file type's reader gives: bool(bytes, out, problem), false with `problem` when the
// bytes are not a whole file of its type.
template <class T>
using Parser = bool (*)(const std::string& bytes, T& out, std::string& problem);

// The process's one cache of the files `Parse` reads, one entry per path. `load` returns the
// cached value, or reads and parses the file and caches it only when it parses; on failure
// `problem` says why (`Unreadable` when the file cannot be opened) and nothing is cached, so a
// repaired file is read on the next call. `forget` drops every entry (values still held
// elsewhere stay valid). Thread-safe.
template <class T, Parser<T> Parse, const char* Unreadable>
class FileCache {
 public:
  static std::shared_ptr<const T> load(const std::string& path, std::string& problem) {
    State& s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    if (auto it = s.entries.find(path); it != s.entries.end()) return it->second;
    std::string bytes;
    if (!readWholeFile(path, bytes)) {
      problem = Unreadable;
      return nullptr;
    }
    auto value = std::make_shared<T>();
    if (!Parse(bytes, *value, problem)) return nullptr;
    s.entries[path] = value;
    return value;
  }

  static void forget() {
    State& s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    s.entries.clear();
  }

 private:
  struct State {
    std::mutex lock;
    std::map<std::string, std::shared_ptr<const T>> entries;
  };
  static State& state() {
    static State s;  // made on first use, so a load during start-up finds it ready
    return s;
  }
};

}  // namespace world
