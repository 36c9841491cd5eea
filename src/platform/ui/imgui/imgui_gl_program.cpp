// imgui_gl_program.cpp - the UI backend's programs, built by the renderer's GL helper.
#include "platform/ui/imgui/imgui_gl_program.h"

#include "platform/render/gl/gl_api.h"
#include "platform/render/gl/gl_program.h"
#include "platform/render/shader_source.h"

namespace platform {

unsigned linkUiProgram(const char* vertexBody, const char* fragmentBody, std::string& error) {
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  return buildGlProgram(dialectForVersionString(version ? version : ""), vertexBody, fragmentBody, error);
}

}  // namespace platform
