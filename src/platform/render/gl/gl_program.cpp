// gl_program.cpp - compiling and linking programs, finding uniforms, describing attributes.
#include "platform/render/gl/gl_program.h"

#include "platform/render/gl/gl_api.h"

namespace platform {
namespace {

GLuint compileStage(GLenum kind, const std::string& source, std::string& error) {
  const GLuint s = glCreateShader(kind);
  const char* text = source.c_str();
  glShaderSource(s, 1, &text, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    error = std::string("shader does not compile: ") + log;
    glDeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

unsigned buildGlProgram(GlslDialect dialect, const char* vertexBody, const char* fragmentBody, std::string& error) {
  const GLuint vs = compileStage(GL_VERTEX_SHADER, composeShader(dialect, ShaderStage::Vertex, vertexBody), error);
  if (!vs) return 0;
  const GLuint fs = compileStage(GL_FRAGMENT_SHADER, composeShader(dialect, ShaderStage::Fragment, fragmentBody), error);
  if (!fs) {
    glDeleteShader(vs);
    return 0;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint linked = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &linked);
  if (!linked) {
    char log[1024] = {};
    glGetProgramInfoLog(program, sizeof log, nullptr, log);
    error = std::string("shader program does not link: ") + log;
    glDeleteProgram(program);
    return 0;
  }
  return program;
}

void findUniforms(unsigned program, std::initializer_list<UniformSlot> slots) {
  for (const UniformSlot& s : slots) s.location = glGetUniformLocation(program, s.name);
}

void floatAttribute(unsigned index, int size, size_t stride, size_t offset, unsigned divisor) {
  glEnableVertexAttribArray(index);
  glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(stride),
                        reinterpret_cast<const void*>(offset));
  if (divisor) glVertexAttribDivisor(index, divisor);
}

}  // namespace platform
