// gl_renderer_programs.cpp - the GL renderer's lit and sky programs: built in the variant the
// quality settings ask (shader_source.h: the detail, and the lit programs without shadow taps
// while shadows are off), their uniforms found, rebuilt when a setting changes; which lit
// program a material takes, and its frame's and material's uniforms.
#include <algorithm>
#include <glm/gtc/type_ptr.hpp>
#include <string>

#include "engine/log.h"
#include "platform/render/gl/gl_api.h"
#include "platform/render/gl/gl_program.h"
#include "platform/render/gl/gl_renderer.h"
#include "platform/render/lit_parts.h"
#include "platform/render/terrain_chunks.h"

namespace platform {
namespace {

// Unlit colours: the fallback when the lit shader does not build on a context.
const char* const kPlainFragmentBody = R"(
in vec3 vNormal;
in vec3 vWorld;
in vec2 vUv;
in vec4 vColor;
uniform vec4 uMaterialColor;
out vec4 fragColor;
void main() { fragColor = uMaterialColor * vColor; }
)";

}  // namespace

// Builds the full lit programs in order: plain, ground, far ground, each tried only if the one
// before it built. Only the plain one is required, and it has the unlit fallback. False is
// returned, with `error` set, when that fallback fails too.
bool GlRenderer::buildLitProgram(ShaderDetail detail, bool shadows, std::string& error) {
  // Set before any build, because buildLitVariant reads both.
  litDetail_ = detail;
  litShadows_ = shadows;
  texturedTried_ = false;
  std::string why;
  if (features_.litShader) {
    fullLit(LitSurface::Plain).id = buildLitVariant(LitSurface::Plain, why);
    if (!fullLit(LitSurface::Plain).id) {
      eng::warn("renderer: the lit shader does not build on this GPU (" + why + "); drawing plain colours");
      // Clearing the feature makes litFor answer Plain, litProgram skip the leaner programs and
      // refreshVariants stop before rebuilding.
      features_.litShader = false;
    } else if (!(fullLit(LitSurface::Ground).id = buildLitVariant(LitSurface::Ground, why))) {
      eng::warn("renderer: the ground's lit shader does not build on this GPU (" + why +
                "); the ground is drawn in its plain colours");
    } else if (!(fullLit(LitSurface::FarGround).id = buildLitVariant(LitSurface::FarGround, why))) {
      eng::warn("renderer: the far ground's lit shader does not build on this GPU (" + why +
                "); the ground's own draws it all");
    }
  }
  LitProgram& plain = fullLit(LitSurface::Plain);
  if (!plain.id) {
    plain.id = buildProgram(kLitVertexBody, kPlainFragmentBody, error);
    if (!plain.id) return false;
    // The fallback samples no texture, so no surface may ask for the textured program.
    features_.textures = false;
  }
  // Stays 0 if the query writes nothing, which counts as having no units.
  GLint units = 0;
  glGetIntegerv(GL_MAX_TEXTURE_IMAGE_UNITS, &units);
  if (features_.textures && units < 1) {
    eng::warn("renderer: the GPU offers no texture units; surfaces are drawn in plain colours");
    features_.textures = false;
  }
  for (LitSurface surface : {LitSurface::Plain, LitSurface::Ground, LitSurface::FarGround})
    findLitUniforms(surface, features_.litShader && features_.textures);
  return true;
}

// Compiles one surface for the detail and shadow setting held in litDetail_ and litShadows_, with
// the given parts. A result of 0 means failure, with the reason in `why`; the caller finds the
// uniforms.
unsigned GlRenderer::buildLitVariant(LitSurface surface, std::string& why, int parts) {
  return buildProgram(litVertexSource(litDetail_, litShadows_, surface, parts).c_str(),
                      litFragmentSource(litDetail_, litShadows_, surface, parts).c_str(), why);
}

// Must run after each build or replacement of a program, since uniform locations belong to one
// linked program. A surface without a program is left alone, so callers need not check first.
void GlRenderer::findLitUniforms(LitSurface surface, bool groundTextures, int parts) {
  LitProgram& p = lits_[static_cast<int>(surface)][parts];
  if (!p.id) return;
  p.surface = surface;
  findUniforms(p.id, {{p.viewProjection, "uViewProjection"}, {p.materialColor, "uMaterialColor"},
                      {p.light, "uLightDirection"},          {p.ambient, "uAmbient"},
                      {p.eye, "uEye"},                       {p.textured, "uTextured"},
                      {p.textureScale, "uTextureScale"},     {p.texture, "uTexture"},
                      {p.toneMap, "uToneMap"},               {p.sunColor, "uSunColor"},
                      {p.fillColor, "uFillColor"},           {p.fogColor, "uFogColor"},
                      {p.fogDensity, "uFogDensity"},         {p.wetness, "uWetness"},
                      {p.exposure, "uExposure"},             {p.spotCount, "uSpotCount"},
                      {p.spotPosition, "uSpotPosition"},     {p.spotDirection, "uSpotDirection"},
                      {p.spotColor, "uSpotColor"},           {p.emissive, "uEmissive"},
                      {p.sunGlow, "uSunGlow"},               {p.fogLinear, "uFogLinear"},
                      {p.linearColour, "uLinearColour"}});
  p.contacts.attachLitProgram(p.id);
  p.shadow = GlShadowMap::attachLitProgram(p.id);
  // The full programs take slots 0 (the ground) and 1 (the far ground), the leaner ones the rest.
  p.groundSlot = -1;
  if (surface == LitSurface::Ground || surface == LitSurface::FarGround) {
    // Each pair of surface and parts gets its own slot: even for the ground, odd for the far
    // ground. With parts one below kLitAllParts, the ground takes 0 + 2 = 2 and the far ground 1 +
    // 2 = 3.
    p.groundSlot = (surface == LitSurface::FarGround ? 1 : 0) + 2 * (kLitAllParts - parts);
    groundMaterial_.init(p.id, groundTextures, p.groundSlot);
  }
}

// Gives the program for a surface with just the parts a batch needs, built at first request. The
// full program stands in whenever the leaner one is not wanted or cannot be had.
const GlRenderer::LitProgram& GlRenderer::litProgram(LitSurface surface, int parts) {
  LitProgram& full = fullLit(surface);
  // Setting the bit makes requests with and without contacts share one far ground program instead
  // of building two.
  if (surface == LitSurface::FarGround) parts |= kLitContacts;  // it has no patches either way
  if (parts == kLitAllParts || !leanLit_ || !full.id || !features_.litShader) return full;
  const int s = static_cast<int>(surface);
  LitProgram& lean = lits_[s][parts];
  if (!lean.id && !leanTried_[s][parts]) {
    // Marked before the build, so a failure is warned of once and not compiled again for each
    // batch. dropLeanLits clears the mark.
    leanTried_[s][parts] = true;
    std::string why;
    lean.id = buildLitVariant(surface, why, parts);
    if (lean.id) findLitUniforms(surface, surface != LitSurface::Textured && groundMaterial_.usable(), parts);
    else eng::warn("renderer: a leaner lit program does not build (" + why + "); the full one draws instead");
  }
  return lean.id ? lean : full;
}

// Adds the renderer's own knowledge, whether a contact patch reaches the batch, to the shared
// choice of parts. The material index must be valid: at() throws otherwise.
int GlRenderer::litPartsFor(const RenderList& list, const RenderBatch& b, const Mesh& mesh) const {
  return platform::litPartsFor(list, list.materials.at(static_cast<size_t>(b.material)), patchesReach(b, mesh));
}

// Tests each instance's bounding ball against each patch's. One hit is enough, as the whole batch
// is drawn with one program.
bool GlRenderer::patchesReach(const RenderBatch& b, const Mesh& mesh) const {
  if (contactReaches_.empty()) return false;
  // Bounds that were not measured count as reached: that costs a fuller program at worst, while a
  // wrong "no" would lose the patches.
  if (mesh.radius < 0.0f) return true;
  for (const RenderInstance& inst : b.instances) {
    const glm::vec3 centre = glm::vec3(inst.model * glm::vec4(mesh.centre, 1.0f));
    // The longest of the three axes scales the radius, so an uneven scale cannot make the ball too
    // small. Axes of 1, 1 and 3 turn a radius of 2 into 6, and a patch of radius 4 then reaches
    // centres up to 10 away.
    const float scale = std::max({glm::length(glm::vec3(inst.model[0])), glm::length(glm::vec3(inst.model[1])),
                                  glm::length(glm::vec3(inst.model[2]))});
    for (const ContactReach& r : contactReaches_) {
      const float within = r.radius + mesh.radius * scale;
      const glm::vec3 d = centre - r.centre;
      // Squared distances are compared, which saves the root; balls that just touch count as
      // reaching.
      if (glm::dot(d, d) <= within * within) return true;
    }
  }
  return false;
}

// The inner loop stops short of kLitAllParts, so the full programs survive. Clearing the marks
// lets litProgram try each leaner one again for a new variant.
void GlRenderer::dropLeanLits() {
  for (int s = 0; s < kLitSurfaceCount; ++s)
    for (int parts = 0; parts < kLitAllParts; ++parts) {
      LitProgram& p = lits_[s][parts];
      if (p.id) glDeleteProgram(p.id);
      p = LitProgram{};
      leanTried_[s][parts] = false;
    }
}

// Chooses by material alone. Ground comes first and needs both its program and usable ground
// textures; a ground material that fails this goes on to the tests below like any other. Textured
// is returned only with a texture present, which useMaterial relies on when it dereferences the
// pointer.
LitSurface GlRenderer::litFor(const Material& m) {
  if (m.ground && fullLit(LitSurface::Ground).id && groundMaterial_.usable()) return LitSurface::Ground;
  if (!m.texture || !features_.textures || !features_.litShader) return LitSurface::Plain;
  LitProgram& textured = fullLit(LitSurface::Textured);
  if (!textured.id && !texturedTried_) {
    // Asked once a variant: the game's own scenes draw no textured surface.
    texturedTried_ = true;
    std::string why;
    textured.id = buildLitVariant(LitSurface::Textured, why);
    if (!textured.id) eng::warn("renderer: the textured lit shader does not build (" + why + "); textures are not drawn");
    findLitUniforms(LitSurface::Textured, false);
  }
  return textured.id ? LitSurface::Textured : LitSurface::Plain;
}

// Refines the material's choice for one batch: a ground piece may take the far ground's program,
// decided by its view depth and how far shadows reach. With no shadow map drawn that reach is 0.
// Anything that is not a piece of chunked ground keeps the first answer.
LitSurface GlRenderer::litFor(const RenderList& list, const RenderBatch& b, const Material& m) {
  const LitSurface surface = litFor(m);
  if (surface != LitSurface::Ground || !farGround_ || !fullLit(LitSurface::FarGround).id) return surface;
  if (b.mesh.kind != MeshKey::Kind::Ground || !b.mesh.chunks) return surface;
  const float shadowReach = shadowDrawn_ ? list.shadow.distance : 0.0f;
  return farGroundPiece(*b.mesh.chunks, b.mesh.piece, b.viewDepth, shadowReach) ? LitSurface::FarGround : surface;
}

// Makes the program current and sets what holds for the whole list. It comes before useMaterial
// for the same program, because glUniform calls act on the current one.
void GlRenderer::useLit(const RenderList& list, const LitProgram& lit) {
  glUseProgram(lit.id);
  const glm::mat4 viewProjection = list.view.projection * list.view.view;
  glUniformMatrix4fv(lit.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
  glUniform3fv(lit.eye, 1, glm::value_ptr(list.view.eye));
  // The first directional light is the sun and later ones are ignored. Without one the light
  // points straight down and ambient is 1.
  const RenderLight* sun = nullptr;
  for (const RenderLight& l : list.lights)
    if (l.kind == RenderLight::Kind::Directional) {
      sun = &l;
      break;
    }
  const glm::vec3 sunDirection = sun ? sun->direction : glm::vec3(0, -1, 0);
  glUniform3fv(lit.light, 1, glm::value_ptr(sunDirection));
  glUniform1f(lit.ambient, sun ? sun->ambient : 1.0f);
  const Atmosphere& a = list.atmosphere;
  glUniform1i(lit.toneMap, a.active ? 1 : 0);
  glUniform1f(lit.linearColour, a.active ? 1.0f : 0.0f);
  // A null shadow tells the shadow map that none was drawn for this frame.
  shadowMap_.bindForLighting(lit.shadow, shadowDrawn_ ? &list.shadow : nullptr, shadowFit_);
  lit.contacts.bind(list);
  // Without an active atmosphere these uniforms keep whatever the program last held; the tone map
  // and linear colour switches above are set either way.
  if (a.active) {
    glUniform1f(lit.sunGlow, a.sunDisc);
    glUniform3fv(lit.sunColor, 1, glm::value_ptr(a.sunColor));
    glUniform3fv(lit.fillColor, 1, glm::value_ptr(a.fillColor));
    glUniform3fv(lit.fogColor, 1, glm::value_ptr(a.skyHorizon));
    // The horizon colour is raised to 2.2 to make it linear: 0.5 becomes about 0.218. Negative
    // channels are cut to 0 first, since pow is undefined for a negative base.
    const glm::vec3 fogLinear = glm::pow(glm::max(a.skyHorizon, glm::vec3(0.0f)), glm::vec3(2.2f));
    glUniform3fv(lit.fogLinear, 1, glm::value_ptr(fogLinear));
    glUniform1f(lit.fogDensity, a.fogDensity);
    glUniform1f(lit.wetness, a.wetness);
    glUniform1f(lit.exposure, a.exposure);
    glm::vec3 position[2], direction[2], color[2];
    int spots = 0;
    // The arrays hold two spots, so the first two in the list are used and the rest skipped.
    // Intensity is multiplied into the colour here and has no uniform of its own.
    for (const RenderLight& l : list.lights)
      if (l.kind == RenderLight::Kind::Spot && spots < 2) {
        position[spots] = l.position;
        direction[spots] = l.direction;
        color[spots] = glm::vec3(l.color.r, l.color.g, l.color.b) * l.intensity;
        ++spots;
      }
    glUniform1i(lit.spotCount, spots);
    // Only the first `spots` entries were written, so only that many are sent. The vectors lie one
    // after another, so the address of the first serves for all.
    if (spots > 0) {
      glUniform3fv(lit.spotPosition, spots, glm::value_ptr(position[0]));
      glUniform3fv(lit.spotDirection, spots, glm::value_ptr(direction[0]));
      glUniform3fv(lit.spotColor, spots, glm::value_ptr(color[0]));
    }
  }
}

// Sets one material on the program useLit made current. `lit` must be the program chosen for this
// material, as its surface and ground slot decide which textures are bound.
void GlRenderer::useMaterial(const Material& m, const LitProgram& lit) {
  glUniform4f(lit.materialColor, m.color.r, m.color.g, m.color.b, m.color.a);
  glUniform1f(lit.emissive, m.emissive);
  if (lit.surface == LitSurface::Textured) {
    // A texture is bound only by an id of this renderer's: one another context (or a renderer
    // gone since) uploaded names nothing here, or another texture.
    if (!holdsTexture(*m.texture)) upload(*m.texture);
    // Asked again because upload may have refused the texture; the surface is then drawn with
    // uTextured at 0 and nothing bound.
    const bool textured = holdsTexture(*m.texture);
    glUniform1i(lit.textured, textured ? 1 : 0);
    glUniform1f(lit.textureScale, m.textureScale);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, textured ? m.texture->gpuId : 0);
    glUniform1i(lit.texture, 0);
  }
  // Handed to the ground material so that its textures too are uploaded on first use, through the
  // same ownership check.
  const auto uploadSplat = [this](Texture& t) {
    if (!holdsTexture(t)) upload(t);
  };
  // Other surfaces have slot -1 and no ground textures to bind.
  if (lit.groundSlot >= 0) groundMaterial_.bind(m, uploadSplat, lit.groundSlot);
}

// The new program is built before the old one is deleted, so a failure costs nothing already on
// screen.
void GlRenderer::buildSkyProgram(ShaderDetail detail) {
  std::string why;
  const unsigned built = buildProgram(kSkyVertexBody, shaderVariant(detail, kSkyFragmentBody).c_str(), why);
  if (!built) {
    // A variant that does not build leaves the sky as it was; none at all is the clear colour.
    if (!skyProgram_) eng::warn("renderer: the sky shader does not build (" + why + "); the sky is the clear colour");
    else eng::warn("renderer: a variant of the sky shader does not build (" + why + "); the sky stays as it was");
    return;
  }
  if (skyProgram_) glDeleteProgram(skyProgram_);
  skyProgram_ = built;
  SkyUniforms& u = sky_;
  // The locations found for the deleted program mean nothing in the new one.
  findUniforms(skyProgram_, {{u.color, "uSkyColor"},
                             {u.mode, "uSkyMode"},
                             {u.inverseViewProjection, "uInverseViewProjection"},
                             {u.eye, "uSkyEye"},
                             {u.zenith, "uZenith"},
                             {u.horizon, "uHorizon"},
                             {u.sunDirection, "uSunDirection"},
                             {u.sunDisc, "uSunDisc"},
                             {u.cloudCover, "uCloudCover"},
                             {u.stars, "uStars"}});
}

// The base class stores the setting first, because refreshVariants reads it back through
// lowDetail().
void GlRenderer::setLowDetail(bool on) {
  Renderer::setLowDetail(on);
  refreshVariants();
}

// The same order as setLowDetail: store, then rebuild from what shadowsEnabled() now says.
void GlRenderer::setShadowsEnabled(bool on) {
  Renderer::setShadowsEnabled(on);
  refreshVariants();
}

// Brings the programs in line with the settings. The sky is handled apart from the lit programs,
// as it depends on detail only; switching shadows does not rebuild it.
void GlRenderer::refreshVariants() {
  LitProgram& plain = fullLit(LitSurface::Plain);
  if (!plain.id) return;  // not made yet: init builds what is asked
  const ShaderDetail detail = lowDetail() ? ShaderDetail::Low : ShaderDetail::Normal;
  // Low detail reads one mip level of the ground's pictures, not a blend of two.
  groundMaterial_.setMipBlend(detail == ShaderDetail::Normal);
  if (detail != skyDetail_) {
    buildSkyProgram(detail);
    skyDetail_ = detail;
  }
  // The setting counts only where the GPU supports shadows, so switching it elsewhere changes no
  // variant.
  const bool shadows = shadowsEnabled() && features_.shadows;
  shadowMap_.setStored(shadows);
  // The unlit fallback has no variants.
  if (!features_.litShader || (detail == litDetail_ && shadows == litShadows_)) return;
  // Both are remembered either way, so a variant that does not build is tried once.
  litDetail_ = detail;
  litShadows_ = shadows;
  std::string why;
  // The new programs are built beside the old ones, which are deleted only once the required ones
  // exist. A failure can then return with the world still drawable.
  const unsigned builtPlain = buildLitVariant(LitSurface::Plain, why);
  const unsigned builtGround = builtPlain ? buildLitVariant(LitSurface::Ground, why) : 0;
  // A missing ground program is a failure only if there was one before. Where the ground never
  // built, the plain program alone is enough to go on.
  if (!builtPlain || (!builtGround && fullLit(LitSurface::Ground).id)) {
    eng::warn("renderer: a variant of the lit shader does not build (" + why + "); the world is drawn as it was");
    if (builtPlain) glDeleteProgram(builtPlain);
    return;
  }
  // The far ground is a saving, not a look: one that does not build leaves the ground's program all of it.
  const unsigned builtFar = builtGround ? buildLitVariant(LitSurface::FarGround, why) : 0;
  // The leaner programs belong to the previous variant. They are not rebuilt here: litProgram
  // makes each one when a batch asks for it.
  dropLeanLits();
  for (int s = 0; s < kLitSurfaceCount; ++s) {
    LitProgram& p = lits_[s][kLitAllParts];
    // This takes the textured program too. It has no replacement yet, and clearing texturedTried_
    // below lets litFor build it at the next textured material.
    if (p.id) glDeleteProgram(p.id), p.id = 0;
  }
  plain.id = builtPlain;
  // May be 0, and then litFor no longer answers Ground.
  fullLit(LitSurface::Ground).id = builtGround;
  fullLit(LitSurface::FarGround).id = builtFar;
  texturedTried_ = false;
  // The ground's, the shadow's and the contact patches' uniforms live in each program too:
  // found again, the ground's textures kept.
  for (LitSurface surface : {LitSurface::Plain, LitSurface::Ground, LitSurface::FarGround})
    findLitUniforms(surface, groundMaterial_.usable());
}

}  // namespace platform
