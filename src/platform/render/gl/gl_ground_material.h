// gl_ground_material.h - the ground material on the GPU: its two texture arrays and each
// terrain's splat, bound for the lit program (shader_source.h, kGroundMaterialGlsl).
//
// Arrays are uploaded level by level from their CPU mip chains on first use. A context that
// cannot take them (too few array layers, an upload that fails) gets one warning and the
// ground in its plain surface colours from then on. Runs on the GL context's thread.
#pragma once
#include <functional>
#include <map>
#include <string>

#include "platform/render/gl/gl_texture_owner.h"
#include "platform/render/render_list.h"

namespace platform {

class GlGroundMaterial {
 public:
  using Upload = std::function<void(Texture&)>;

  GlGroundMaterial() = default;
  ~GlGroundMaterial();
  GlGroundMaterial(const GlGroundMaterial&) = delete;
  GlGroundMaterial& operator=(const GlGroundMaterial&) = delete;

  // Several programs draw the ground, each with its own uniforms: slot 0 the ground's (near), 1
  // the far ground's (shader_source.h LitSurface::FarGround), each with every lit part; the
  // rest the same two with fewer parts (shader_source.h LitPart), two a set. The textures are shared.
  static constexpr int kSlots = 128;
  // Finds the program's ground uniforms and gives its samplers their texture units (the lit
  // program's own texture keeps unit 0). `enabled` false: the ground is never textured; slot
  // 0's program decides whether the ground is usable at all.
  void init(unsigned program, bool enabled, int slot = 0);
  // Binds `m`'s ground textures and splat (uploading what is new, splats through `upload`) and
  // switches the ground blend on; switches it off when `m` is no ground material or the
  // context cannot draw it. Only what the slot's program reads is uploaded and bound (the low
  // detail's reads no normal maps and the splat's cells alone); refillable pixels it does not
  // read are let go. The slot's lit program must be in use.
  void bind(const Material& m, const Upload& upload, int slot = 0);
  bool usable() const { return enabled_; }
  // Whether the arrays blend their two nearest mip levels (trilinear) or read the nearer one
  // alone: the weak GPU's low detail, where a software rasteriser's every ground pixel reads
  // half the texels. Applied to each array when it is next bound.
  void setMipBlend(bool blend) { mipBlend_ = blend; }

 private:
  bool ensureUploaded(TextureArray& array);
  static void dropPixels(TextureArray& array);
  void disable(const std::string& why);

  struct Uniforms {
    int ground = -1, colour = -1, normal = -1, splat0 = -1, splat1 = -1, pairs = -1, frame = -1, tiles = -1,
        shine = -1;
  };

  bool enabled_ = false;
  Uniforms slots_[kSlots];
  bool mipBlend_ = true;
  std::map<unsigned, bool> arrays_;  // array textures made in this context: whether each blends its levels
  const uint32_t owner_ = newGlTextureOwner();  // written beside the ids it makes
};

}  // namespace platform
