// imgui_font_texture.cpp - the font atlas uploaded as one swizzled channel.
#include "platform/ui/imgui/imgui_font_texture.h"

#include <imgui.h>
#include <imgui_impl_opengl3.h>

#ifndef __EMSCRIPTEN__
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/gl.h>
#include <GL/glext.h>
#endif

#include <cstdint>

namespace platform {

unsigned useAlphaFontTexture() {
  // The shader and the backend's own font texture: NewFrame would make them otherwise.
  if (!ImGui_ImplOpenGL3_CreateDeviceObjects()) return 0;
#ifdef __EMSCRIPTEN__
  return 0;
#else
  ImGuiIO& io = ImGui::GetIO();
  unsigned char* pixels = nullptr;
  int width = 0, height = 0;
  io.Fonts->GetTexDataAsAlpha8(&pixels, &width, &height);
  if (!pixels || width <= 0 || height <= 0) return 0;
  GLint lastTexture = 0, lastAlignment = 4;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &lastTexture);
  glGetIntegerv(GL_UNPACK_ALIGNMENT, &lastAlignment);
  while (glGetError() != GL_NO_ERROR) {
  }
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Read as the backend's RGBA atlas was: white, the coverage in alpha.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
  glPixelStorei(GL_UNPACK_ALIGNMENT, lastAlignment);
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(lastTexture));
  if (glGetError() != GL_NO_ERROR) {
    // The backend's RGBA texture stays in use.
    glDeleteTextures(1, &texture);
    return 0;
  }
  ImGui_ImplOpenGL3_DestroyFontsTexture();
  io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(texture)));
  return texture;
#endif
}

void freeAlphaFontTexture(unsigned texture) {
#ifndef __EMSCRIPTEN__
  if (!texture) return;
  const GLuint id = texture;
  glDeleteTextures(1, &id);
  ImGui::GetIO().Fonts->SetTexID(nullptr);
#else
  (void)texture;
#endif
}

}  // namespace platform
