// gl_program.cpp - compiling and linking programs, finding uniforms, describing attributes.
#include "platform/render/gl/gl_program.h"

#include "platform/render/gl/gl_api.h"

namespace platform {
namespace {

GLuint compileStage(GLenum kind, const std::string& source) {
  const GLuint s = glCreateShader(kind);
  const char* text = source.c_str();
  glShaderSource(s, 1, &text, nullptr);
  glCompileShader(s);
  return s;
}

// Why a stage did not compile, or empty when it did.
std::string compileProblem(GLuint shader) {
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok) return {};
  char log[1024] = {};
  glGetShaderInfoLog(shader, sizeof log, nullptr, log);
  return std::string("shader does not compile: ") + log;
}

}  // namespace

// Only the link status is asked for: each query waits for the driver (in a browser, a round trip
// to its GPU process), and a program whose stage did not compile does not link either; the
// stages are asked why only then.
unsigned buildGlProgram(GlslDialect dialect, const char* vertexBody, const char* fragmentBody, std::string& error) {
  const GLuint vs = compileStage(GL_VERTEX_SHADER, composeShader(dialect, ShaderStage::Vertex, vertexBody));
  const GLuint fs = compileStage(GL_FRAGMENT_SHADER, composeShader(dialect, ShaderStage::Fragment, fragmentBody));
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  GLint linked = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &linked);
  if (!linked) {
    error = compileProblem(vs);
    if (error.empty()) error = compileProblem(fs);
    if (error.empty()) {
      char log[1024] = {};
      glGetProgramInfoLog(program, sizeof log, nullptr, log);
      error = std::string("shader program does not link: ") + log;
    }
    glDeleteProgram(program);
    program = 0;
  }
  glDeleteShader(vs);
  glDeleteShader(fs);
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
