// bullet_world_triggers.cpp - new body/zone overlaps after a step, in a fixed order.
#include <btBulletDynamicsCommon.h>

#include <map>

#include "platform/physics/bullet/bullet_world.h"
#include "platform/physics/bullet/bullet_world_parts.h"

namespace platform::bullet {

// Reads the step's contact manifolds: a body and a zone overlap when a contact point between
// them has no separation. Returns the pairs that did not overlap after the previous step,
// ordered by body, then zone, in creation order, as (body object, zone object).
std::vector<std::pair<eng::Handle, eng::Handle>> BulletWorld::collectEntries() {
  std::map<std::pair<unsigned long long, unsigned long long>, std::pair<eng::Handle, eng::Handle>> now;
  const int manifolds = dispatcher_->getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
    const btCollisionObject* a = m->getBody0();
    const btCollisionObject* b = m->getBody1();
    if (a->getUserIndex() == kTagZone) std::swap(a, b);
    if (a->getUserIndex() != kTagBody || b->getUserIndex() != kTagZone) continue;
    auto* body = static_cast<const Body*>(a->getUserPointer());
    auto* zone = static_cast<const Zone*>(b->getUserPointer());
    if (zone->ownerBody == body->rigidBody) continue;  // a body's own zone never reports it
    bool touching = false;
    for (int p = 0; p < m->getNumContacts() && !touching; ++p) touching = m->getContactPoint(p).getDistance() <= 0;
    if (touching) now[{body->seq, zone->seq}] = {body->object, zone->object};
  }
  std::vector<std::pair<eng::Handle, eng::Handle>> entries;
  std::set<std::pair<unsigned long long, unsigned long long>> current;
  for (auto& [key, objects] : now) {
    current.insert(key);
    if (!overlaps_.count(key)) entries.push_back(objects);
  }
  overlaps_ = std::move(current);
  return entries;
}

}  // namespace platform::bullet
