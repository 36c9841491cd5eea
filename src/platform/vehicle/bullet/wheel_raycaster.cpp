// wheel_raycaster.cpp - closest solid hit along a suspension ray.
#include "platform/vehicle/bullet/wheel_raycaster.h"

#include <btBulletCollisionCommon.h>

namespace platform::bullet {
namespace {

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

void* WheelRaycaster::castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) {
  SolidHit hit(from, to, chassis_);
  world_.rayTest(from, to, hit);
  if (!hit.hasHit()) return nullptr;
  result.m_hitPointInWorld = hit.m_hitPointWorld;
  result.m_hitNormalInWorld = hit.m_hitNormalWorld.normalized();
  result.m_distFraction = hit.m_closestHitFraction;
  // The vehicle only tests the result for null; it drives on every hit as on fixed ground.
  return const_cast<btCollisionObject*>(hit.m_collisionObject);
}

}  // namespace platform::bullet
