// handle.h - generation-checked handles into the engine's slot tables.
//
// A handle names a slot and the unique stamp of the occupant it was made for. When the
// occupant goes away the slot's stamp changes, so an old handle resolves to nothing instead
// of dangling. Stamps are unique for the whole process (not per engine), so a handle kept in a
// class-wide slot across engine instances or scene loads never matches a newer occupant.
#pragma once
#include <cstdint>
#include <vector>

namespace eng {

struct Handle {
  uint32_t index = 0;
  uint32_t stamp = 0;  // 0 = empty handle
  explicit operator bool() const { return stamp != 0; }
  friend bool operator==(const Handle&, const Handle&) = default;
};

uint32_t nextStamp();

// A table of T* keyed by handles. Freed slots are reused with a fresh stamp.
template <class T>
class SlotTable {
 public:
  Handle insert(T* item) {
    uint32_t index;
    if (!free_.empty()) {
      index = free_.back();
      free_.pop_back();
    } else {
      index = static_cast<uint32_t>(slots_.size());
      slots_.push_back({});
    }
    slots_[index] = {item, nextStamp()};
    return {index, slots_[index].stamp};
  }
  void erase(Handle h) {
    if (!get(h)) return;
    slots_[h.index] = {nullptr, 0};
    free_.push_back(h.index);
  }
  T* get(Handle h) const {
    if (!h || h.index >= slots_.size()) return nullptr;
    const Slot& s = slots_[h.index];
    return s.stamp == h.stamp ? s.item : nullptr;
  }

 private:
  struct Slot {
    T* item = nullptr;
    uint32_t stamp = 0;
  };
  std::vector<Slot> slots_;
  std::vector<uint32_t> free_;
};

}  // namespace eng
