// gl_renderer_programs.cpp - the GL renderer's lit and sky programs: built in the variant the
// quality settings ask (shader_source.h: the detail, and the lit program without shadow taps
// while shadows are off), their uniforms found, rebuilt when a setting changes.
#include <string>

#include "engine/log.h"
#include "platform/render/gl/gl_api.h"
#include "platform/render/gl/gl_program.h"
#include "platform/render/gl/gl_renderer.h"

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

bool GlRenderer::buildLitProgram(ShaderDetail detail, bool shadows, std::string& error) {
  std::string why;
  if (features_.litShader) {
    lit_.id = buildProgram(kLitVertexBody, litFragmentSource(detail, shadows).c_str(), why);
    litDetail_ = detail;
    litShadows_ = shadows;
    if (!lit_.id) {
      eng::warn("renderer: the lit shader does not build on this GPU (" + why + "); drawing plain colours");
      features_.litShader = false;
    }
  }
  if (!lit_.id) {
    lit_.id = buildProgram(kLitVertexBody, kPlainFragmentBody, error);
    if (!lit_.id) return false;
    features_.textures = false;
  }
  GLint units = 0;
  glGetIntegerv(GL_MAX_TEXTURE_IMAGE_UNITS, &units);
  if (features_.textures && units < 1) {
    eng::warn("renderer: the GPU offers no texture units; surfaces are drawn in plain colours");
    features_.textures = false;
  }
  findLitUniforms();
  return true;
}

void GlRenderer::findLitUniforms() {
  LitProgram& p = lit_;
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
                      {p.sunGlow, "uSunGlow"}});
}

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

void GlRenderer::setLowDetail(bool on) {
  Renderer::setLowDetail(on);
  refreshVariants();
}

void GlRenderer::setShadowsEnabled(bool on) {
  Renderer::setShadowsEnabled(on);
  refreshVariants();
}

void GlRenderer::refreshVariants() {
  if (!lit_.id) return;  // not made yet: init builds what is asked
  const ShaderDetail detail = lowDetail() ? ShaderDetail::Low : ShaderDetail::Normal;
  if (detail != skyDetail_) {
    buildSkyProgram(detail);
    skyDetail_ = detail;
  }
  const bool shadows = shadowsEnabled() && features_.shadows;
  shadowMap_.setStored(shadows);
  // The plain fallback has no variants.
  if (!features_.litShader || (detail == litDetail_ && shadows == litShadows_)) return;
  std::string why;
  const unsigned built = buildProgram(kLitVertexBody, litFragmentSource(detail, shadows).c_str(), why);
  // Both are remembered either way, so a variant that does not build is tried once.
  litDetail_ = detail;
  litShadows_ = shadows;
  if (!built) {
    eng::warn("renderer: a variant of the lit shader does not build (" + why + "); the world is drawn as it was");
    return;
  }
  glDeleteProgram(lit_.id);
  lit_.id = built;
  findLitUniforms();
  // The ground's, the shadow's and the contact patches' uniforms live in the program too: found again, their
  // textures kept.
  groundMaterial_.init(lit_.id, groundMaterial_.usable());
  shadowMap_.attachLitProgram(lit_.id);
  contacts_.attachLitProgram(lit_.id);
}

}  // namespace platform
