// imgui_font_texture.h - the UI font atlas on the GPU, uploaded by the game itself.
//
// The UI's shader (imgui_gl_renderer.h) reads the atlas as white with the glyphs' coverage in
// alpha. On the desktop it is one red channel swizzled to read as (1, 1, 1, red): a quarter of
// the RGBA picture (4 MB at the game's 40-pixel fonts, held in the game's own memory by a
// software rasteriser) for the very same pixels. WebGL 2 has no swizzle, so a browser uploads
// the RGBA picture, as does a desktop context that refuses the one channel.
#pragma once
#include <string>

namespace platform {

// --- The atlas's texture ----------------------------------------------------------------------------
// With ImGui's context and fonts made and the GL context current: uploads the atlas, makes it
// ImGui's font texture (io.Fonts->TexID) and returns it; 0, with `error` set, when no texture
// can be made. The atlas's CPU pixels are left for the caller to clear.
unsigned makeFontTexture(std::string& error);
// Frees what makeFontTexture made (0: nothing) and clears ImGui's font texture.
void freeFontTexture(unsigned texture);

}  // namespace platform
