// gl_texture_owner.h - whose GL texture a Texture's id is.
//
// A GL name means a texture only in the context that made it, and only while the renderer
// that made it lives (it deletes its textures when it goes); another context, or a renderer
// made later, may give the same number to something else. So each uploader takes an owner
// number of its own and writes it beside the id: an id whose owner is not the caller's is
// uploaded again, never bound.
#pragma once
#include <cstdint>

#include "platform/render/render_types.h"

namespace platform {

// --- Owners ---------------------------------------------------------------------------------------
// A number no other call in the process returns; never 0 (a texture's "nobody").
uint32_t newGlTextureOwner();

// Whether `owner` made `t`'s id (an uploaded texture or array, its id non-zero).
inline bool ownsGpuId(const Texture& t, uint32_t owner) { return t.gpuId != 0 && t.gpuOwner == owner; }
inline bool ownsGpuId(const TextureArray& a, uint32_t owner) { return a.gpuId != 0 && a.gpuOwner == owner; }

}  // namespace platform
