// gl_particles.h - the particles pass on the GPU: every sprite of a render list in one
// instanced draw of a quad, depth-tested against the world but writing no depth, blended
// with premultiplied alpha so glowing sparks add light while dust and mud cover.
// Runs on the GL context's thread.
#pragma once
#include <functional>
#include <string>

#include "platform/render/render_list.h"

namespace platform {

class GlParticles {
 public:
  using ProgramBuilder = std::function<unsigned(const char* vertexBody, const char* fragmentBody, std::string& error)>;

  GlParticles() = default;
  ~GlParticles();
  GlParticles(const GlParticles&) = delete;
  GlParticles& operator=(const GlParticles&) = delete;

  // Builds the program and the quad; false with `error` when the program does not build (the
  // pass then draws nothing).
  bool init(const ProgramBuilder& build, std::string& error);
  // Draws list.particles (already in order); counts one draw call and two triangles a sprite.
  void draw(const RenderList& list, FrameStats& stats);

 private:
  unsigned program_ = 0, vao_ = 0, quad_ = 0, instances_ = 0;
  size_t capacity_ = 0;  // sprites the instance buffer holds
  int viewProjection_ = -1, right_ = -1, up_ = -1, eye_ = -1, toneMap_ = -1, light_ = -1, exposure_ = -1,
      fogColor_ = -1, fogDensity_ = -1;
};

}  // namespace platform
