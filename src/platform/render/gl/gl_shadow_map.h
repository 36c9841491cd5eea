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
  // A lit program's uniforms that sample the map; -1 where the program has none.
  struct LitLookup {
    int shadowed = -1, sampler = -1, matrix = -1, offset = -1, strength = -1, softness = -1, texel = -1, fade = -1;
  };
  // Makes a map of size x size texels and its depth program, for lit programs whose lookup
  // `lit` is (checked: the map is useless to a program that cannot sample it). False, with one
  // warning naming why, when the context cannot; `wanted` false makes nothing and says so.
  // `storeNow` false (shadows off in the settings) makes the map one texel until
  // setStored(true); the lit programs were then built without the shadow taps, so their
  // uniforms are found when variants with them are.
  bool init(const LitLookup& lit, int size, bool wanted, const Build& build, bool storeNow = true);
  // Finds a lit program's shadow uniforms (after every build of it), switched off until a
  // depth pass; the map stays.
  static LitLookup attachLitProgram(unsigned litProgram);
  bool usable() const { return fbo_ != 0; }
  int size() const { return size_; }
  // The texels a side in use, at most size(): the depth pass draws and the lit programs sample
  // a map of this side (shadow_fit.h shadowSideForView), its storage made again when it changes.
  void setSide(int side);
  int side() const { return side_; }
  // While shadows are off the map keeps one texel instead of size x size (8 MB at 2048, held
  // in the game's own memory by a software rasteriser); on again, its full size comes back.
  // The framebuffer stays complete either way.
  void setStored(bool full);
  int storedSide() const { return usable() ? (stored_ ? side_ : 1) : 0; }

  // --- The depth pass ------------------------------------------------------------------------------
  // Binds the map's framebuffer, clears it and puts the depth program in use for `fit`, with
  // a slope-scaled offset against acne. Casters are then drawn with the lit program's vertex
  // attributes (position 0, model matrix 3..6). endDepthPass leaves framebuffer 0 bound.
  void beginDepthPass(const ShadowFit& fit);
  void endDepthPass();

  // --- Lighting ------------------------------------------------------------------------------------
  // With the lit program whose lookup `lit` is in use: samples the map drawn for `fit` with
  // `request`'s strength and softness, or (request null) switches shadows off.
  void bindForLighting(const LitLookup& lit, const ShadowRequest* request, const ShadowFit& fit) const;

 private:
  void release();

  unsigned texture_ = 0, fbo_ = 0, program_ = 0;
  int size_ = 0, side_ = 0;
  bool stored_ = true;
  int depthMatrix_ = -1;
};

}  // namespace platform
