// The page bridge's store watch: a frame with writes has the player's files kept at once; a
// second without writes makes the store idle and keeps them once more; quiet frames do nothing.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "platform/files/file_locations.h"
#include "platform/store/memory_store.h"
#include "run/page_bridge.h"
#include "run/traced_store.h"

namespace {

class CountingLocator : public platform::FileLocator {
 public:
  std::string gameFolder() const override { return "/game"; }
  std::string playerFolder() const override { return "/player"; }
  void keepPlayerFiles() override { ++kept; }
  int kept = 0;
};

// A store in memory that counts the idle calls it gets.
class IdleCounter : public PrefStore {
 public:
  explicit IdleCounter(int* idles) : idles_(idles) {}
  int GetInt(const std::string& key) override { return values_.GetInt(key); }
  float GetFloat(const std::string& key) override { return values_.GetFloat(key); }
  void SetInt(const std::string& key, int value) override { values_.SetInt(key, value); }
  void SetFloat(const std::string& key, float value) override { values_.SetFloat(key, value); }
  void SetString(const std::string& key, std::string value) override { values_.SetString(key, std::move(value)); }
  std::optional<StoredValue> lookup(const std::string& key) const override { return values_.lookup(key); }
  std::vector<std::string> keys() const override { return values_.keys(); }
  void idle() override { ++*idles_; }

 private:
  platform::MemoryStore values_;
  int* idles_;
};

TEST(PageBridge, KeepsThePlayersFilesAfterWritesAndOnceMoreWhenIdle) {
  CountingLocator files;
  platform::installFileLocator(&files);
  int idles = 0;
  runner::TracedStore store(std::make_unique<IdleCounter>(&idles));
  eng::Engine engine;
  {
    runner::PageBridge bridge(engine, store);
    struct Step {
      double now;
      int writes;  // made before this frame's look
      int kept, idles;  // totals after it
    };
    const Step steps[] = {
        {0.00, 0, 0, 0},  // nothing written yet
        {0.02, 2, 1, 0},  // a batch of two writes: one copy
        {0.50, 0, 1, 0},  // quiet, not yet idle
        {0.90, 1, 2, 0},  // another write
        {1.80, 0, 2, 0},  // 0.9 s after it: still not idle
        {1.95, 0, 3, 1},  // a second after the last write: idle, and kept once more
        {5.00, 0, 3, 1},  // nothing more until the next write
        {5.10, 1, 4, 1},
    };
    for (const Step& s : steps) {
      SCOPED_TRACE(s.now);
      for (int i = 0; i < s.writes; ++i) store.SetInt("Coins", i);
      bridge.afterFrame(s.now);
      EXPECT_EQ(files.kept, s.kept);
      EXPECT_EQ(idles, s.idles);
    }
  }
  platform::installFileLocator(nullptr);
}

}  // namespace
