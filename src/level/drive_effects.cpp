// drive_effects.cpp - wheels, exhaust and zone effects turned into particles and marks.
#include "level/drive_effects.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <map>
#include <memory>
#include <utility>

#include "engine/engine.h"
#include "engine/object.h"
#include "level/zone_events.h"
#include "platform/anim/animation.h"
#include "platform/physics/terrain_collider.h"
#include "platform/render/atmosphere.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/wheel_collider.h"

namespace level {
namespace {

using platform::ParticleBurst;
using platform::ParticleLook;

// Turns the player vehicle's motion into particle bursts and track marks, once per call of the
// feeder that startDriveEffects installs. The feeder finds the active vehicle and the ground,
// compares each wheel with its pose in the call before to get speed and slip, and passes the
// result to emitWheelEffects, which lays marks and picks a burst by surface. Exhaust smoke, rain
// splashes and zone flashes follow in the same call. Last positions, play counts and fractions of
// a particle are kept between calls, so a wheel seen for the first time only records its pose.
constexpr float kMarkStep = 0.5f;     // metres of travel a mark covers
// At 60 frames a second this equals 180 m/s, so ordinary driving stays below it. The exhaust uses
// the same limit.
constexpr float kLongestStep = 3.0f;  // a wheel that moved more in a frame was put somewhere (respawn)

// Gives 0 for a negative v and 1 for anything past full; full must not be zero. Callers subtract a
// dead zone from v first.
float share(float v, float full) { return std::clamp(v / full, 0.0f, 1.0f); }

// Dust and powder: soft puffs kicked up behind the wheel, drifting and spreading.
ParticleBurst puff(const WheelContact& c, glm::vec4 color, float size) {
  ParticleBurst b;
  b.position = c.point + c.normal * 0.15f;
  b.positionJitter = 0.15f;
  // Slip throws dust harder than speed does. At 10 m/s with 2 m/s of slip the puff leaves at 10 *
  // 0.12 + 2 * 0.3 = 1.8 m/s backwards and 0.6 + 0.15 * 2 = 0.9 m/s off the ground.
  b.velocity = -c.forward * (c.speed * 0.12f + c.slip * 0.3f) + c.normal * (0.6f + 0.15f * c.slip);
  b.velocityJitter = glm::vec3(0.7f, 0.35f, 0.7f);
  b.color = color;
  b.shadeJitter = 0.08f;
  b.size = size;
  // Jitter and growth are fractions of the size, so large and small puffs keep the same
  // proportions.
  b.sizeJitter = size * 0.3f;
  b.growth = size * 1.6f;
  b.life = 1.5f;
  b.lifeJitter = 0.4f;
  b.gravity = -0.02f;
  b.drag = 1.4f;
  b.look = ParticleLook::Puff;
  return b;
}

// Mud, water and grass bits: small blobs thrown back and up, falling again.
ParticleBurst clods(const WheelContact& c, glm::vec4 color, float size, float throwUp) {
  ParticleBurst b;
  b.position = c.point + c.normal * 0.1f;
  b.positionJitter = 0.12f;
  // Here throwUp is the lift without any slip: mud's 2.2 with 2 m/s of slip gives 2.2 + 0.6 = 2.8
  // m/s off the ground.
  b.velocity = -c.forward * (c.speed * 0.25f + c.slip * 0.7f) + c.normal * (throwUp + 0.3f * c.slip);
  b.velocityJitter = glm::vec3(1.2f, 0.8f, 1.2f);
  b.color = color;
  b.shadeJitter = 0.12f;
  b.size = size;
  b.sizeJitter = size * 0.35f;
  b.life = 0.9f;
  b.lifeJitter = 0.25f;
  b.gravity = 1.0f;
  b.drag = 0.3f;
  b.look = ParticleLook::Drop;
  return b;
}

// What each surface throws up: soft puffs (dust, powder) or clods (mud, grass bits), and how
// many a second at full roll (past 15 m/s) and at full slip (past about 6 m/s). Water sprays
// and mists instead (emitWheelEffects).
struct SurfaceEmitter {
  // Chooses the builder: true goes through clods(), false through puff(), which has no use for
  // throwUp.
  bool clods = false;
  glm::vec4 colour{1.0f};
  float size = 0.5f;
  float throwUp = 0.0f;  // clods: metres a second up off the ground
  // The two rates add up, so mud at full roll and full slip gives 30 + 60 = 90 a second at quality
  // 1.
  float rolling = 0.0f, slipping = 0.0f;
};
// Indexed by the numeric value of world::Surface, so the rows must keep the enum's order. The
// empty Water row only holds its place, because emitWheelEffects returns before reading the table
// for water.
const SurfaceEmitter kSurfaceEmitters[world::kSurfaceCount] = {
    /* Track */ {false, {0.66f, 0.57f, 0.45f, 0.5f}, 0.65f, 0.0f, 24.0f, 40.0f},
    /* Grass */ {true, {0.34f, 0.42f, 0.2f, 1.0f}, 0.07f, 1.5f, 0.0f, 25.0f},
    /* Mud   */ {true, {0.29f, 0.21f, 0.13f, 1.0f}, 0.13f, 2.2f, 30.0f, 60.0f},
    /* Sand  */ {false, {0.86f, 0.77f, 0.57f, 0.52f}, 0.8f, 0.0f, 32.0f, 50.0f},
    /* Rock  */ {false, {0.62f, 0.6f, 0.57f, 0.3f}, 0.4f, 0.0f, 0.0f, 18.0f},
    /* Water */ {},
    /* Snow  */ {false, {0.95f, 0.97f, 1.0f, 0.55f}, 0.6f, 0.0f, 26.0f, 40.0f},
};

// Lays the tyre trail as a chain: each mark runs from trail.lastMark to the present contact point,
// which then becomes the start of the next mark, so neighbouring marks join without gaps.
void leaveMark(platform::WorldEffects& effects, const WheelContact& c, WheelTrail& trail) {
  if (!surfaceTakesMarks(c.surface)) {
    // Breaking the chain here keeps the next mark on soft ground from being drawn back across the
    // hard stretch.
    trail.marking = false;
    return;
  }
  // The first contact only anchors the chain; there is no earlier point to draw from yet.
  if (!trail.marking) {
    trail.marking = true;
    trail.lastMark = c.point;
    return;
  }
  // While the wheel is nearer than this, lastMark stays put and slow travel adds up. At 0.2 m a
  // frame in a straight line, the third frame leaves one mark 0.6 m long.
  if (glm::length(c.point - trail.lastMark) < kMarkStep) return;
  // Same order as the surface enum. The two zero entries are rock and water, which were turned
  // away at the top.
  static constexpr glm::vec4 kMarkColour[world::kSurfaceCount] = {
      {0.32f, 0.25f, 0.18f, 0.22f}, {0.2f, 0.27f, 0.12f, 0.28f}, {0.16f, 0.11f, 0.07f, 0.55f},
      {0.52f, 0.42f, 0.28f, 0.45f}, {0, 0, 0, 0},                {0, 0, 0, 0},
      {0.58f, 0.64f, 0.74f, 0.55f}};
  platform::TrackMark m;
  m.from = trail.lastMark;
  m.to = c.point;
  m.normal = c.normal;
  m.width = c.width;
  m.color = kMarkColour[static_cast<int>(c.surface)];
  m.life = 25.0f;
  effects.marks.add(m);
  trail.lastMark = c.point;
}

}  // namespace

// Keep this in step with kMarkColour in leaveMark: a surface added here also needs a colour there,
// or its marks are laid with zero alpha.
bool surfaceTakesMarks(world::Surface s) {
  return s == world::Surface::Mud || s == world::Surface::Sand || s == world::Surface::Snow ||
         s == world::Surface::Grass || s == world::Surface::Track;
}

void emitWheelEffects(platform::WorldEffects& effects, const WheelContact& c, WheelTrail& trail, float dt) {
  // The negated test refuses a NaN dt as well as zero and negative ones.
  if (!(dt > 0.0f)) return;
  leaveMark(effects, c, trail);
  const float q = effects.quality;
  // The first 1 m/s raises nothing. At 8 m/s the share is (8 - 1) / 14 = 0.5, so sand without slip
  // gives 16 puffs a second at quality 1.
  const float rolling = share(c.speed - 1.0f, 14.0f);  // dust rises with speed...
  const float slipping = share(c.slip - 0.8f, 5.0f);   // ...and far more with wheelspin and slides
  platform::ParticlePool& pool = effects.particles;
  if (c.surface == world::Surface::Water) {
    // Spray thrown up, and a mist over it.
    ParticleBurst spray = clods(c, {0.78f, 0.86f, 0.94f, 0.75f}, 0.1f, 2.8f);
    spray.velocityJitter = glm::vec3(2.2f, 1.0f, 2.2f);
    // Water has its own scale: it starts at 0.5 m/s and is full at 8.5 m/s, well before dust
    // reaches its peak.
    const float wading = share(c.speed - 0.5f, 8.0f);
    pool.emitRate(spray, q * (70.0f * wading + 30.0f * slipping), dt, trail.carry);
    ParticleBurst mist = puff(c, {0.9f, 0.94f, 1.0f, 0.22f}, 0.8f);
    // Mist keeps its owed fraction in trail.spray because the spray burst has just used
    // trail.carry; one shared counter would mix the two rates.
    pool.emitRate(mist, q * 12.0f * wading, dt, trail.spray);
    return;
  }
  const SurfaceEmitter& e = kSurfaceEmitters[static_cast<int>(c.surface)];
  const ParticleBurst burst = e.clods ? clods(c, e.colour, e.size, e.throwUp) : puff(c, e.colour, e.size);
  // Grass and rock have a rolling rate of 0 and need slip to throw anything. At 3.3 m/s of slip
  // the share is 0.5, so grass gives 12.5 clods a second at quality 1.
  pool.emitRate(burst, q * (e.rolling * rolling + e.slipping * slipping), dt, trail.carry);
}

namespace {

// A flash where something was won, with sparks flying up out of it: a passed checkpoint's
// (big, many) or a taken coin's (small, few).
struct Glint {
  // The two constants below fill these fields by position, so a field moved or inserted here
  // shifts the values in both.
  glm::vec4 flashColour;
  float flashSize, flashGrowth, flashLife;
  glm::vec4 sparkColour;
  float spread, rise;
  glm::vec3 scatter;
  float shadeJitter;
  float sparkSize, sparkSizeJitter, sparkLife, sparkLifeJitter, gravity, drag;
  float sparks;  // at full particle quality; never below a quarter of it
};

constexpr Glint kCheckpointGlint{{1.0f, 0.88f, 0.45f, 0.9f}, 5.0f, 14.0f, 0.55f, {1.0f, 0.85f, 0.35f, 1.0f},
                                 0.6f, 4.0f, {4.0f, 2.5f, 4.0f}, 0.1f, 0.45f, 0.15f, 1.3f, 0.3f, 0.35f, 0.8f, 40.0f};
constexpr Glint kCoinGlint{{1.0f, 0.92f, 0.5f, 0.8f}, 1.6f, 3.0f, 0.35f, {1.0f, 0.9f, 0.45f, 1.0f},
                           0.35f, 2.2f, {2.0f, 1.5f, 2.0f}, 0.0f, 0.32f, 0.1f, 0.9f, 0.25f, 0.15f, 1.0f, 24.0f};

void emitGlint(platform::WorldEffects& effects, const glm::vec3& at, const Glint& g) {
  ParticleBurst flash;
  flash.position = at;
  flash.color = {g.flashColour.r, g.flashColour.g, g.flashColour.b, g.flashColour.a};
  flash.size = g.flashSize;
  flash.growth = g.flashGrowth;
  flash.life = g.flashLife;
  flash.look = ParticleLook::Flash;
  effects.particles.emit(flash, 1);
  ParticleBurst sparks;
  sparks.position = at;
  sparks.positionJitter = g.spread;
  sparks.velocity = {0.0f, g.rise, 0.0f};
  sparks.velocityJitter = g.scatter;
  sparks.color = {g.sparkColour.r, g.sparkColour.g, g.sparkColour.b, g.sparkColour.a};
  sparks.shadeJitter = g.shadeJitter;
  sparks.size = g.sparkSize;
  sparks.sizeJitter = g.sparkSizeJitter;
  sparks.life = g.sparkLife;
  sparks.lifeJitter = g.sparkLifeJitter;
  sparks.gravity = g.gravity;
  sparks.drag = g.drag;
  sparks.look = ParticleLook::Spark;
  // With the floor, quality 0 still gives 10 sparks for a checkpoint and 6 for a coin.
  effects.particles.emit(sparks, static_cast<int>(std::lround(g.sparks * std::max(effects.quality, 0.25f))));
}

}  // namespace

void emitCheckpointFlash(platform::WorldEffects& effects, const glm::vec3& at) {
  emitGlint(effects, at, kCheckpointGlint);
}

void emitCoinSparkle(platform::WorldEffects& effects, const glm::vec3& at) { emitGlint(effects, at, kCoinGlint); }

namespace {

// The running scene's player vehicle and ground, read each frame.
class DriveFeeder {
 public:
  void feed(platform::WorldEffects& effects, float dt) {
    if (!eng::Engine::hasCurrent()) return;
    platform::VehicleController* car = platform::VehicleController::active();
    // Forgetting the wheels here makes them start as unseen when a vehicle returns, so no speed is
    // worked out across the gap.
    if (!car || !car->object().activeInHierarchy()) {
      wheels_.clear();
      return;
    }
    // Positions kept from another vehicle would read as a jump, so both wheels and exhaust start
    // afresh.
    if (car->handle() != car_) {
      car_ = car->handle();
      wheels_.clear();
      exhaustSeen_ = false;
    }
    const platform::TerrainCollider* ground = findGround();
    const std::array<platform::WheelCollider*, 4> wheels = {car->wheelFL.get(), car->wheelFR.get(), car->wheelRL.get(),
                                                            car->wheelRR.get()};
    for (size_t i = 0; i < wheels.size(); ++i)
      if (wheels[i]) feedWheel(effects, *wheels[i], ground, dt);
    feedExhaust(effects, *car, dt);
    if (ground && platform::worldIsRaining()) feedSplashes(effects, *car, *ground, dt);
    feedZoneEffects(effects, *car);
  }

 private:
  struct Wheel {
    bool seen = false;
    glm::vec3 contact{0.0f};
    float rotation = 0.0f;
    WheelTrail trail;
  };

  // Keeps the handle of the first active terrain with a map, so the walk over all objects runs
  // only when that handle no longer leads to a terrain with a map. Returns null when there is
  // none, and searches again on the next call.
  const platform::TerrainCollider* findGround() {
    if (auto* t = dynamic_cast<platform::TerrainCollider*>(eng::resolveComponent(ground_)); t && t->map()) return t;
    const platform::TerrainCollider* found = nullptr;
    eng::Engine::current().forEachObject([&](eng::GameObject& o) {
      if (found || !o.activeInHierarchy()) return;
      if (auto* t = o.getComponent<platform::TerrainCollider>(); t && t->map()) found = t;
    });
    ground_ = found ? found->handle() : eng::Handle{};
    return found;
  }

  // Builds a WheelContact from the change since the last call. The new pose is stored before the
  // early return, so the next call has something to compare with even when this one emits nothing.
  void feedWheel(platform::WorldEffects& effects, platform::WheelCollider& w, const platform::TerrainCollider* ground,
                 float dt) {
    Wheel& state = wheels_[{w.handle().index, w.handle().stamp}];
    const platform::WheelCollider::State& s = w.state();
    const eng::GameObject& o = w.object();
    const glm::quat turn = o.rotation();
    const glm::vec3 up = turn * glm::vec3(0, 1, 0);
    WheelContact c;
    // The contact lies below the wheel object along its own up axis: 0.2 m of suspension and a 0.4
    // m radius put it 0.6 m down.
    c.point = o.position() - up * (s.suspensionLength + w.radius);
    c.width = std::clamp(w.radius * 0.7f, 0.15f, 0.5f);
    const bool wasSeen = state.seen;
    const glm::vec3 moved = c.point - state.contact;
    const float spun = s.rotation - state.rotation;
    state.seen = true;
    state.contact = c.point;
    state.rotation = s.rotation;
    // In the air, on first sight or after a jump the mark chain is broken too, so no mark spans
    // the gap.
    if (!s.grounded || !wasSeen || glm::length(moved) > kLongestStep) {
      state.trail.marking = false;
      return;
    }
    // Without a ground the contact keeps its defaults: Track surface and a normal pointing
    // straight up.
    if (ground) {
      const world::TerrainMap& map = *ground->map();
      const glm::mat4 toWorld = ground->object().worldMatrix();
      const glm::vec3 local = glm::vec3(glm::inverse(toWorld) * glm::vec4(c.point, 1.0f));
      c.surface = map.surfaceAt(local.x, local.z);
      // Half a cell to each side makes the height differences below span one whole cell.
      const float e = map.cellSize * 0.5f;
      const glm::vec3 slopeX(2 * e, map.heightAt(local.x + e, local.z) - map.heightAt(local.x - e, local.z), 0);
      const glm::vec3 slopeZ(0, map.heightAt(local.x, local.z + e) - map.heightAt(local.x, local.z - e), 2 * e);
      // The order matters: on flat ground (0, 0, 2e) x (2e, 0, 0) = (0, 4e², 0), which points up;
      // swapped, it would point down.
      const glm::vec3 n = glm::cross(slopeZ, slopeX);
      if (glm::length(n) > 1e-6f) c.normal = glm::normalize(glm::mat3(toWorld) * n);
    }
    const glm::vec3 heading = glm::angleAxis(s.steerAngle, up) * (turn * glm::vec3(0, 0, 1));
    glm::vec3 along = heading - c.normal * glm::dot(heading, c.normal);
    // A heading almost parallel to the normal leaves nothing to normalise, so the unflattened
    // heading is used.
    c.forward = glm::length(along) > 1e-4f ? glm::normalize(along) : heading;
    const glm::vec3 velocity = moved / dt;
    const float forwardSpeed = glm::dot(velocity, c.forward);
    const glm::vec3 sideways = velocity - c.forward * forwardSpeed - c.normal * glm::dot(velocity, c.normal);
    // Motion along the normal is taken out, so a bouncing suspension does not count as speed.
    c.speed = glm::length(velocity - c.normal * glm::dot(velocity, c.normal));
    const float rim = std::abs(spun / dt) * w.radius;
    // Comparing magnitudes keeps plain reversing from reading as slip. A rim at 12 m/s on a wheel
    // going 8 m/s forward and 1 m/s sideways gives 4 + 1 = 5.
    c.slip = std::abs(rim - std::abs(forwardSpeed)) + glm::length(sideways);
    emitWheelEffects(effects, c, state.trail, dt);
  }

  void feedExhaust(platform::WorldEffects& effects, platform::VehicleController& car, float dt) {
    if (!car.engineRunning()) {
      // After a restart the smoke must not inherit the distance covered while the engine was off.
      exhaustSeen_ = false;
      return;
    }
    const eng::GameObject& body = car.object();
    // Fallback tailpipe position, replaced below when the live JeepCollisions sits on this same
    // object and has a Smoke object.
    glm::vec3 at = body.position() - body.forward() * 2.1f + body.rotation() * glm::vec3(0.45f, 0.45f, 0.0f);
    bool gas = car.input().gas > 0.05f;
    if (JeepCollisions* j = JeepCollisions::Instance.get(); j && &j->object() == &body) {
      if (const eng::GameObject* smoke = j->Smoke.get()) {
        at = smoke->position();
        // GamePlay's gas button handlers switch Smoke on and off, so its active state counts as
        // gas even with the pedal input at rest.
        gas = gas || smoke->activeInHierarchy();
      }
    }
    // The gas leaves with part of the vehicle's own speed, so the smoke trails the tailpipe
    // instead of being left behind in a frame.
    glm::vec3 carried(0.0f);
    if (exhaustSeen_ && glm::length(at - lastExhaust_) < kLongestStep) carried = (at - lastExhaust_) / dt * 0.55f;
    exhaustSeen_ = true;
    lastExhaust_ = at;
    ParticleBurst b;
    b.position = at;
    b.positionJitter = 0.05f;
    b.velocity = carried - body.forward() * 1.2f + glm::vec3(0, 0.5f, 0);
    b.velocityJitter = glm::vec3(0.25f);
    b.color = {0.5f, 0.5f, 0.52f, gas ? 0.55f : 0.28f};
    b.shadeJitter = 0.1f;
    b.size = 0.26f;
    b.sizeJitter = 0.06f;
    b.growth = 1.1f;
    b.life = 1.4f;
    b.lifeJitter = 0.3f;
    b.gravity = -0.03f;
    b.drag = 1.2f;
    effects.particles.emitRate(b, effects.quality * (gas ? 24.0f : 6.0f), dt, exhaust_);
  }

  // Rain landing round the vehicle: a few drops jump off the ground where each one hits.
  void feedSplashes(platform::WorldEffects& effects, const platform::VehicleController& car,
                    const platform::TerrainCollider& ground, float dt) {
    // At full quality a 0.02 s frame adds 1.4: one splash lands now and 0.4 is kept. The cap stops
    // a long frame from releasing more than 20 at once.
    splashes_ = std::min(splashes_ + effects.quality * 70.0f * dt, 20.0f);
    const glm::mat4 toWorld = ground.object().worldMatrix();
    const glm::mat4 toLocal = glm::inverse(toWorld);
    const world::TerrainMap& map = *ground.map();
    const glm::vec3 centre = car.object().position();
    for (; splashes_ >= 1.0f; splashes_ -= 1.0f) {
      const glm::vec3 hit = centre + glm::vec3(aside() * 14.0f, 0.0f, aside() * 14.0f);
      glm::vec3 local = glm::vec3(toLocal * glm::vec4(hit, 1.0f));
      // Heights are looked up in the terrain's local space, so the point is taken there, set on
      // the ground and brought back to world space.
      local.y = map.heightAt(local.x, local.z);
      ParticleBurst b;
      b.position = glm::vec3(toWorld * glm::vec4(local, 1.0f)) + glm::vec3(0, 0.03f, 0);
      b.positionJitter = 0.05f;
      b.velocity = {0.0f, 1.3f, 0.0f};
      b.velocityJitter = {0.6f, 0.4f, 0.6f};
      b.color = {0.8f, 0.85f, 0.9f, 0.6f};
      b.size = 0.06f;
      b.sizeJitter = 0.02f;
      b.life = 0.3f;
      b.lifeJitter = 0.08f;
      b.gravity = 1.0f;
      b.look = ParticleLook::Drop;
      effects.particles.emit(b, 3);
    }
  }

  // -1..1, the feeder's own: the game's random numbers are not touched.
  float aside() {
    // A xorshift step. A state of zero would stay zero for ever, which is why random_ needs a
    // non-zero seed.
    random_ ^= random_ << 13;
    random_ ^= random_ >> 17;
    random_ ^= random_ << 5;
    // The top 24 bits fit a float exactly; the largest, 16777215, gives 2 - 1 = 1.
    return static_cast<float>(random_ >> 8) / 8388607.5f - 1.0f;
  }

  // Notices an effect by its play counter having risen since the last call, so the zone code need
  // not call in here. Several plays between two calls give one burst.
  void feedZoneEffects(platform::WorldEffects& effects, const platform::VehicleController& car) {
    JeepCollisions* j = JeepCollisions::Instance.get();
    if (!j) return;
    const glm::vec3 above = car.object().position() + glm::vec3(0, 1.2f, 0);
    // A new JeepCollisions has its present counts taken as the baseline, so earlier plays do not
    // flash.
    if (j->handle() != zones_) {
      zones_ = j->handle();
      magicPlays_ = j->Magic.get() ? j->Magic.get()->plays : 0;
      starPlays_ = j->stars.get() ? j->stars.get()->plays : 0;
    }
    if (const platform::ParticleSystem* magic = j->Magic.get(); magic && magic->plays > magicPlays_) {
      magicPlays_ = magic->plays;
      emitCheckpointFlash(effects, above);
    }
    if (const platform::ParticleSystem* stars = j->stars.get(); stars && stars->plays > starPlays_) {
      starPlays_ = stars->plays;
      emitCoinSparkle(effects, above + car.object().forward() * 1.5f);
    }
  }

  eng::Handle car_, ground_, zones_;
  std::map<std::pair<uint32_t, uint32_t>, Wheel> wheels_;  // by the wheel's handle
  float exhaust_ = 0.0f;
  bool exhaustSeen_ = false;
  float splashes_ = 0.0f;  // splashes owed
  uint32_t random_ = 0x6C8E9CF5u;
  glm::vec3 lastExhaust_{0.0f};
  int magicPlays_ = 0, starPlays_ = 0;
};

}  // namespace

// The lambda's captured pointer is the feeder's only lasting owner, so the feeder lives as long as
// the installed function. Each start begins with fresh state.
void startDriveEffects() {
  auto feeder = std::make_shared<DriveFeeder>();
  platform::setWorldEffectsFeeder([feeder](platform::WorldEffects& effects, float dt) { feeder->feed(effects, dt); });
}

void stopDriveEffects() { platform::setWorldEffectsFeeder({}); }

}  // namespace level
