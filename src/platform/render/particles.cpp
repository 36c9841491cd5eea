// particles.cpp - the pool, the mark ring and the sprites they give.
#include "platform/render/particles.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

// Simulates effects as two lists, moving particles and tyre marks, and flattens both into sprites
// for drawing. Emitting fills the pool up to its limit, the step methods age the entries and
// squeeze out the expired ones in place, and particleSprites() reads both lists without changing
// them, working out fade and distance from the current age and eye. Randomness comes only from the
// pool's own state, which each draw advances.
constexpr float kGravity = 9.81f;

float fadeOf(const Particle& p) {
  const float t = p.life > 0 ? std::clamp(p.age / p.life, 0.0f, 1.0f) : 1.0f;
  switch (p.look) {
    // Opacity climbs over the first eighth of the life while the squared term already thins it: t
    // = 0.125 gives 1 * 0.875 * 0.875, about 0.77.
    case ParticleLook::Puff: return std::min(1.0f, t * 8.0f) * (1.0f - t) * (1.0f - t);  // swell in, thin out
    case ParticleLook::Flash: return (1.0f - t) * (1.0f - t);
    case ParticleLook::Spark: return 1.0f - t * t;
    default: return 1.0f - t * t * t;
  }
}

}  // namespace

// A zero state would stay zero under xorshift, so seed 0 becomes 1.
ParticlePool::ParticlePool(size_t capacity, uint32_t seed)
    : capacity_(capacity), limit_(capacity), random_(seed ? seed : 1u) {
  live_.reserve(capacity);
}

void ParticlePool::setLimit(size_t limit) {
  limit_ = std::min(limit, capacity_);
  // New particles are appended, so the cut takes the most recently emitted.
  if (live_.size() > limit_) live_.resize(limit_);
}

float ParticlePool::unit() {
  // xorshift32: small, fast and the same everywhere.
  random_ ^= random_ << 13;
  random_ ^= random_ >> 17;
  random_ ^= random_ << 5;
  // The top 24 bits fit a float exactly, and dividing by 2^24 - 1 puts both 0 and 1 within reach.
  return static_cast<float>(random_ >> 8) / 16777215.0f;
}

float ParticlePool::signedUnit() { return unit() * 2.0f - 1.0f; }

int ParticlePool::emit(const ParticleBurst& b, int count) {
  int made = 0;
  for (; made < count && live_.size() < limit_; ++made) {
    Particle p;
    p.position = b.position + glm::vec3(signedUnit(), signedUnit(), signedUnit()) * b.positionJitter;
    p.velocity = b.velocity + glm::vec3(signedUnit(), signedUnit(), signedUnit()) * b.velocityJitter;
    const float shade = 1.0f + signedUnit() * b.shadeJitter;
    p.color = glm::vec4(glm::vec3(b.color) * shade, b.color.a);
    p.size = std::max(0.01f, b.size + signedUnit() * b.sizeJitter);
    p.growth = b.growth;
    p.life = std::max(0.05f, b.life + signedUnit() * b.lifeJitter);
    p.gravity = b.gravity;
    p.drag = b.drag;
    p.spin = unit() * 6.2831853f;
    p.look = b.look;
    live_.push_back(p);
  }
  return made;
}

int ParticlePool::emitRate(const ParticleBurst& burst, float rate, float dt, float& carry) {
  if (!(rate > 0.0f) || !(dt > 0.0f) || !std::isfinite(rate * dt)) return 0;
  carry += rate * dt;
  const int whole = static_cast<int>(std::min(carry, 1000.0f));
  // At 30 a second and a dt of 1/60, carry reaches about 0.5 and nothing is emitted, then about
  // 1.0 and one is. Whole particles are taken off even if the pool has no room for them, so they
  // are dropped rather than delayed.
  carry -= static_cast<float>(whole);
  if (carry > 1.0f) carry = 0.0f;  // the rest of an absurd rate is not owed later
  return emit(burst, whole);
}

void ParticlePool::step(float dt) {
  if (!(dt > 0.0f) || !std::isfinite(dt)) return;
  size_t kept = 0;
  for (Particle& p : live_) {
    p.age += dt;
    if (p.age >= p.life) continue;
    p.velocity.y -= p.gravity * kGravity * dt;
    // Without the floor, drag * dt above 1 would turn the velocity round instead of stopping it.
    p.velocity *= std::max(0.0f, 1.0f - p.drag * dt);
    p.position += p.velocity * dt;
    p.size = std::max(0.01f, p.size + p.growth * dt);
    // kept never passes the entry being read, so survivors slide down over dead ones without
    // overwriting any still to come, and stay in order.
    live_[kept++] = p;
  }
  live_.resize(kept);
}

void ParticlePool::clear() { live_.clear(); }

TrackMarks::TrackMarks(size_t capacity) : capacity_(capacity) { marks_.reserve(capacity); }

void TrackMarks::add(const TrackMark& mark) {
  if (capacity_ == 0) return;
  if (marks_.size() < capacity_) {
    marks_.push_back(mark);
    return;
  }
  // Full: the oldest gives way. After a step the oldest is the first (marks keep their order).
  marks_.erase(marks_.begin());
  marks_.push_back(mark);
}

void TrackMarks::step(float dt) {
  if (!(dt > 0.0f) || !std::isfinite(dt)) return;
  size_t kept = 0;
  for (TrackMark& m : marks_) {
    m.age += dt;
    if (m.age < m.life) marks_[kept++] = m;
  }
  marks_.resize(kept);
}

void TrackMarks::clear() { marks_.clear(); }

std::vector<ParticleSprite> particleSprites(const ParticlePool& pool, const TrackMarks& marks, const glm::vec3& eye,
                                            const std::vector<ParticleSprite>& more) {
  std::vector<ParticleSprite> out;
  out.reserve(pool.live().size() + marks.marks().size() + more.size());
  for (const TrackMark& m : marks.marks()) {
    ParticleSprite s;
    // Midpoint and half-length: a mark from x = 0 to x = 2 sits at 1 with axis 1, so position plus
    // or minus axis gives its ends.
    s.position = (m.from + m.to) * 0.5f;
    s.axis = (m.to - m.from) * 0.5f;
    s.normal = m.normal;
    s.size = m.width;
    const float t = m.life > 0 ? std::clamp(m.age / m.life, 0.0f, 1.0f) : 1.0f;
    s.color = glm::vec4(glm::vec3(m.color), m.color.a * (1.0f - t * t));
    s.look = ParticleLook::Mark;
    s.depth = glm::length(s.position - eye);
    out.push_back(s);
  }
  for (const Particle& p : pool.live()) {
    ParticleSprite s;
    s.position = p.position;
    s.size = p.size;
    s.color = glm::vec4(glm::vec3(p.color), p.color.a * fadeOf(p));
    s.look = p.look;
    s.spin = p.spin;
    s.depth = glm::length(p.position - eye);
    out.push_back(s);
  }
  // The caller must have filled in the depth of these: it is not worked out here, yet the sort
  // below uses it.
  out.insert(out.end(), more.begin(), more.end());
  // Marks lie under everything else on the ground: drawn first, then the rest far to near.
  const auto firstParticle = out.begin() + static_cast<std::ptrdiff_t>(marks.marks().size());
  auto farther = [](const ParticleSprite& a, const ParticleSprite& b) { return a.depth > b.depth; };
  std::stable_sort(out.begin(), firstParticle, farther);
  std::stable_sort(firstParticle, out.end(), farther);
  return out;
}

}  // namespace platform
