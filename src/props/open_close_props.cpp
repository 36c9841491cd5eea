// open_close_props.cpp - registration of the six prop kinds: the animator field (named from the
// kinds table), then `open`, then `Player`.
#include "props/open_close_props.h"

#include "engine/registry.h"

namespace {
// Binds one table row and the members of one prop class to the type builder. Prop is deduced from
// t, so the animator field passed in has to be a member of that same class.
template <class Prop>
void describeProp(eng::TypeBuilder<Prop>& t, const OpenClosePropKind& kind,
                  eng::CompRef<platform::Animator> Prop::*animatorField) {
  t.field(kind.animatorField, animatorField);
  // The member's own type is bool OpenCloseProp::*, since the base declares it; the cast makes it
  // a member pointer of Prop, like the animator field.
  t.field("open", static_cast<bool Prop::*>(&OpenCloseProp::open));
  t.field("Player", static_cast<eng::ObjRef Prop::*>(&OpenCloseProp::Player));
}
}  // namespace

// The row number must equal the one the class hands its constructor, 0 for BlindOpenClose in both
// places. If they differed, the field would be registered under one kind's name while the prop
// carried another kind's states and log lines.
OFFROAD_COMPONENT(BlindOpenClose) { describeProp(t, kOpenClosePropKinds[0], &BlindOpenClose::Blinds); }
OFFROAD_COMPONENT(FlipBox) { describeProp(t, kOpenClosePropKinds[1], &FlipBox::FlipOpenClose); }
OFFROAD_COMPONENT(openclosesecuritybox) {
  describeProp(t, kOpenClosePropKinds[2], &openclosesecuritybox::openandcloseSB);
}
OFFROAD_COMPONENT(openclosesejail) { describeProp(t, kOpenClosePropKinds[3], &openclosesejail::openandclosejail); }
OFFROAD_COMPONENT(opencloseslide) { describeProp(t, kOpenClosePropKinds[4], &opencloseslide::openandcloseslide); }
OFFROAD_COMPONENT(ShowerCurtainOC) { describeProp(t, kOpenClosePropKinds[5], &ShowerCurtainOC::ShowerCurtain); }
