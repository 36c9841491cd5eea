// shadow_casters.h - the sun's shadow for one camera's render list: what the atmosphere asks
// (shadow_fit.h) and the opaque batches that cast into the map, without GL.
//
// The flat look of bare scenes (no atmosphere) and a weather whose shadow strength is zero
// cast nothing. The shadow-depth pass holds, per opaque batch, the instances whose bounds
// reach the light's box. The ground and the scenery are left out of the camera's opaque pass
// where the camera cannot see them, yet a tree beside the view still shades the road in it: the
// caller adds those casters itself, picked against the light's box instead of the view.
#pragma once
#include <functional>
#include <vector>

#include "platform/render/frustum.h"
#include "platform/render/render_list.h"

namespace platform {

// Map size the casters are culled against; the box's size does not depend on it beyond a texel.
inline constexpr int kShadowCullMapSize = 2048;

// --- Gathering -------------------------------------------------------------------------------------
// Sets list.shadow from list.atmosphere and list.view, then fills the shadow-depth pass from the
// opaque pass, all but its ground and scenery batches, which `addCulled` adds: it is called
// once, with the light's box as a volume to cull against, when the sun casts a shadow at all.
// Call once the opaque pass is complete.
using CullVolumeCasters = std::function<void(const Frustum& lightBox, std::vector<RenderBatch>& casters)>;
void gatherShadowCasters(RenderList& list, const CullVolumeCasters& addCulled = {});

// The radius about its mesh origin that holds every vertex of `mesh`; negative for a mesh
// with no fixed bounds (the ground).
float meshBoundingRadius(const MeshKey& mesh);

}  // namespace platform
