// progress_keys.cpp - key names and clamped readers.
#include "game/progress_keys.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/log.h"

namespace frame {
namespace {

template <typename T>
void warnClamped(const std::string& key, T stored, T used, const std::string& range) {
  std::ostringstream msg;
  msg << "progress key \"" << key << "\" holds " << stored << ", outside " << range << "; using " << used;
  eng::warn(msg.str());
}

std::string rangeText(int lo, int hi) { return std::to_string(lo) + ".." + std::to_string(hi); }

}  // namespace

std::string unlockedTruckKey(int index) { return kUnlockedTruck + std::to_string(index); }

int readClamped(PrefStore& store, const std::string& key, int lo, int hi) {
  hi = std::max(hi, lo);  // an empty range (no entries at all) gives lo
  const int stored = store.GetInt(key);
  const int used = std::clamp(stored, lo, hi);
  if (used != stored) warnClamped(key, stored, used, rangeText(lo, hi));
  return used;
}

int readIndexClamped(PrefStore& store, const std::string& key, int count) {
  return readClamped(store, key, 0, std::max(count - 1, 0));
}

int readNonNegative(PrefStore& store, const std::string& key) {
  const int stored = store.GetInt(key);
  if (stored >= 0) return stored;
  warnClamped(key, stored, 0, std::string("0 and above"));
  return 0;
}

float readClampedFloat(PrefStore& store, const std::string& key, float lo, float hi) {
  hi = std::max(hi, lo);
  const float stored = store.GetFloat(key);
  const float used = std::isnan(stored) ? lo : std::clamp(stored, lo, hi);
  if (!(used == stored)) {
    std::ostringstream range;
    range << lo << ".." << hi;
    warnClamped(key, stored, used, range.str());
  }
  return used;
}

float readVolume(PrefStore& store, const std::string& key) {
  if (!store.lookup(key)) return 1.0f;
  return readClampedFloat(store, key, 0.0f, 1.0f);
}

}  // namespace frame
