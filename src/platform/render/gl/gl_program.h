// gl_program.h - the GL set-up every pass repeats: a program compiled and linked from two
// shader bodies in the context's dialect, its uniforms found by name, float vertex attributes
// described. Runs on the GL context's thread.
#pragma once
#include <cstddef>
#include <initializer_list>
#include <string>

#include "platform/render/shader_source.h"

namespace platform {

// The program of `vertexBody` and `fragmentBody`, each behind the dialect's version line and
// precision (composeShader); 0 with `error` (the compiler's or linker's log) when it does not build.
unsigned buildGlProgram(GlslDialect dialect, const char* vertexBody, const char* fragmentBody, std::string& error);

// A uniform's name and where its location goes (-1 when the program has none of that name).
struct UniformSlot {
  int& location;
  const char* name;
};
void findUniforms(unsigned program, std::initializer_list<UniformSlot> slots);

// Attribute `index` reads `size` floats at `offset` bytes into each `stride`-byte record of the
// bound array buffer; `divisor` 1 steps it once an instance instead of once a vertex.
void floatAttribute(unsigned index, int size, size_t stride, size_t offset, unsigned divisor = 0);

}  // namespace platform
