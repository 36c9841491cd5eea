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
// One entry per path for the process. `load` returns the cached value, or reads and parses the
// file (Parse: bool(const std::string& bytes, T& out, std::string& problem)) and caches it only
// when it parses; on failure `problem` says why and nothing is cached. Thread-safe.
template <class T>
class FileCache {
 public:
  explicit FileCache(const char* unreadable) : unreadable_(unreadable) {}

  template <class Parse>
  std::shared_ptr<const T> load(const std::string& path, std::string& problem, Parse parse) {
    std::lock_guard<std::mutex> guard(lock_);
    if (auto it = entries_.find(path); it != entries_.end()) return it->second;
    std::string bytes;
    if (!readWholeFile(path, bytes)) {
      problem = unreadable_;
      return nullptr;
    }
    auto value = std::make_shared<T>();
    if (!parse(bytes, *value, problem)) return nullptr;
    entries_[path] = value;
    return value;
  }

  void forget() {
    std::lock_guard<std::mutex> guard(lock_);
    entries_.clear();
  }

 private:
  const char* unreadable_;
  std::mutex lock_;
  std::map<std::string, std::shared_ptr<const T>> entries_;
};

}  // namespace world
