// rain_field.cpp - the drops, their fall and their streaks.
#include "platform/render/rain_field.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

// Into 0..period, whatever the sign.
float wrap(float v, float period) {
  const float r = std::fmod(v, period);
  return r < 0.0f ? r + period : r;
}

}  // namespace

RainField::RainField(size_t drops, uint32_t seed) {
  uint32_t r = seed ? seed : 1u;
  auto unit = [&r] {  // xorshift32: the same rain on every machine
    r ^= r << 13;
    r ^= r >> 17;
    r ^= r << 5;
    return static_cast<float>(r >> 8) / 16777215.0f;
  };
  drops_.reserve(drops);
  for (size_t i = 0; i < drops; ++i)
    drops_.push_back({{unit() * kBoxSide, unit() * kBoxHeight, unit() * kBoxSide}, 7.0f + 2.5f * unit()});
}

void RainField::step(float dt) {
  if (!(dt > 0.0f) || !std::isfinite(dt)) return;
  dt = std::min(dt, 1.0f);  // a long stall does not matter to rain
  for (Drop& d : drops_) {
    d.position += (wind_ + glm::vec3(0.0f, -d.speed, 0.0f)) * dt;
    d.position = {wrap(d.position.x, kBoxSide), wrap(d.position.y, kBoxHeight), wrap(d.position.z, kBoxSide)};
  }
}

void RainField::appendSprites(const glm::vec3& eye, float share, std::vector<ParticleSprite>& out) const {
  if (!std::isfinite(eye.x + eye.y + eye.z) || !(share > 0.0f)) return;
  const size_t count = static_cast<size_t>(static_cast<float>(drops_.size()) * std::min(share, 1.0f));
  // The box's copy around the eye: from a little below it to well above it, centred across.
  const glm::vec3 low = eye - glm::vec3(kBoxSide * 0.5f, kBoxHeight * 0.3f, kBoxSide * 0.5f);
  for (size_t i = 0; i < count; ++i) {
    const Drop& d = drops_[i];
    const glm::vec3 at = low + glm::vec3(wrap(d.position.x - low.x, kBoxSide), wrap(d.position.y - low.y, kBoxHeight),
                                         wrap(d.position.z - low.z, kBoxSide));
    const float depth = glm::length(at - eye);
    if (depth < 1.0f) continue;
    const glm::vec3 fall = glm::normalize(wind_ + glm::vec3(0.0f, -d.speed, 0.0f));
    ParticleSprite s;
    s.position = at;
    s.axis = fall * (kStreakLength * 0.5f);
    s.size = 0.018f + 0.0025f * depth;  // far streaks stay a pixel or two wide
    s.color = {0.78f, 0.82f, 0.88f, 0.5f};
    s.look = ParticleLook::Streak;
    s.depth = depth;
    out.push_back(s);
  }
}

}  // namespace platform
