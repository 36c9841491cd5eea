// imgui_font_texture.h - the UI font atlas on the GPU in one channel.
//
// ImGui's OpenGL backend uploads the atlas as RGBA: white in every texel, the glyphs' coverage
// in alpha (4 MB at the game's 40-pixel fonts, held in the game's own memory by a software
// rasteriser). The same picture in one red channel, swizzled to read as (1, 1, 1, red), draws
// the very same pixels through the backend's unchanged shader for a quarter of that. WebGL 2
// has no swizzle, so a browser keeps the backend's texture.
#pragma once

namespace platform {

// --- The atlas's texture ----------------------------------------------------------------------------
// With ImGui's context and backend started and the GL context current: makes the backend's
// objects, swaps its RGBA font texture for a one-channel one and returns that (0 when the
// backend's is kept). The atlas's CPU pixels are left for the caller to clear.
unsigned useAlphaFontTexture();
// Frees what useAlphaFontTexture made (0: nothing); before the backend shuts down.
void freeAlphaFontTexture(unsigned texture);

}  // namespace platform
