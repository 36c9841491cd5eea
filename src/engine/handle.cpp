// handle.cpp - the process-wide stamp counter behind every handle.
#include "engine/handle.h"

#include <atomic>

namespace eng {

uint32_t nextStamp() {
  static std::atomic<uint32_t> counter{0};
  uint32_t s = ++counter;
  if (s == 0) s = ++counter;  // 0 means "empty"; skip it on wrap-around
  return s;
}

}  // namespace eng
