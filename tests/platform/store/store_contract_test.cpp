// The behaviour every preference store backend shares, run against each of them. The SQLite
// backend is also checked after closing and reopening the file, so every case doubles as a
// persistence check.
#include <cmath>
#include <functional>
#include <limits>

#include "platform/store/memory_store.h"
#include "platform/store/sqlite/sqlite_store.h"
#include "support/store_test_support.h"

namespace {

using storetest::TempDir;

// One row of the test table. A persistent backend must give back the same data when `open` is
// called again on the same folder; checkNowAndAfterReopen relies on that for its second pass.
struct Backend {
  const char* name;
  bool persistent;
  std::function<std::unique_ptr<PrefStore>(const std::string& dir)> open;
};

// The memory backend ignores the folder and starts empty on each open, so it must stay marked as
// not persistent or every reopened check would fail.
const Backend kBackends[] = {
    {"Memory", false, [](const std::string&) { return std::make_unique<platform::MemoryStore>(); }},
    {"Sqlite", true,
     [](const std::string& dir) {
       std::string notice;
       auto store = platform::SqliteStore::open(dir + "/prefs.db", &notice);
       // An EXPECT, because an ASSERT cannot be used in a lambda that returns a value. A null
       // store is caught by the caller.
       EXPECT_EQ(notice, "");
       return store;
     }},
};

// GoogleTest finds this by argument-dependent lookup when it prints the parameter; without it a
// failure would show the struct's raw bytes.
void PrintTo(const Backend& b, std::ostream* os) { *os << b.name; }

class StoreContract : public ::testing::TestWithParam<Backend> {
 protected:
  void SetUp() override {
    store_ = GetParam().open(dir_.path());
    // A fatal failure here makes GoogleTest skip the test body, so store() can dereference without
    // its own check.
    ASSERT_NE(store_, nullptr);
  }

  PrefStore& store() { return *store_; }

  // Runs `check` on the open store and, for a file backend, again after reopening the file.
  void checkNowAndAfterReopen(const std::function<void(PrefStore&)>& check) {
    {
      SCOPED_TRACE("as written");
      check(*store_);
    }
    if (!GetParam().persistent) return;
    // The old store must be closed first. With the assignment alone, the second store would open
    // while the first still lived, and the check would not prove that a closed file holds
    // everything. References taken from store() earlier dangle from here on.
    store_.reset();
    store_ = GetParam().open(dir_.path());
    // This only leaves the helper, not the calling test, so tests make the helper their last call.
    ASSERT_NE(store_, nullptr);
    SCOPED_TRACE("after reopening");
    check(*store_);
  }

 private:
  // Members are destroyed in reverse order, so the store closes before its folder's destructor
  // runs. Keep this order.
  TempDir dir_;
  std::unique_ptr<PrefStore> store_;
};

TEST_P(StoreContract, FreshStoreHasNoKeysAndReadsZero) {
  checkNowAndAfterReopen([](PrefStore& s) {
    EXPECT_EQ(s.GetInt("Coins"), 0);
    EXPECT_EQ(s.GetFloat("musicVol"), 0.0f);
    EXPECT_EQ(s.lookup("Coins"), std::nullopt);
    // Checked after the reads above, so it also shows that reading an absent key does not create
    // it.
    EXPECT_TRUE(s.keys().empty());
  });
}

// What each kind of write leaves behind, as every read sees it.
struct KindCase {
  const char* label;
  std::function<void(PrefStore&, const std::string&)> write;
  int asInt;
  float asFloat;
  // Tells a stored value from an absent one where the getters cannot: the empty text reads 0 and
  // 0.0f, just like a missing key, and only lookup shows that it is there.
  StoredValue stored;
};

TEST_P(StoreContract, EachKindReadsBackOnlyAsItself) {
  constexpr float inf = std::numeric_limits<float>::infinity();
  // Nothing is converted between kinds: the text "500" reads as int 0, and the whole float 1.0f
  // must not turn into an int. 1e-45f rounds to the smallest denormal float, which is lost if it
  // is flushed to zero or printed with too few decimals.
  const std::vector<KindCase> cases = {
      {"int", [](PrefStore& s, const std::string& k) { s.SetInt(k, 420); }, 420, 0.0f, int32_t{420}},
      {"negative int", [](PrefStore& s, const std::string& k) { s.SetInt(k, -7); }, -7, 0.0f, int32_t{-7}},
      {"int max", [](PrefStore& s, const std::string& k) { s.SetInt(k, INT32_MAX); }, INT32_MAX, 0.0f,
       int32_t{INT32_MAX}},
      {"int min", [](PrefStore& s, const std::string& k) { s.SetInt(k, INT32_MIN); }, INT32_MIN, 0.0f,
       int32_t{INT32_MIN}},
      {"float", [](PrefStore& s, const std::string& k) { s.SetFloat(k, 0.7f); }, 0, 0.7f, 0.7f},
      {"float that is whole", [](PrefStore& s, const std::string& k) { s.SetFloat(k, 1.0f); }, 0, 1.0f, 1.0f},
      {"float tiny", [](PrefStore& s, const std::string& k) { s.SetFloat(k, 1e-45f); }, 0, 1e-45f, 1e-45f},
      {"float max", [](PrefStore& s, const std::string& k) { s.SetFloat(k, 3.4028235e38f); }, 0, 3.4028235e38f,
       3.4028235e38f},
      {"float infinite", [](PrefStore& s, const std::string& k) { s.SetFloat(k, -inf); }, 0, -inf, -inf},
      {"text", [](PrefStore& s, const std::string& k) { s.SetString(k, "Rainy"); }, 0, 0.0f, std::string("Rainy")},
      {"text of digits", [](PrefStore& s, const std::string& k) { s.SetString(k, "500"); }, 0, 0.0f,
       std::string("500")},
      {"empty text", [](PrefStore& s, const std::string& k) { s.SetString(k, ""); }, 0, 0.0f, std::string()},
  };
  // Every case is written under its own key, key0 to key11, before any is read, so a write that
  // disturbs another key shows up.
  for (size_t i = 0; i < cases.size(); ++i) cases[i].write(store(), "key" + std::to_string(i));
  checkNowAndAfterReopen([&](PrefStore& s) {
    for (size_t i = 0; i < cases.size(); ++i) {
      SCOPED_TRACE(cases[i].label);
      const std::string key = "key" + std::to_string(i);
      EXPECT_EQ(s.GetInt(key), cases[i].asInt);
      // Exact comparison is meant: a float widened to double and back is unchanged, so even 0.7f
      // must return as the same value.
      EXPECT_EQ(s.GetFloat(key), cases[i].asFloat);
      EXPECT_EQ(s.lookup(key), cases[i].stored);
    }
  });
}

// Kept out of the table above because NaN is unequal to itself, so EXPECT_EQ would fail even on a
// correct store. It is a real risk for a file backend: SQLite turns a NaN bound as a double into
// NULL.
TEST_P(StoreContract, NanFloatStaysNan) {
  store().SetFloat("musicVol", std::numeric_limits<float>::quiet_NaN());
  checkNowAndAfterReopen([](PrefStore& s) {
    EXPECT_TRUE(std::isnan(s.GetFloat("musicVol")));
    auto v = s.lookup("musicVol");
    ASSERT_TRUE(v && std::holds_alternative<float>(*v));
    EXPECT_EQ(s.GetInt("musicVol"), 0);
  });
}

// -0.0f equals 0.0f, so a plain comparison would miss a lost sign. An absent key would fail here
// too, since it reads as positive zero.
TEST_P(StoreContract, NegativeZeroKeepsItsSign) {
  store().SetFloat("musicVol", -0.0f);
  checkNowAndAfterReopen([](PrefStore& s) { EXPECT_TRUE(std::signbit(s.GetFloat("musicVol"))); });
}

TEST_P(StoreContract, WritingAnotherKindReplacesTheValue) {
  // Each step overwrites the same key; after it only the new kind reads back.
  PrefStore& s = store();
  s.SetInt("Coins", 5);
  EXPECT_EQ(s.GetInt("Coins"), 5);
  s.SetFloat("Coins", 2.5f);
  // 0 and not 2: the float 2.5 is not truncated into an int.
  EXPECT_EQ(s.GetInt("Coins"), 0);
  EXPECT_EQ(s.GetFloat("Coins"), 2.5f);
  s.SetString("Coins", "lots");
  EXPECT_EQ(s.GetInt("Coins"), 0);
  EXPECT_EQ(s.GetFloat("Coins"), 0.0f);
  s.SetInt("Coins", 920);
  s.SetInt("Coins", 500);  // plain overwrite of the same kind
  checkNowAndAfterReopen([](PrefStore& st) {
    EXPECT_EQ(st.GetInt("Coins"), 500);
    EXPECT_EQ(st.lookup("Coins"), StoredValue(int32_t{500}));
    // Five writes of three kinds leave one key, so a kind change replaces the entry instead of
    // adding a second one.
    EXPECT_EQ(st.keys(), std::vector<std::string>{"Coins"});
  });
}

// Keys and texts are data: quotes, SQL, wildcards, spaces, case and any script must come back
// byte for byte and never touch another key.
TEST_P(StoreContract, KeysAndTextsAreStoredVerbatim) {
  const std::vector<std::string> keys = {
      "Coins",
      "coins",
      "control type",
      "it's",
      "say \"hi\"",
      "'); DROP TABLE prefs; --",
      "x' OR '1'='1",
      "%",
      "_",
      "",
      " Coins ",
      "line\nbreak\ttab",
      "M\xc3\xbcnze",                  // Münze
      "\xe7\xa1\xac\xe5\xb8\x81",      // 硬币
      "\xf0\x9f\x9a\x99 jeep",         // emoji
      std::string(5000, 'k'),
  };
  for (size_t i = 0; i < keys.size(); ++i) {
    // The value is the index plus one, so "Coins" holds 1 and "coins" holds 2. No key expects 0,
    // which is what an absent key would read.
    store().SetInt(keys[i], static_cast<int>(i) + 1);
    store().SetString(keys[i] + "#text", keys[i]);
  }
  checkNowAndAfterReopen([&](PrefStore& s) {
    for (size_t i = 0; i < keys.size(); ++i) {
      // Cut to 40 bytes so that the 5000-character key does not flood the failure message.
      SCOPED_TRACE("key " + keys[i].substr(0, 40));
      EXPECT_EQ(s.GetInt(keys[i]), static_cast<int>(i) + 1);
      EXPECT_EQ(s.lookup(keys[i] + "#text"), StoredValue(keys[i]));
    }
    std::vector<std::string> expected;
    for (const auto& k : keys) {
      expected.push_back(k);
      expected.push_back(k + "#text");
    }
    // Only the expected list is sorted, so keys() itself must return byte order: the empty key
    // first, "Coins" before "coins", and non-ASCII keys after the ASCII ones.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(s.keys(), expected);
  });
}

// The backend's name becomes the test's suffix, so names in kBackends must be unique and use only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Backends, StoreContract, ::testing::ValuesIn(kBackends),
                         [](const ::testing::TestParamInfo<Backend>& tested) { return std::string(tested.param.name); });

}  // namespace
