// gl_particles.cpp - the sprite program, its quad and the per-sprite buffer.
#include "platform/render/gl/gl_particles.h"

#include <algorithm>
#include <glm/gtc/type_ptr.hpp>
#include <vector>

#include "platform/render/gl/gl_api.h"
#include "platform/render/gl/gl_program.h"
#include "platform/render/shader_source.h"

namespace platform {
namespace {

// Packs a render list's sprites into one float array, streams it to the GPU and draws a shared
// quad once per record, lit and fogged from the list's atmosphere. init must succeed before draw
// has any effect: it builds the program and records the attribute layout in the vertex array,
// which draw then only binds. The instance buffer lives across frames and grows to the largest
// sprite count seen.
constexpr int kFloatsPerSprite = 16;  // position+size, colour, axis+look, normal+spin

// The light a puff of dust is seen in: the sky's fill and the sun as far as it shines down.
glm::vec3 spriteLight(const RenderList& list) {
  const Atmosphere& a = list.atmosphere;
  if (!a.active) return glm::vec3(1.0f);
  // Only the downward part of the sun's direction counts: a y of -0.5 adds 0.5 * 0.8 = 0.4 of the
  // sun's colour, and a sun shining upwards adds nothing.
  return a.fillColor + a.sunColor * std::clamp(-a.sunDirection.y, 0.0f, 1.0f) * 0.8f;
}

}  // namespace

GlParticles::~GlParticles() {
  if (instances_) glDeleteBuffers(1, &instances_);
  if (quad_) glDeleteBuffers(1, &quad_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (program_) glDeleteProgram(program_);
}

bool GlParticles::init(const ProgramBuilder& build, std::string& error) {
  program_ = build(kParticleVertexBody, kParticleFragmentBody, error);
  // Leaving here keeps program_ at 0, which is what makes draw return early.
  if (!program_) return false;
  findUniforms(program_, {{viewProjection_, "uViewProjection"},
                          {right_, "uCameraRight"},
                          {up_, "uCameraUp"},
                          {eye_, "uEye"},
                          {toneMap_, "uToneMap"},
                          {light_, "uLight"},
                          {exposure_, "uExposure"},
                          {fogColor_, "uFogColor"},
                          {fogDensity_, "uFogDensity"}});

  const float corners[12] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
  glGenVertexArrays(1, &vao_);
  glBindVertexArray(vao_);
  glGenBuffers(1, &quad_);
  glBindBuffer(GL_ARRAY_BUFFER, quad_);
  glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
  floatAttribute(0, 2, 2 * sizeof(float), 0);
  glGenBuffers(1, &instances_);
  glBindBuffer(GL_ARRAY_BUFFER, instances_);
  // Attributes 1 to 4 take four floats each, at bytes 0, 16, 32 and 48 of a 64-byte record. The
  // order must match `values` in draw. Each pointer remembers the buffer bound now, so later
  // reallocations of instances_ need no new set-up.
  for (GLuint a = 1; a <= 4; ++a)
    floatAttribute(a, 4, kFloatsPerSprite * sizeof(float), (a - 1) * 4 * sizeof(float), 1);
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  return true;
}

void GlParticles::draw(const RenderList& list, FrameStats& stats) {
  if (!program_ || list.particles.empty()) return;
  std::vector<float> data(list.particles.size() * kFloatsPerSprite);
  float* d = data.data();
  for (const ParticleSprite& s : list.particles) {
    const float values[kFloatsPerSprite] = {s.position.x, s.position.y, s.position.z, s.size,
                                            s.color.r,    s.color.g,    s.color.b,    s.color.a,
                                            s.axis.x,     s.axis.y,     s.axis.z,     static_cast<float>(s.look),
                                            s.normal.x,   s.normal.y,   s.normal.z,   s.spin};
    d = std::copy(values, values + kFloatsPerSprite, d);
  }
  glBindBuffer(GL_ARRAY_BUFFER, instances_);
  const auto bytes = static_cast<GLsizeiptr>(data.size() * sizeof(float));
  if (list.particles.size() > capacity_) {
    capacity_ = list.particles.size();
    glBufferData(GL_ARRAY_BUFFER, bytes, data.data(), GL_STREAM_DRAW);
  } else {
    // Asking for new storage of the full size lets the driver set the old aside instead of waiting
    // for draws still reading it. With room for 100 sprites and 40 to draw, 6400 bytes are
    // reserved and 2560 written.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_ * kFloatsPerSprite * sizeof(float)), nullptr,
                 GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, data.data());
  }

  glUseProgram(program_);
  const glm::mat4 viewProjection = list.view.projection * list.view.view;
  glUniformMatrix4fv(viewProjection_, 1, GL_FALSE, glm::value_ptr(viewProjection));
  const glm::mat4& v = list.view.view;
  // glm indexes column first, so these are the view matrix's first and second rows: the camera's
  // right and up in world space, as long as the view has no scaling.
  glUniform3f(right_, v[0][0], v[1][0], v[2][0]);
  glUniform3f(up_, v[0][1], v[1][1], v[2][1]);
  glUniform3fv(eye_, 1, glm::value_ptr(list.view.eye));
  const Atmosphere& a = list.atmosphere;
  glUniform1i(toneMap_, a.active ? 1 : 0);
  const glm::vec3 light = spriteLight(list);
  glUniform3fv(light_, 1, glm::value_ptr(light));
  glUniform1f(exposure_, a.active ? a.exposure : 1.0f);
  glUniform3fv(fogColor_, 1, glm::value_ptr(a.skyHorizon));
  glUniform1f(fogDensity_, a.active ? a.fogDensity : 0.0f);

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  // Without depth writes, overlapping sprites blend instead of cutting each other out.
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(-1.0f, -2.0f);  // marks lie on the ground without fighting it
  glBindVertexArray(vao_);
  glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(list.particles.size()));
  glBindVertexArray(0);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // The depth mask also governs glClear, so leaving it off would stop later depth clears from
  // working.
  glDepthMask(GL_TRUE);
  ++stats.drawCalls;
  stats.triangles += static_cast<int64_t>(list.particles.size()) * 2;
  stats.instances += static_cast<int>(list.particles.size());
}

}  // namespace platform
