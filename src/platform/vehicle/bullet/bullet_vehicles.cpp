// bullet_vehicles.cpp - raycast vehicles for the scene's VehicleControllers.
#include "platform/vehicle/bullet/bullet_vehicles.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "engine/engine.h"
#include "platform/physics/bullet/bullet_convert.h"
#include "platform/physics/rigid_body.h"
#include "platform/vehicle/bullet/wheel_raycaster.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/wheel_collider.h"

namespace platform::bullet {
namespace {

// Share of the sideways tyre force applied at the centre of mass height instead of at the
// ground; less than 1 keeps a high vehicle from rolling over in tight turns.
constexpr float kRollInfluence = 0.1f;
constexpr float kGravity = 9.81f;

void applyWheelFields(btWheelInfo& info, const WheelCollider& w) {
  info.m_wheelsRadius = w.radius > 0.01f ? w.radius : 0.01f;
  info.m_suspensionRestLength1 = w.suspensionDistance > 0.01f ? w.suspensionDistance : 0.01f;
  // The wheel may rise all the way up to its object, and no further down than at rest.
  info.m_maxSuspensionTravelCm = info.m_suspensionRestLength1 * 100.0f;
  info.m_suspensionStiffness = w.suspensionStiffness;
  info.m_wheelsDampingCompression = w.suspensionDamper;
  info.m_wheelsDampingRelaxation = w.suspensionDamper;
  info.m_frictionSlip = w.frictionSlip;
  info.m_rollInfluence = kRollInfluence;
}

// Mud, sand and water hold the vehicle back beyond the drive model's own rolling resistance:
// a force against the motion, never more than what stops it this step.
void applySurfaceDrag(btRigidBody& chassis, float shareOfWeight, float dt) {
  if (shareOfWeight <= 0.0f || chassis.getInvMass() <= 0.0f) return;
  const btVector3 v = chassis.getLinearVelocity();
  const float speed = v.length();
  if (speed < 1e-3f) return;
  const float mass = 1.0f / chassis.getInvMass();
  const float impulse = std::min(shareOfWeight * mass * kGravity * dt, mass * speed);
  chassis.applyCentralImpulse(-v / speed * impulse);
}

}  // namespace

struct BulletVehicles::Vehicle {
  eng::Handle controller;
  btRigidBody* chassis = nullptr;
  std::array<eng::Handle, kWheelSlots> wheels{};  // by slot; empty where none
  std::array<int, kWheelSlots> wheelIndex{};      // Bullet's wheel number by slot, -1 where none
  std::unique_ptr<WheelRaycaster> raycaster;
  std::unique_ptr<btRaycastVehicle> vehicle;
  bool acting = false;  // added to the Bullet world as an action
};

BulletVehicles::BulletVehicles(BulletWorld& world) : BulletWorldListener(world) {}

BulletVehicles::~BulletVehicles() {
  removeWhere(vehicles_, [](const auto&) { return true; }, [this](size_t i) { remove(i); });
}

void BulletVehicles::bodyRemoving(btRigidBody& body) {
  removeWhere(vehicles_, [&](const auto& v) { return v->chassis == &body; }, [this](size_t i) { remove(i); });
}

void BulletVehicles::reconciled() {
  eng::Engine& engine = world_.engine();
  std::vector<eng::Handle> keep;
  for (eng::Handle h : VehicleController::enabledVehicles()) {
    auto* controller = dynamic_cast<VehicleController*>(engine.getComponent(h));
    if (!controller) continue;
    auto* body = controller->object().getComponent<RigidBody>();
    btRigidBody* chassis = body ? world_.bodyOf(body->handle()) : nullptr;
    if (!chassis) continue;
    std::array<eng::Handle, kWheelSlots> wheels{};
    auto found = controller->resolveWheels();
    for (size_t i = 0; i < kWheelSlots; ++i)
      if (found[i] && found[i]->object().activeInHierarchy()) wheels[i] = found[i]->handle();
    keep.push_back(h);
    auto it = std::find_if(vehicles_.begin(), vehicles_.end(), [&](auto& v) { return v->controller == h; });
    if (it != vehicles_.end()) {
      if ((*it)->chassis == chassis && (*it)->wheels == wheels) continue;
      remove(static_cast<size_t>(it - vehicles_.begin()));
    }
    create(h, *chassis, wheels);
  }
  removeWhere(vehicles_,
              [&](const auto& v) { return std::find(keep.begin(), keep.end(), v->controller) == keep.end(); },
              [this](size_t i) { remove(i); });
}

void BulletVehicles::create(eng::Handle controller, btRigidBody& chassis,
                            const std::array<eng::Handle, kWheelSlots>& wheels) {
  eng::Engine& engine = world_.engine();
  auto v = std::make_unique<Vehicle>();
  v->controller = controller;
  v->chassis = &chassis;
  v->wheels = wheels;
  v->raycaster = std::make_unique<WheelRaycaster>(world_.dynamics(), chassis);
  btRaycastVehicle::btVehicleTuning tuning;
  tuning.m_maxSuspensionForce = 1e7f;  // the spring itself limits the load
  v->vehicle = std::make_unique<btRaycastVehicle>(tuning, &chassis, v->raycaster.get());
  v->vehicle->setCoordinateSystem(0, 1, 2);  // right +X, up +Y, forward +Z, as scene objects
  const btTransform toChassis = chassis.getWorldTransform().inverse();
  for (size_t slot = 0; slot < kWheelSlots; ++slot) {
    v->wheelIndex[slot] = -1;
    auto* w = dynamic_cast<WheelCollider*>(engine.getComponent(wheels[slot]));
    if (!w) continue;
    btVector3 connection = toChassis * toBt(w->object().position());
    // Axle -X makes the wheel's heading +Z with +Y up.
    btWheelInfo& info = v->vehicle->addWheel(connection, btVector3(0, -1, 0), btVector3(-1, 0, 0), w->suspensionDistance,
                                             w->radius, tuning, slot == kFrontLeft || slot == kFrontRight);
    applyWheelFields(info, *w);
    v->wheelIndex[slot] = v->vehicle->getNumWheels() - 1;
  }
  v->vehicle->resetSuspension();
  vehicles_.push_back(std::move(v));
}

void BulletVehicles::remove(size_t index) {
  if (vehicles_[index]->acting) world_.dynamics().removeAction(vehicles_[index]->vehicle.get());
  vehicles_.erase(vehicles_.begin() + static_cast<std::ptrdiff_t>(index));
}

void BulletVehicles::beforeStep(float dt) {
  eng::Engine& engine = world_.engine();
  for (auto& v : vehicles_) {
    auto* controller = dynamic_cast<VehicleController*>(engine.getComponent(v->controller));
    if (!controller) continue;
    // A kinematic chassis has no mass for the suspension to carry: the vehicle rests until
    // its body is dynamic again.
    const bool drivable = !v->chassis->isStaticOrKinematicObject();
    if (drivable != v->acting) {
      if (drivable)
        world_.dynamics().addAction(v->vehicle.get());
      else
        world_.dynamics().removeAction(v->vehicle.get());
      v->acting = drivable;
    }
    if (!drivable) continue;
    std::array<float, kWheelSlots> radius{};
    const int wheelCount = v->vehicle->getNumWheels();
    float extraRolling = 0.0f;  // share of the weight the surfaces resist beyond the track's
    for (size_t slot = 0; slot < kWheelSlots; ++slot) {
      auto* w = dynamic_cast<WheelCollider*>(engine.getComponent(v->wheels[slot]));
      if (!w || v->wheelIndex[slot] < 0) continue;
      btWheelInfo& info = v->vehicle->getWheelInfo(v->wheelIndex[slot]);
      applyWheelFields(info, *w);
      // Each wheel grips and rolls as the ground under it at its last contact.
      const world::SurfaceGrip grip = world::surfaceGrip(v->raycaster->surfaceOf(v->wheelIndex[slot], wheelCount));
      info.m_frictionSlip *= grip.friction;
      if (info.m_raycastInfo.m_isInContact)
        extraRolling += std::max(0.0f, grip.rolling - world::surfaceGrip(world::Surface::Track).rolling) /
                        static_cast<float>(wheelCount);
      radius[slot] = w->radius;
    }
    v->raycaster->beginStep();
    applySurfaceDrag(*v->chassis, extraRolling, dt);
    const btVector3 forward = v->chassis->getWorldTransform().getBasis().getColumn(2);
    const float kmh = 3.6f * forward.dot(v->chassis->getLinearVelocity());
    DriveCommand cmd =
        computeDrive(controller->driveSetup(v->vehicle->getNumWheels()), controller->stepInput(dt), kmh, radius, dt);
    for (size_t slot = 0; slot < kWheelSlots; ++slot) {
      int i = v->wheelIndex[slot];
      if (i < 0) continue;
      v->vehicle->applyEngineForce(cmd[slot].engineForce, i);
      v->vehicle->setBrake(cmd[slot].brakeImpulse, i);
      v->vehicle->setSteeringValue(cmd[slot].steer, i);
    }
  }
}

void BulletVehicles::afterStep(float) {
  eng::Engine& engine = world_.engine();
  for (auto& v : vehicles_)
    for (size_t slot = 0; slot < kWheelSlots && v->acting; ++slot) {
      auto* w = dynamic_cast<WheelCollider*>(engine.getComponent(v->wheels[slot]));
      if (!w || v->wheelIndex[slot] < 0) continue;
      const btWheelInfo& info = v->vehicle->getWheelInfo(v->wheelIndex[slot]);
      const bool grounded = info.m_raycastInfo.m_isInContact;
      // Bullet's skid info is the share of the wanted friction impulse the tyre could give.
      const float slip = grounded ? std::clamp(1.0f - info.m_skidInfo, 0.0f, 1.0f) : 0.0f;
      const world::Surface ground = v->raycaster->surfaceOf(v->wheelIndex[slot], v->vehicle->getNumWheels());
      w->setState({grounded, info.m_raycastInfo.m_suspensionLength, info.m_rotation, info.m_steering, slip,
                   grounded && (ground == world::Surface::Track || ground == world::Surface::Rock),
                   grounded && ground == world::Surface::Water});
    }
}

}  // namespace platform::bullet
