// imgui_gl_program.cpp - compiling and linking the UI backend's programs.
#include "platform/ui/imgui/imgui_gl_program.h"

#include "platform/render/shader_source.h"
#include "platform/ui/imgui/imgui_gl.h"

namespace platform {

namespace {

GLuint compileUiShader(GLenum stage, const std::string& source, std::string& error) {
  const GLuint s = glCreateShader(stage);
  const char* text = source.c_str();
  glShaderSource(s, 1, &text, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (ok) return s;
  char log[512] = {};
  glGetShaderInfoLog(s, sizeof log, nullptr, log);
  error = log;
  glDeleteShader(s);
  return 0;
}

}  // namespace

unsigned linkUiProgram(const char* vertexBody, const char* fragmentBody, std::string& error) {
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  const GlslDialect dialect = dialectForVersionString(version ? version : "");
  const GLuint vs = compileUiShader(GL_VERTEX_SHADER, composeShader(dialect, ShaderStage::Vertex, vertexBody), error);
  const GLuint fs =
      vs ? compileUiShader(GL_FRAGMENT_SHADER, composeShader(dialect, ShaderStage::Fragment, fragmentBody), error) : 0;
  GLuint program = 0;
  if (vs && fs) {
    program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
      char log[512] = {};
      glGetProgramInfoLog(program, sizeof log, nullptr, log);
      error = log;
      glDeleteProgram(program);
      program = 0;
    }
  }
  if (vs) glDeleteShader(vs);
  if (fs) glDeleteShader(fs);
  return program;
}

}  // namespace platform
