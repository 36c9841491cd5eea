// trigger_delivery.cpp - trigger entries to components, with liveness checks between calls.
#include "platform/physics/trigger_delivery.h"

#include <vector>

#include "engine/log.h"
#include "engine/object.h"
#include "engine/refs.h"
#include "engine/trace.h"

namespace platform {
namespace {

// Treats a destroyed object and an inactive one alike: both give null.
eng::GameObject* live(eng::Handle h) {
  eng::GameObject* o = eng::resolveObject(h);
  return o && o->activeInHierarchy() ? o : nullptr;
}

}  // namespace

bool deliverTriggerEntry(eng::Handle bodyObject, eng::Handle zoneObject) {
  eng::GameObject* body = live(bodyObject);
  eng::GameObject* zone = live(zoneObject);
  if (!body || !zone) return false;
  eng::trace().event("trigger", {{"body", body->path()}, {"zone", zone->path()}});
  // A handler may add components; only those present at entry are told.
  std::vector<eng::Handle> components;
  // Handles are kept rather than pointers, because a handler may destroy components or change the
  // list being walked.
  for (auto& c : body->components()) components.push_back(c->handle());
  for (eng::Handle h : components) {
    // Both objects are looked up anew before each call, as the previous handler may have ended
    // either. If one is gone, the remaining components are not told.
    body = live(bodyObject);
    zone = live(zoneObject);
    if (!body || !zone) break;
    // A component removed by an earlier handler no longer resolves and is skipped; the others
    // still get their call.
    if (eng::Component* c = eng::resolveComponent(h)) c->onTriggerEnter(*zone);
  }
  // Still true when the loop broke off early, since the entry itself had begun.
  return true;
}

bool injectTriggerEntry(eng::GameObject& body, eng::GameObject& zone) {
  if (!deliverTriggerEntry(body.handle(), zone.handle())) {
    // Delivery fails only before any handler has run, so both references can still be used for the
    // message. If both objects are inactive, the body is the one named.
    eng::warn("trigger entry of " + body.path() + " into " + zone.path() + " not delivered: " +
              (body.activeInHierarchy() ? zone.path() : body.path()) + " is inactive");
    return false;
  }
  return true;
}

}  // namespace platform
