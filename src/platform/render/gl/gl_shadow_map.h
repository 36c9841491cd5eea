// gl_shadow_map.h - the sun's shadow map on the GPU: a square depth texture and its
// framebuffer, the program that draws casters into it, and the lit program's uniforms that
// sample it (shader_source.h: 4 or 9 hardware-compared taps through a sampler2DShadow).
//
// A context that cannot make the map (no depth texture, an incomplete framebuffer, a size
// beyond the GPU's, a depth program that does not build) gets one warning and the game draws
// without shadows. Runs on the GL context's thread.
#pragma once
#include <functional>
#include <string>

#include "platform/render/shadow_fit.h"

namespace platform {

class GlShadowMap {
 public:
  using Build = std::function<unsigned(const char* vertex, const char* fragment, std::string& error)>;

  GlShadowMap() = default;
  ~GlShadowMap();
  GlShadowMap(const GlShadowMap&) = delete;
  GlShadowMap& operator=(const GlShadowMap&) = delete;

  // --- Making --------------------------------------------------------------------------------------
  // Finds the lit program's shadow uniforms (switched off until a depth pass), then makes a
  // map of size x size texels and its depth program. False, with one warning naming why, when
  // the context cannot; `wanted` false makes nothing and says so. `storeNow` false (shadows off
  // in the settings) makes the map one texel until setStored(true); its lit program was then
  // built without the shadow taps, so their uniforms are found when a variant with them is.
  bool init(unsigned litProgram, int size, bool wanted, const Build& build, bool storeNow = true);
  // Finds the shadow uniforms of a lit program built again (another variant); the map stays.
  void attachLitProgram(unsigned litProgram);
  bool usable() const { return fbo_ != 0; }
  int size() const { return size_; }
  // While shadows are off the map keeps one texel instead of size x size (8 MB at 2048, held
  // in the game's own memory by a software rasteriser); on again, its full size comes back.
  // The framebuffer stays complete either way.
  void setStored(bool full);
  int storedSide() const { return usable() ? (stored_ ? size_ : 1) : 0; }

  // --- The depth pass ------------------------------------------------------------------------------
  // Binds the map's framebuffer, clears it and puts the depth program in use for `fit`, with
  // a slope-scaled offset against acne. Casters are then drawn with the lit program's vertex
  // attributes (position 0, model matrix 3..6). endDepthPass leaves framebuffer 0 bound.
  void beginDepthPass(const ShadowFit& fit);
  void endDepthPass();

  // --- Lighting ------------------------------------------------------------------------------------
  // With the lit program in use: samples the map drawn for `fit` with `request`'s strength and
  // softness, or (request null) switches shadows off.
  void bindForLighting(const ShadowRequest* request, const ShadowFit& fit);

 private:
  void release();

  unsigned texture_ = 0, fbo_ = 0, program_ = 0;
  int size_ = 0;
  bool stored_ = true;
  int depthMatrix_ = -1;
  int shadowed_ = -1, sampler_ = -1, matrix_ = -1, offset_ = -1, strength_ = -1, softness_ = -1, texel_ = -1,
      fade_ = -1;
};

}  // namespace platform
