// imgui_gl_program.h - the UI backend's GL programs built from a vertex and a fragment body.
//
// Built by render/gl/gl_program.h; the version line and precision come from render/shader_source.h (GL 3.3 core on the desktop,
// GLSL ES 3.00 in the browser), chosen by the current context's version string. Runs on the GL
// context's thread.
#pragma once
#include <string>

namespace platform {

// Compiles both bodies and links them: the program's name, or 0 with `error` holding the
// driver's log (every shader made on the way is deleted either way).
unsigned linkUiProgram(const char* vertexBody, const char* fragmentBody, std::string& error);

}  // namespace platform
