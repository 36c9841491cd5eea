// shadow_casters.h - the sun's shadow for one camera's render list: what the atmosphere asks
// (shadow_fit.h) and the opaque batches that cast into the map, without GL.
//
// The flat look of bare scenes (no atmosphere) and a weather whose shadow strength is zero
// cast nothing. The shadow-depth pass holds, per opaque batch, the instances whose bounds
// reach the light's box; the ground is always kept whole (hills shade the valleys beside them).
#pragma once
#include "platform/render/render_list.h"

namespace platform {

// Map size the casters are culled against; the box's size does not depend on it beyond a texel.
inline constexpr int kShadowCullMapSize = 2048;

// --- Gathering -------------------------------------------------------------------------------------
// Sets list.shadow from list.atmosphere and list.view, then fills the shadow-depth pass from the
// opaque pass. Call once the opaque pass is complete.
void gatherShadowCasters(RenderList& list);

// The radius about its mesh origin that holds every vertex of `mesh`; negative for a mesh
// with no fixed bounds (the ground).
float meshBoundingRadius(const MeshKey& mesh);

}  // namespace platform
