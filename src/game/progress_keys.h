// progress_keys.h - the names of the game's progress keys, and readers that keep stored values
// inside the ranges the game relies on.
//
// The store is the only channel between scenes, and a tampered or foreign file can hold any
// value. Readers of indices and the purse clamp what they read and warn, naming the key, the
// stored value and the value used; they never write the corrected value back (the store keeps
// what it holds until the game writes that key). Writers store values as they are.
#pragma once
#include <string>

#include "platform/store/pref_store.h"

namespace frame {

// --- Key names, exactly as stored ------------------------------------------------------------
inline constexpr char kCoins[] = "Coins";                   // integer, the purse
inline constexpr char kSelectedIndex[] = "SelectedIndex";   // integer, vehicle index
inline constexpr char kUnlockedTruck[] = "UnlockedTruck";   // prefix; see unlockedTruckKey()
inline constexpr char kSelectedLevel[] = "SelectedLevel";   // integer, level index 0..4
inline constexpr char kUnlockedLevels[] = "UnlockedLevels";    // integer, highest open level
inline constexpr char kUnlockedLevels2[] = "UnlockedLevels2";  // integer, second button group
inline constexpr char kMode[] = "Mode";                     // integer, 1 off-road, 2 parking
inline constexpr char kWeather[] = "Weather";               // text, "Day" / "Night" / "Rainy"
inline constexpr char kMusicVol[] = "musicVol";             // float, 0..1
inline constexpr char kSfxVol[] = "sfxVol";                 // float, 0..1, the effects volume
inline constexpr char kOne[] = "One";                       // integer, first-run panel shown
inline constexpr char kFeast[] = "feast";                   // integer, menu intro seen
inline constexpr char kSelectedFlag[] = "selectedFlag";     // integer, profile flag
inline constexpr char kControlType[] = "control type";      // integer, next control scheme
inline constexpr char kTochScreen[] = "TochScreen";         // integer, 1 asks for touch buttons
inline constexpr char kSteering[] = "Steering";             // integer, 2 asks for the wheel

inline constexpr char kParkingBest[] = "ParkingBest";       // prefix; see parkingBestKey()

// "UnlockedTruck" followed by the vehicle index in decimal, without leading zeros
// (vehicle 10 -> "UnlockedTruck10").
std::string unlockedTruckKey(int index);

// --- Parking mode ------------------------------------------------------------------------------
// "Mode": 1 off-road (the career), 2 parking. Five parking challenges, indices 0..4, opened up to
// "UnlockedLevels2"; each one's best time in seconds is the float "ParkingBest" + index
// ("ParkingBest0".."ParkingBest4"), absent (0) until the challenge is first won.
inline constexpr int kModeOffRoad = 1;
inline constexpr int kModeParking = 2;
inline constexpr int kParkingChallenges = 5;
inline constexpr float kParkingBestLimit = 3600.0f;  // no challenge allows anywhere near an hour
std::string parkingBestKey(int index);

// The stored mode: 1 or 2. Absent reads as off-road (what the game has always played); any
// other value reads as off-road with one warning.
int readMode(PrefStore& store);
// The highest open parking challenge, 0..kParkingChallenges-1, clamped with a warning.
int readUnlockedParking(PrefStore& store);
// A challenge's best time in seconds; 0 when it has none. A negative or NaN stored time reads
// as none (0), one past kParkingBestLimit as the limit, each with a warning; the store keeps it
// until the next best time is written.
float readParkingBest(PrefStore& store, int index);

// --- Clamped readers -------------------------------------------------------------------------
// Each reads the key as an integer (or float) and, when the value lies outside the range,
// warns through eng::warn and returns the nearest end of the range instead. A value of another
// kind (Coins stored as the text "1000") reads as absent (0) with a warning naming the key, the
// kind and the value. Each warning is given once per run, not on every read.

// An index into a list of `count` entries: 0..count-1 (too high gives the last entry). With no
// entries at all the result is 0.
int readIndexClamped(PrefStore& store, const std::string& key, int count);

// A count that cannot be negative, such as the purse: a negative value reads as 0.
int readNonNegative(PrefStore& store, const std::string& key);

// Any value within lo..hi (lo <= hi).
int readClamped(PrefStore& store, const std::string& key, int lo, int hi);

// A float within lo..hi; a NaN reads as lo (0 for the music volume).
float readClampedFloat(PrefStore& store, const std::string& key, float lo, float hi);

// A volume the player sets on the settings panel: 0..1 as readClampedFloat, and `whenAbsent`
// (full by default, so a player who never saved keeps the sound on) when the key was never
// written, holds NaN or holds a value of another kind.
float readVolume(PrefStore& store, const std::string& key, float whenAbsent = 1.0f);

// Forgets which values were reported, so that each is reported again when next read (tests
// that watch the warnings start from here).
void forgetReportedValues();

}  // namespace frame
