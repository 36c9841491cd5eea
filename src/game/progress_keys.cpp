// progress_keys.cpp - key names and clamped readers.
#include "game/progress_keys.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>
#include <variant>

#include "engine/log.h"
#include "engine/quoted_text.h"

namespace frame {
namespace {

// Readers run every time a scene starts (some every frame); a bad value is reported the first
// time it is met, not on each read.
std::set<std::string>& reported() {
  static std::set<std::string> messages;
  return messages;
}

void warnOnce(const std::string& message) {
  if (reported().insert(message).second) eng::warn(message);
}

std::string quotedKey(const std::string& key) { return eng::quoted(key); }

template <typename T>
void warnClamped(const std::string& key, T stored, T used, const std::string& range) {
  std::ostringstream msg;
  msg << "progress key " << quotedKey(key) << " holds " << stored << ", outside " << range << "; using " << used;
  warnOnce(msg.str());
}

const char* kindName(const StoredValue& v) {
  static const char* names[] = {"an integer", "a float", "a text"};
  return names[v.index()];
}

std::string valueText(const StoredValue& v) {
  if (const auto* i = std::get_if<int32_t>(&v)) return std::to_string(*i);
  if (const auto* f = std::get_if<float>(&v)) {
    std::ostringstream out;
    out << *f;
    return out.str();
  }
  return eng::quoted(std::get<std::string>(v));
}

// Whether `key` holds a value of kind T, or nothing. A value of another kind is reported (key,
// kind, value) and reads as absent; the store keeps it until the game writes the key.
template <typename T>
bool holdsKindOrNothing(PrefStore& store, const std::string& key, const char* wanted) {
  const std::optional<StoredValue> v = store.lookup(key);
  if (!v || std::holds_alternative<T>(*v)) return true;
  warnOnce("progress key " + quotedKey(key) + " holds " + kindName(*v) + " (" + valueText(*v) + "), not " + wanted +
           "; it reads as absent");
  return false;
}

std::string rangeText(int lo, int hi) { return std::to_string(lo) + ".." + std::to_string(hi); }

}  // namespace

void forgetReportedValues() { reported().clear(); }

std::string unlockedTruckKey(int index) { return kUnlockedTruck + std::to_string(index); }

std::string parkingBestKey(int index) { return kParkingBest + std::to_string(index); }

int readMode(PrefStore& store) {
  // Absent or of another kind (reported by the kind check): the career.
  if (!store.lookup(kMode) || !holdsKindOrNothing<int32_t>(store, kMode, "an integer")) return kModeOffRoad;
  const int stored = store.GetInt(kMode);
  if (stored == kModeOffRoad || stored == kModeParking) return stored;
  warnOnce("progress key " + quotedKey(kMode) + " holds " + std::to_string(stored) +
           ", neither 1 (off-road) nor 2 (parking); playing off-road");
  return kModeOffRoad;
}

int readUnlockedParking(PrefStore& store) { return readIndexClamped(store, kUnlockedLevels2, kParkingChallenges); }

float readParkingBest(PrefStore& store, int index) {
  const std::string key = parkingBestKey(index);
  if (!store.lookup(key) || !holdsKindOrNothing<float>(store, key, "a float")) return 0.0f;
  const float stored = store.GetFloat(key);
  if (stored >= 0.0f && stored <= kParkingBestLimit) return stored;
  // Negative or NaN: no best time; too long: the longest (any win beats it).
  const float used = stored > kParkingBestLimit ? kParkingBestLimit : 0.0f;
  std::ostringstream range;
  range << "0.." << kParkingBestLimit << " seconds";
  warnClamped(key, stored, used, range.str());
  return used;
}

int readClamped(PrefStore& store, const std::string& key, int lo, int hi) {
  hi = std::max(hi, lo);  // an empty range (no entries at all) gives lo
  const int stored = holdsKindOrNothing<int32_t>(store, key, "an integer") ? store.GetInt(key) : 0;
  const int used = std::clamp(stored, lo, hi);
  if (used != stored) warnClamped(key, stored, used, rangeText(lo, hi));
  return used;
}

int readIndexClamped(PrefStore& store, const std::string& key, int count) {
  return readClamped(store, key, 0, std::max(count - 1, 0));
}

int readNonNegative(PrefStore& store, const std::string& key) {
  const int stored = holdsKindOrNothing<int32_t>(store, key, "an integer") ? store.GetInt(key) : 0;
  if (stored >= 0) return stored;
  warnClamped(key, stored, 0, std::string("0 and above"));
  return 0;
}

float readClampedFloat(PrefStore& store, const std::string& key, float lo, float hi) {
  hi = std::max(hi, lo);
  const float stored = holdsKindOrNothing<float>(store, key, "a float") ? store.GetFloat(key) : lo;
  const float used = std::isnan(stored) ? lo : std::clamp(stored, lo, hi);
  if (!(used == stored)) {
    std::ostringstream range;
    range << lo << ".." << hi;
    warnClamped(key, stored, used, range.str());
  }
  return used;
}

float readVolume(PrefStore& store, const std::string& key, float whenAbsent) {
  const std::optional<StoredValue> v = store.lookup(key);
  if (!v) return whenAbsent;
  if (!holdsKindOrNothing<float>(store, key, "a float")) return whenAbsent;
  if (std::isnan(std::get<float>(*v))) {
    warnOnce("progress key " + quotedKey(key) + " holds NaN, not a volume; it reads as absent (" +
             valueText(whenAbsent) + ")");
    return whenAbsent;
  }
  return readClampedFloat(store, key, 0.0f, 1.0f);
}

}  // namespace frame
