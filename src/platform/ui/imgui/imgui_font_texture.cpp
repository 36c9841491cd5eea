// imgui_font_texture.cpp - the font atlas uploaded as one swizzled channel, or as RGBA.
#include "platform/ui/imgui/imgui_font_texture.h"

#include <imgui.h>

#include <cstdint>

#include "platform/render/gl/gl_api.h"

namespace platform {
namespace {

// One texture of the atlas's pixels, or 0 when GL refuses it. Left unbound, the unpack
// alignment at GL's default (every upload of the renderer sets its own).
GLuint uploadUiAtlas(bool oneChannel) {
  ImGuiIO& io = ImGui::GetIO();
  unsigned char* pixels = nullptr;
  int width = 0, height = 0;
  // The atlas owns these pixels, so they are not freed here.
  if (oneChannel) io.Fonts->GetTexDataAsAlpha8(&pixels, &width, &height);
  else io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
  if (!pixels || width <= 0 || height <= 0) return 0;
  // Drains errors left by earlier GL calls, so that the check after the upload reports only this
  // function's own.
  while (glGetError() != GL_NO_ERROR) {
  }
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Rows are tightly packed. With one byte per pixel and a width that is no multiple of 4, the
  // default alignment of 4 would skew the image.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  if (oneChannel) {
#ifndef __EMSCRIPTEN__
    // Sampling then yields white with the stored coverage as alpha, as the RGBA atlas does: a byte
    // of 255 reads as (1, 1, 1, 1) and 0 as (1, 1, 1, 0).
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
#endif
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
  } else {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  }
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glBindTexture(GL_TEXTURE_2D, 0);
  if (glGetError() != GL_NO_ERROR) {
    glDeleteTextures(1, &texture);
    return 0;
  }
  return texture;
}

}  // namespace

unsigned makeFontTexture(std::string& error) {
#ifdef __EMSCRIPTEN__
  // WebGL has no texture swizzle, so the web build goes straight to RGBA.
  GLuint texture = uploadUiAtlas(false);
#else
  // One channel takes a quarter of the memory; RGBA is tried only when GL refuses it.
  GLuint texture = uploadUiAtlas(true);
  if (!texture) texture = uploadUiAtlas(false);
#endif
  if (!texture) {
    error = "the UI cannot upload its font atlas";
    return 0;
  }
  // ImGui hands this id back in its draw commands, so it must be set before the UI is drawn.
  ImGui::GetIO().Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(texture)));
  return texture;
}

void freeFontTexture(unsigned texture) {
  if (!texture) return;
  const GLuint id = texture;
  glDeleteTextures(1, &id);
  // Clears the atlas's id so it no longer names a deleted texture.
  ImGui::GetIO().Fonts->SetTexID(nullptr);
}

}  // namespace platform
