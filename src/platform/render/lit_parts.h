// lit_parts.h - which parts of the lit shader (shader_source.h LitPart) a batch needs, from its
// list's atmosphere and lights and its material: a program without the others draws it the same.
#pragma once
#include "platform/render/render_list.h"

namespace platform {

// The bare look where the list has no atmosphere; the wet look, the sun's glow where their
// figures are not 0 in it; the headlights where the list has a spot light; the own colour
// where `material` shines; the contact patches where `patchesReach` (the caller knows the
// batch's extent: contact_shadows.h contactReach).
int litPartsFor(const RenderList& list, const Material& material, bool patchesReach);

}  // namespace platform
