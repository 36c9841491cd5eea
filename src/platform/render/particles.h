// particles.h - the CPU side of effects: a bounded pool of particles (dust, mud, spray, smoke,
// sparks, flashes) and a ring of tyre marks, stepped by the frame's time and turned into
// sprites for the particles pass.
//
// Nothing here reads the clock or a shared random source: the same emits and steps give the
// same particles, so a fixed-step run draws the same effects every time. The pool never holds
// more than its limit (the quality setting lowers it); emits beyond it are dropped. Effects
// are drawing only: the game never reads them back.
#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

namespace platform {

// How a sprite is shaded: a soft round puff (dust, smoke, powder), a bright star (sparks,
// sparkles), a small hard blob (mud, water drops), a glowing disc (flashes, emissive), a
// quad lying on the ground (tyre marks), or a thin bright line along its axis, turned to face
// the camera (falling rain).
enum class ParticleLook : uint8_t { Puff, Spark, Drop, Flash, Mark, Streak };

struct Particle {
  glm::vec3 position{0.0f};
  glm::vec3 velocity{0.0f};
  glm::vec4 color{1.0f};  // display colour and alpha at birth
  float size = 0.3f;      // metres across at birth
  float growth = 0.0f;    // metres a second
  float age = 0.0f, life = 1.0f;
  float gravity = 0.0f;   // share of g pulling it down
  float drag = 0.0f;      // share of its speed lost a second
  float spin = 0.0f;      // radians, turns the sprite's shading
  ParticleLook look = ParticleLook::Puff;
};

// What one emit asks for; each particle varies within the jitters.
struct ParticleBurst {
  glm::vec3 position{0.0f};
  float positionJitter = 0.0f;   // metres, each axis
  glm::vec3 velocity{0.0f};
  glm::vec3 velocityJitter{0.0f};  // metres a second, each axis
  glm::vec4 color{1.0f};
  float shadeJitter = 0.0f;      // share of brightness, up or down
  float size = 0.3f, sizeJitter = 0.0f;
  float growth = 0.0f;
  float life = 1.0f, lifeJitter = 0.0f;
  float gravity = 0.0f, drag = 0.0f;
  ParticleLook look = ParticleLook::Puff;
};

class ParticlePool {
 public:
  explicit ParticlePool(size_t capacity = 800, uint32_t seed = 0x2545F491u);

  // --- Size ------------------------------------------------------------------------------------
  size_t capacity() const { return capacity_; }
  size_t limit() const { return limit_; }
  // At most the capacity.
  void setLimit(size_t limit);

  // --- Emitting and stepping -------------------------------------------------------------------
  // Up to `count` particles, as many as fit under the limit; how many were made.
  int emit(const ParticleBurst& burst, int count);
  // `rate` particles a second over `dt`: the fraction left over is kept in `carry` for the
  // next frame, so slow rates still emit at the right average.
  int emitRate(const ParticleBurst& burst, float rate, float dt, float& carry);
  // Ages, moves and drops the particles whose life is over. A non-finite or negative dt
  // steps nothing.
  void step(float dt);
  void clear();

  const std::vector<Particle>& live() const { return live_; }

 private:
  float unit();    // 0..1
  float signedUnit();  // -1..1

  size_t capacity_, limit_;
  uint32_t random_;
  std::vector<Particle> live_;
};

// A stripe a tyre pressed into soft ground.
struct TrackMark {
  glm::vec3 from{0.0f}, to{0.0f};
  glm::vec3 normal{0, 1, 0};  // of the ground under it
  float width = 0.3f;
  glm::vec4 color{0, 0, 0, 0.35f};
  float age = 0.0f, life = 20.0f;
};

class TrackMarks {
 public:
  explicit TrackMarks(size_t capacity = 500);
  size_t capacity() const { return capacity_; }
  // Beyond the capacity, the oldest mark gives way.
  void add(const TrackMark& mark);
  void step(float dt);
  void clear();
  const std::vector<TrackMark>& marks() const { return marks_; }

 private:
  size_t capacity_;
  std::vector<TrackMark> marks_;  // oldest first
};

// --- Drawing -------------------------------------------------------------------------------------
// One camera-facing quad (or, for a mark, one lying on the ground) as the particles pass
// draws it: its current size and colour, faded over its life.
struct ParticleSprite {
  glm::vec3 position{0.0f};
  float size = 0.0f;
  glm::vec4 color{1.0f};
  glm::vec3 axis{0.0f};    // Mark, Streak: half its length, along it; else unused
  ParticleLook look = ParticleLook::Puff;
  glm::vec3 normal{0, 1, 0};  // Mark: the ground's normal
  float spin = 0.0f;
  float depth = 0.0f;      // distance from the eye
};

// The marks (they lie under everything else on the ground), then the pool's particles with
// `more` (sprites made elsewhere: the rain), each group farthest from `eye` first (ties keep
// their order), so nearer blends over farther.
std::vector<ParticleSprite> particleSprites(const ParticlePool& pool, const TrackMarks& marks, const glm::vec3& eye,
                                            const std::vector<ParticleSprite>& more = {});

}  // namespace platform
