// wheel_raycaster.cpp - closest solid hit along a suspension ray.
#include "platform/vehicle/bullet/wheel_raycaster.h"

#include <btBulletCollisionCommon.h>

#include "platform/physics/bullet/bullet_world.h"

namespace platform::bullet {
namespace {

// Casts a vehicle's suspension rays and remembers the surface each one met. castRay() lets
// SolidHit pick the closest acceptable object, appends one surface per call and fills the
// vehicle's result on a hit; surfaceOf() then reads that list from its end, so it relies on one
// ray per wheel, in wheel order.
struct SolidHit : btCollisionWorld::ClosestRayResultCallback {
  SolidHit(const btVector3& from, const btVector3& to, const btCollisionObject& skip)
      : ClosestRayResultCallback(from, to), skip_(skip) {
    m_collisionFilterMask = btBroadphaseProxy::AllFilter & ~btBroadphaseProxy::SensorTrigger;
  }
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (obj == &skip_ || (obj->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE)) return false;
    return ClosestRayResultCallback::needsCollision(proxy);
  }
  const btCollisionObject& skip_;
};

}  // namespace

world::Surface WheelRaycaster::surfaceOf(int wheel, int wheels) const {
  const int n = static_cast<int>(surfaces_.size());
  // With 4 wheels and 8 surfaces recorded over two updates, wheel 1 reads 8 - 4 + 1 = 5. On an
  // empty list the same wheel gives -3, which the range test turns into Track.
  const int at = n - wheels + wheel;  // the last update's rays
  return wheel >= 0 && wheel < wheels && at >= 0 && at < n ? surfaces_[static_cast<size_t>(at)] : world::Surface::Track;
}

void* WheelRaycaster::castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) {
  SolidHit hit(from, to, chassis_);
  world_.rayTest(from, to, hit);
  if (!hit.hasHit()) {
    // A miss takes a slot too, or the wheels after it would read their neighbour's surface.
    surfaces_.push_back(world::Surface::Track);
    return nullptr;
  }
  surfaces_.push_back(BulletWorld::surfaceUnder(*hit.m_collisionObject, hit.m_hitPointWorld));
  result.m_hitPointInWorld = hit.m_hitPointWorld;
  result.m_hitNormalInWorld = hit.m_hitNormalWorld.normalized();
  result.m_distFraction = hit.m_closestHitFraction;
  // The vehicle only tests the result for null; it drives on every hit as on fixed ground.
  return const_cast<btCollisionObject*>(hit.m_collisionObject);
}

}  // namespace platform::bullet
