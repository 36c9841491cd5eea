// gl_texture_owner.cpp - the process's owner numbers.
#include "platform/render/gl/gl_texture_owner.h"

#include <atomic>

namespace platform {

uint32_t newGlTextureOwner() {
  static std::atomic<uint32_t> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace platform
