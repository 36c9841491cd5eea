// The progress key names and the clamped readers.
#include <cmath>
#include <functional>
#include <limits>

#include "game/progress_keys.h"
#include "platform/store/memory_store.h"
#include "support/store_test_support.h"

namespace {

using storetest::WarningCapture;

// The expected names are written out as plain text so that a changed constant fails here. Saved
// progress is found by its exact key, so a corrected spelling of "TochScreen" or a missing space
// in "control type" would make existing saves read as absent.
TEST(ProgressKeys, NamesAreStoredExactly) {
  const std::pair<const char*, const char*> names[] = {
      {frame::kCoins, "Coins"},
      {frame::kSelectedIndex, "SelectedIndex"},
      {frame::kUnlockedTruck, "UnlockedTruck"},
      {frame::kSelectedLevel, "SelectedLevel"},
      {frame::kUnlockedLevels, "UnlockedLevels"},
      {frame::kUnlockedLevels2, "UnlockedLevels2"},
      {frame::kMode, "Mode"},
      {frame::kWeather, "Weather"},
      {frame::kMusicVol, "musicVol"},
      {frame::kOne, "One"},
      {frame::kFeast, "feast"},
      {frame::kSelectedFlag, "selectedFlag"},
      {frame::kControlType, "control type"},
      {frame::kTochScreen, "TochScreen"},
      {frame::kSteering, "Steering"},
  };
  // Compares the characters; a plain == on two char pointers would compare addresses.
  for (const auto& [constant, text] : names) EXPECT_STREQ(constant, text);
}

// The index follows the prefix with no padding or separator. One, two and three digits are
// covered, since padding would show only on the short ones.
TEST(ProgressKeys, VehicleKeyUsesThePlainDecimalIndex) {
  EXPECT_EQ(frame::unlockedTruckKey(0), "UnlockedTruck0");
  EXPECT_EQ(frame::unlockedTruckKey(2), "UnlockedTruck2");
  EXPECT_EQ(frame::unlockedTruckKey(10), "UnlockedTruck10");
  EXPECT_EQ(frame::unlockedTruckKey(123), "UnlockedTruck123");
}

// One reader call on a store holding `stored` (or nothing) under the key.
struct ReaderCase {
  const char* label;
  // Empty leaves the store without the key, which is a different case from a stored 0.
  std::optional<int> stored;
  // Holds the whole call, with its key and limits, so readers with different parameters fit in one
  // table.
  std::function<int(PrefStore&)> read;
  int expected;
  const char* warning;  // a text the warning must hold; nullptr when none is expected
};

// Checks result and warning together: a value inside its range, or an absent one, must stay
// silent, and a value outside must be reported with its key, range and replacement.
TEST(ClampedReaders, IntegerReadersKeepTheirRanges) {
  using namespace frame;
  // The limits are given in two ways. readIndexClamped() takes the number of entries, so 4 allows
  // 0..3 and a stored 4 becomes 3. readClamped() takes both ends inclusive, so 0 and 4 let a
  // stored 4 through and turn 9 into 4. With no entries there is no valid index, yet the answer is
  // still 0, so a caller must check for an empty list itself. The purse has a lower limit but no
  // upper one below INT32_MAX.
  const ReaderCase cases[] = {
      {"index absent", std::nullopt, [](PrefStore& s) { return readIndexClamped(s, kSelectedIndex, 4); }, 0, nullptr},
      {"index inside", 3, [](PrefStore& s) { return readIndexClamped(s, kSelectedIndex, 4); }, 3, nullptr},
      {"index one too high", 4, [](PrefStore& s) { return readIndexClamped(s, kSelectedIndex, 4); }, 3,
       "\"SelectedIndex\" holds 4, outside 0..3; using 3"},
      {"index far too high", 1000000, [](PrefStore& s) { return readIndexClamped(s, kSelectedLevel, 5); }, 4,
       "\"SelectedLevel\" holds 1000000, outside 0..4; using 4"},
      {"index negative", -1, [](PrefStore& s) { return readIndexClamped(s, kSelectedIndex, 4); }, 0,
       "\"SelectedIndex\" holds -1, outside 0..3; using 0"},
      {"index most negative", INT32_MIN, [](PrefStore& s) { return readIndexClamped(s, kSelectedIndex, 4); }, 0,
       "holds -2147483648"},
      {"index into one entry", 2, [](PrefStore& s) { return readIndexClamped(s, kSelectedIndex, 1); }, 0,
       "outside 0..0"},
      {"index into no entries", 2, [](PrefStore& s) { return readIndexClamped(s, kSelectedIndex, 0); }, 0,
       "using 0"},
      {"purse absent", std::nullopt, [](PrefStore& s) { return readNonNegative(s, kCoins); }, 0, nullptr},
      {"purse full", INT32_MAX, [](PrefStore& s) { return readNonNegative(s, kCoins); }, INT32_MAX, nullptr},
      {"purse negative", -420, [](PrefStore& s) { return readNonNegative(s, kCoins); }, 0,
       "\"Coins\" holds -420"},
      {"range inside", 4, [](PrefStore& s) { return readClamped(s, kUnlockedLevels, 0, 4); }, 4, nullptr},
      {"range above", 9, [](PrefStore& s) { return readClamped(s, kUnlockedLevels, 0, 4); }, 4,
       "\"UnlockedLevels\" holds 9, outside 0..4; using 4"},
      {"range below", -3, [](PrefStore& s) { return readClamped(s, kUnlockedLevels, 0, 4); }, 0, "using 0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // New for each case, so that the absent cases find nothing left by an earlier one.
    platform::MemoryStore store;
    if (c.stored) {
      // The table does not say which key a reader uses, so the value is put under all four that
      // occur in it.
      for (const char* key : {frame::kSelectedIndex, frame::kSelectedLevel, frame::kCoins, frame::kUnlockedLevels}) {
        store.SetInt(key, *c.stored);
      }
    }
    // Opened after the store is filled and before the read, so the lines it holds belong to the
    // reader.
    WarningCapture warnings;
    EXPECT_EQ(c.read(store), c.expected);
    if (c.warning) {
      // Stops the test on a wrong count, as the first line is read next.
      ASSERT_EQ(warnings.lines().size(), 1u) << warnings.all();
      EXPECT_NE(warnings.lines()[0].find(c.warning), std::string::npos) << warnings.all();
    } else {
      EXPECT_TRUE(warnings.lines().empty()) << warnings.all();
    }
    // Readers never correct the store.
    if (c.stored) {
      EXPECT_EQ(store.GetInt(frame::kSelectedIndex), *c.stored);
    }
  }
}

// The general float reader takes NaN as the lower end, with a warning. readVolume() differs here:
// it treats NaN as absent and answers with the caller's fallback.
TEST(ClampedReaders, MusicVolumeStaysBetweenSilentAndFull) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    std::optional<float> stored;
    float expected;
    bool warns;
  };
  // Infinities behave like any other value out of range: +inf gives 1 and -inf gives 0. NaN needs
  // its own care, since each ordered comparison with it is false and a plain clamp could pass it
  // on.
  const Case cases[] = {
      {std::nullopt, 0.0f, false}, {0.0f, 0.0f, false}, {0.35f, 0.35f, false}, {1.0f, 1.0f, false},
      {1.5f, 1.0f, true},          {-0.2f, 0.0f, true}, {nan, 0.0f, true},     {inf, 1.0f, true},
      {-inf, 0.0f, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "absent");
    platform::MemoryStore store;
    if (c.stored) store.SetFloat(frame::kMusicVol, *c.stored);
    WarningCapture warnings;
    // Exact equality is right for these floats, because the answer is the stored value or one of
    // the limits, with no arithmetic in between.
    EXPECT_EQ(frame::readClampedFloat(store, frame::kMusicVol, 0.0f, 1.0f), c.expected);
    EXPECT_EQ(warnings.lines().size(), c.warns ? 1u : 0u) << warnings.all();
    if (c.warns) {
      EXPECT_NE(warnings.all().find("\"musicVol\""), std::string::npos) << warnings.all();
    }
  }
}

// A value of another kind reads as absent, reported once (key, kind, value) however often it is
// read, and left in the store as it is.
TEST(ClampedReaders, AnotherKindReadsAsAbsentAndIsReportedOnce) {
  platform::MemoryStore store;
  // 3.0 would convert to a valid index without loss, and the integer 1 under the sfx key would be
  // a valid volume. Both must still read as absent, because the stored kind decides and not
  // whether the value would fit.
  store.SetFloat(frame::kSelectedIndex, 3.0f);
  store.SetString(frame::kCoins, "1000");
  store.SetString(frame::kMusicVol, "loud");
  store.SetInt(frame::kSfxVol, 1);
  WarningCapture warnings;
  // Three rounds of four reads make twelve reads but only four warnings, one for each key.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(frame::readIndexClamped(store, frame::kSelectedIndex, 4), 0);
    EXPECT_EQ(frame::readNonNegative(store, frame::kCoins), 0);
    EXPECT_EQ(frame::readVolume(store, frame::kMusicVol), 1.0f);
    // The fallback here is 0, so the result cannot be mistaken for the stored integer 1. The line
    // above passes no fallback and gets full volume.
    EXPECT_EQ(frame::readVolume(store, frame::kSfxVol, 0.0f), 0.0f);
  }
  ASSERT_EQ(warnings.lines().size(), 4u) << warnings.all();
  EXPECT_NE(warnings.all().find("\"SelectedIndex\" holds a float (3), not an integer; it reads as absent"),
            std::string::npos) << warnings.all();
  EXPECT_NE(warnings.all().find("\"Coins\" holds a text (\"1000\"), not an integer"), std::string::npos)
      << warnings.all();
  EXPECT_NE(warnings.all().find("\"musicVol\" holds a text (\"loud\"), not a float"), std::string::npos)
      << warnings.all();
  EXPECT_NE(warnings.all().find("\"sfxVol\" holds an integer (1), not a float"), std::string::npos) << warnings.all();
  // lookup() gives the value together with its kind, so a text replaced by the number 1000 would
  // be noticed.
  EXPECT_EQ(store.lookup(frame::kCoins), StoredValue(std::string("1000"))) << "never corrected unasked";
}

// The volumes: 0..1, NaN and other kinds as absent (full unless the reader says otherwise).
TEST(ClampedReaders, VolumesReadNaNAsAbsent) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    std::optional<float> stored;
    // The answer for an absent key or a NaN. It plays no part for a number out of range.
    float whenAbsent;
    float expected;
    const char* warning;
  };
  // The two ways of failing lead to different answers. With a fallback of 1, a stored -2 goes to
  // the nearest limit, 0, while NaN gives the fallback, 1. With a fallback of 0, NaN gives 0. An
  // absent key is normal and stays silent; NaN is reported.
  const Case cases[] = {
      {std::nullopt, 1.0f, 1.0f, nullptr},
      {std::nullopt, 0.0f, 0.0f, nullptr},
      {0.4f, 1.0f, 0.4f, nullptr},
      {nan, 1.0f, 1.0f, "\"musicVol\" holds NaN, not a volume; it reads as absent (1)"},
      {nan, 0.0f, 0.0f, "holds NaN"},
      {7.0f, 1.0f, 1.0f, "\"musicVol\" holds 7, outside 0..1; using 1"},
      {-2.0f, 1.0f, 0.0f, "holds -2, outside 0..1; using 0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "absent");
    platform::MemoryStore store;
    if (c.stored) store.SetFloat(frame::kMusicVol, *c.stored);
    WarningCapture warnings;
    // With whenAbsent given in each case, the reader's own default is not tested here.
    EXPECT_EQ(frame::readVolume(store, frame::kMusicVol, c.whenAbsent), c.expected);
    if (c.warning) {
      ASSERT_EQ(warnings.lines().size(), 1u) << warnings.all();
      EXPECT_NE(warnings.lines()[0].find(c.warning), std::string::npos) << warnings.all();
    } else {
      EXPECT_TRUE(warnings.lines().empty()) << warnings.all();
    }
  }
}

}  // namespace

// Parking mode's keys: the mode, the open challenges and the best times, each clamped on read
// with one warning and never corrected in the store.
TEST(ParkingKeys, ModeUnlockAndBestTimesKeepTheirRanges) {
  // Three readers share this table, each case paired with the way its store is filled.
  struct Case {
    const char* label;
    // A function and not a value, because the cases store integers, floats and texts, or nothing
    // at all.
    std::function<void(PrefStore&)> stored;
    // Returns a float so that modes, challenge numbers and seconds fit one column. The whole
    // numbers used here are small enough to be exact as floats.
    std::function<float(PrefStore&)> read;
    float expected;
    const char* warning;  // nullptr when none is expected
  };
  auto mode = [](PrefStore& s) { return static_cast<float>(frame::readMode(s)); };
  auto unlocked = [](PrefStore& s) { return static_cast<float>(frame::readUnlockedParking(s)); };
  // Fixed on challenge 2, which lets the last case show that a bad value under "ParkingBest3" is
  // neither used nor reported.
  auto best2 = [](PrefStore& s) { return frame::readParkingBest(s, 2); };
  // An unknown mode is not moved to the nearest one: 7 plays off-road, 1, although 2 is closer.
  // The other two readers do clamp: 99 open challenges become 4, and a best time of 1e9 becomes
  // 3600 seconds. NaN and a value of the wrong kind give 0, the same answer as no best time, so an
  // integer 12 is not taken as 12 seconds.
  const Case cases[] = {
      {"mode absent plays off-road", [](PrefStore&) {}, mode, 1, nullptr},
      {"mode off-road", [](PrefStore& s) { s.SetInt("Mode", 1); }, mode, 1, nullptr},
      {"mode parking", [](PrefStore& s) { s.SetInt("Mode", 2); }, mode, 2, nullptr},
      {"mode unknown", [](PrefStore& s) { s.SetInt("Mode", 7); }, mode, 1, "\"Mode\" holds 7"},
      {"mode zero", [](PrefStore& s) { s.SetInt("Mode", 0); }, mode, 1, "playing off-road"},
      {"mode as text", [](PrefStore& s) { s.SetString("Mode", "2"); }, mode, 1, "not an integer"},
      {"unlocked absent", [](PrefStore&) {}, unlocked, 0, nullptr},
      {"unlocked last", [](PrefStore& s) { s.SetInt("UnlockedLevels2", 4); }, unlocked, 4, nullptr},
      {"unlocked too high", [](PrefStore& s) { s.SetInt("UnlockedLevels2", 99); }, unlocked, 4,
       "\"UnlockedLevels2\" holds 99, outside 0..4; using 4"},
      {"unlocked negative", [](PrefStore& s) { s.SetInt("UnlockedLevels2", -2); }, unlocked, 0, "using 0"},
      {"best absent", [](PrefStore&) {}, best2, 0, nullptr},
      {"best kept", [](PrefStore& s) { s.SetFloat("ParkingBest2", 23.5f); }, best2, 23.5f, nullptr},
      {"best negative", [](PrefStore& s) { s.SetFloat("ParkingBest2", -4.0f); }, best2, 0,
       "\"ParkingBest2\" holds -4, outside 0..3600 seconds; using 0"},
      {"best NaN", [](PrefStore& s) { s.SetFloat("ParkingBest2", std::numeric_limits<float>::quiet_NaN()); }, best2, 0, "holds nan"},
      {"best too long", [](PrefStore& s) { s.SetFloat("ParkingBest2", 1e9f); }, best2, 3600, "using 3600"},
      {"best as integer", [](PrefStore& s) { s.SetInt("ParkingBest2", 12); }, best2, 0, "not a float"},
      {"another challenge's best", [](PrefStore& s) { s.SetFloat("ParkingBest3", -1.0f); }, best2, 0, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    platform::MemoryStore store;
    c.stored(store);
    // The keys and values are noted after the case has filled the store and before any read, to be
    // compared with what the reads leave behind.
    const auto before = store.keys();
    std::vector<std::optional<StoredValue>> values;
    for (const auto& k : before) values.push_back(store.lookup(k));
    WarningCapture warnings;
    EXPECT_EQ(c.read(store), c.expected);
    // The repeat is deliberate: the second read must give the same answer without adding a second
    // warning.
    EXPECT_EQ(c.read(store), c.expected);
    if (c.warning) {
      ASSERT_EQ(warnings.lines().size(), 1u) << "once, however often read\n" << warnings.all();
      EXPECT_NE(warnings.lines()[0].find(c.warning), std::string::npos) << warnings.all();
    } else {
      EXPECT_TRUE(warnings.lines().empty()) << warnings.all();
    }
    // Catches keys added as well as keys lost, so a reader that wrote its default for an absent
    // key would fail.
    ASSERT_EQ(store.keys(), before) << "nothing stored is lost";
    for (size_t i = 0; i < before.size(); ++i) {
      // The label is a plain char pointer, so one side is made a std::string to compare the text
      // and not the address.
      if (c.label == std::string("best NaN")) continue;  // NaN never equals itself
      EXPECT_EQ(store.lookup(before[i]), values[i]);
    }
  }
}

// Covers the first and last of the challenges 0..4; the number follows the prefix directly.
TEST(ParkingKeys, BestTimeKeysUseThePlainDecimalIndex) {
  EXPECT_EQ(frame::parkingBestKey(0), "ParkingBest0");
  EXPECT_EQ(frame::parkingBestKey(4), "ParkingBest4");
}
