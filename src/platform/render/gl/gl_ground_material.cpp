// gl_ground_material.cpp - uploading texture arrays and binding the ground's uniforms.
#include "platform/render/gl/gl_ground_material.h"

#include "engine/log.h"
#include "platform/render/gl/gl_api.h"
#include "platform/render/gl/gl_program.h"
#include "platform/render/ground_material.h"

namespace platform {
namespace {

// Units of the ground's samplers; the lit program's own texture is on unit 0, the sun's
// shadow map on 5 (gl_shadow_map.cpp).
constexpr int kColourUnit = 1, kNormalUnit = 2, kSplat0Unit = 3, kSplat1Unit = 4, kPairsUnit = 6;

}  // namespace

GlGroundMaterial::~GlGroundMaterial() {
  for (const auto& [id, blend] : arrays_) glDeleteTextures(1, &id);
}

void GlGroundMaterial::init(unsigned program, bool enabled, int slot) {
  if (slot < 0 || slot >= kSlots) return;
  Uniforms& u = slots_[slot];
  u = Uniforms{};
  findUniforms(program, {{u.ground, "uGround"},
                         {u.colour, "uGroundColour"},
                         {u.normal, "uGroundNormal"},
                         {u.splat0, "uSplat0"},
                         {u.splat1, "uSplat1"},
                         {u.pairs, "uSplatPairs"},
                         {u.frame, "uSplatFrame"},
                         {u.tiles, "uGroundTiles"},
                         {u.shine, "uGroundShine"}});
  GLint units = 0, layers = 0;
  glGetIntegerv(GL_MAX_TEXTURE_IMAGE_UNITS, &units);
  glGetIntegerv(GL_MAX_ARRAY_TEXTURE_LAYERS, &layers);
  // Samplers of different kinds must never share a unit, even unused: give each its own
  // whenever the context has the units, textured ground or not.
  if (units > kPairsUnit && u.ground >= 0) {
    glUseProgram(program);
    glUniform1i(u.colour, kColourUnit);
    glUniform1i(u.normal, kNormalUnit);
    glUniform1i(u.splat0, kSplat0Unit);
    glUniform1i(u.splat1, kSplat1Unit);
    glUniform1i(u.pairs, kPairsUnit);
    glUniform1i(u.ground, 0);
    glUseProgram(0);
  }
  if (slot != 0) return;
  enabled_ = enabled && u.ground >= 0;
  if (enabled_ && (units <= kPairsUnit || layers < world::kSurfaceCount))
    disable("the GPU offers " + std::to_string(units) + " texture units and " + std::to_string(layers) +
            " array layers");
}

void GlGroundMaterial::disable(const std::string& why) {
  if (enabled_) eng::warn("renderer: the ground cannot be textured (" + why + "); it is drawn in plain colours");
  enabled_ = false;
}

bool GlGroundMaterial::ensureUploaded(TextureArray& a) {
  if (a.unusable) return false;
  if (ownsGpuId(a, owner_) && arrays_.count(a.gpuId)) {
    // Pixels its sibling's refill remade for another context's upload are not kept here.
    if (a.refill && !a.levels.empty()) dropPixels(a);
    bool& blend = arrays_[a.gpuId];
    if (blend != mipBlend_) {
      glBindTexture(GL_TEXTURE_2D_ARRAY, a.gpuId);
      glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER,
                      mipBlend_ ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST);
      glBindTexture(GL_TEXTURE_2D_ARRAY, 0);
      blend = mipBlend_;
    }
    return true;
  }
  if (a.levels.empty() && a.refill) a.refill(a);
  if (a.width <= 0 || a.height <= 0 || a.layers <= 0 || a.levels.empty()) {
    a.unusable = true;
    disable("its texture arrays are empty");
    return false;
  }
  while (glGetError() != GL_NO_ERROR) {
  }
  GLuint id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D_ARRAY, id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  int w = a.width, h = a.height;
  for (size_t level = 0; level < a.levels.size(); ++level) {
    if (a.levels[level].size() != static_cast<size_t>(w) * h * a.layers * 4) break;
    glTexImage3D(GL_TEXTURE_2D_ARRAY, static_cast<GLint>(level), GL_RGBA8, w, h, a.layers, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, a.levels[level].data());
    w = w > 1 ? w / 2 : 1;
    h = h > 1 ? h / 2 : 1;
  }
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(a.levels.size()) - 1);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, mipBlend_ ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_REPEAT);
  glBindTexture(GL_TEXTURE_2D_ARRAY, 0);
  if (const GLenum e = glGetError(); e != GL_NO_ERROR) {
    glDeleteTextures(1, &id);
    a.unusable = true;
    disable("uploading a texture array failed with GL error " + std::to_string(e));
    return false;
  }
  arrays_[id] = mipBlend_;
  a.gpuId = id;
  a.gpuOwner = owner_;
  if (a.refill) dropPixels(a);
  return true;
}

void GlGroundMaterial::dropPixels(TextureArray& a) {
  a.levels.clear();
  a.levels.shrink_to_fit();
}

void GlGroundMaterial::bind(const Material& m, const Upload& upload, int slot) {
  if (slot < 0 || slot >= kSlots || slots_[slot].ground < 0) return;
  const Uniforms& u = slots_[slot];
  const bool wanted = enabled_ && m.ground && m.splat && m.ground->colour && m.ground->normal &&
                      m.splat->weights[0] && m.splat->weights[1];
  // The low detail program reads no normal maps: they are not uploaded for it, and pixels it
  // could remake are not kept either (2.4 MB), until a program that reads them is bound.
  const bool normals = u.normal >= 0;
  if (!wanted || !ensureUploaded(*m.ground->colour) || (normals && !ensureUploaded(*m.ground->normal))) {
    glUniform1i(u.ground, 0);
    return;
  }
  if (!normals && m.ground->normal->refill && !m.ground->normal->levels.empty()) dropPixels(*m.ground->normal);
  // Each program reads the splat its detail needs (the weights, or the low detail's cells):
  // only those are uploaded, so the low tier never holds the weights on the GPU.
  const bool weights = u.splat0 >= 0 || u.splat1 >= 0, pairs = u.pairs >= 0;
  if (weights)
    for (const auto& w : m.splat->weights) upload(*w);
  if (pairs && m.splat->pairs) upload(*m.splat->pairs);
  if ((weights && (!m.splat->weights[0]->gpuId || !m.splat->weights[1]->gpuId)) ||
      (pairs && (!m.splat->pairs || !m.splat->pairs->gpuId))) {
    glUniform1i(u.ground, 0);
    return;
  }
  glActiveTexture(GL_TEXTURE0 + kColourUnit);
  glBindTexture(GL_TEXTURE_2D_ARRAY, m.ground->colour->gpuId);
  if (normals) {
    glActiveTexture(GL_TEXTURE0 + kNormalUnit);
    glBindTexture(GL_TEXTURE_2D_ARRAY, m.ground->normal->gpuId);
  }
  if (weights) {
    glActiveTexture(GL_TEXTURE0 + kSplat0Unit);
    glBindTexture(GL_TEXTURE_2D, m.splat->weights[0]->gpuId);
    glActiveTexture(GL_TEXTURE0 + kSplat1Unit);
    glBindTexture(GL_TEXTURE_2D, m.splat->weights[1]->gpuId);
  }
  if (pairs) {
    glActiveTexture(GL_TEXTURE0 + kPairsUnit);
    glBindTexture(GL_TEXTURE_2D, m.splat->pairs->gpuId);
  }
  glActiveTexture(GL_TEXTURE0);
  const SurfaceSplat& s = *m.splat;
  glUniform4f(u.frame, s.cellSize * 0.5f, s.cellSize * 0.5f, s.width > 0 ? 1.0f / s.width : 0.0f,
              s.depth > 0 ? 1.0f / s.depth : 0.0f);
  glUniform1fv(u.tiles, world::kSurfaceCount, m.ground->tilesPerMetre);
  glUniform1fv(u.shine, world::kSurfaceCount, m.ground->shine);
  glUniform1i(u.ground, 1);
}

}  // namespace platform
