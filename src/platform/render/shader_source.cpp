// shader_source.cpp - the dialect lines and the shader bodies.
#include "platform/render/shader_source.h"

namespace platform {

GlslDialect dialectForVersionString(const std::string& glVersion) {
  return glVersion.rfind("OpenGL ES", 0) == 0 ? GlslDialect::Es300 : GlslDialect::Desktop330;
}

std::string composeShader(GlslDialect dialect, ShaderStage stage, const std::string& body) {
  std::string head;
  if (dialect == GlslDialect::Es300) {
    // ES has no default float precision in fragment shaders; highp keeps world positions exact.
    head = "#version 300 es\nprecision highp float;\n";
    if (stage == ShaderStage::Fragment)
      head += "precision mediump sampler2D;\nprecision mediump sampler2DArray;\nprecision highp sampler2DShadow;\n";
  } else {
    head = "#version 330 core\n";
  }
  return head + body;
}

const char* const kLitVertexBody = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec3 aNormal0;
layout(location = 8) in vec3 aNormal1;
layout(location = 9) in vec3 aNormal2;
layout(location = 10) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec3 uLightDirection;
uniform mat4 uShadowMatrix;
uniform float uShadowOffset;
out vec3 vNormal;
out vec3 vWorld;
out vec3 vLocal;
out vec2 vUv;
out vec4 vColor;
out vec3 vShadow;
#ifdef OFFROAD_LINEAR_COLOUR
uniform vec4 uMaterialColor;
uniform float uLinearColour;
#endif
void main() {
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vLocal = aPosition;
  vNormal = mat3(aNormal0, aNormal1, aNormal2) * aNormal;
  vUv = aUv;
#ifdef OFFROAD_LINEAR_COLOUR
  // One colour a triangle (material times instance): taken to linear light here, once a
  // vertex, and not by every pixel; kept as it is for the flat look of bare scenes.
  vColor = uMaterialColor * aColor;
#ifdef OFFROAD_TONED
  vColor.rgb = pow(max(vColor.rgb, vec3(0.0)), vec3(2.2));
#else
  if (uLinearColour > 0.5) vColor.rgb = pow(max(vColor.rgb, vec3(0.0)), vec3(2.2));
#endif
#else
  vColor = aColor;
#endif
#ifdef OFFROAD_NO_SHADOWS
  vShadow = vec3(0.0);
#else
  // The shadow lookup starts off the surface on its lit side, further where the light grazes it.
  float len = length(vNormal);
  vec3 n = len > 1e-6 ? vNormal / len : vec3(0.0, 1.0, 0.0);
  float facing = dot(n, -uLightDirection);
  if (facing < 0.0) n = -n;
  float graze = sqrt(max(1.0 - facing * facing, 0.0));
  vShadow = (uShadowMatrix * vec4(world.xyz + n * uShadowOffset * (0.5 + graze), 1.0)).xyz;
#endif
  gl_Position = uViewProjection * world;
}
)";

// Casters into the sun's shadow map: positions only, the lit shader's attribute slots.
const char* const kShadowDepthVertexBody = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
uniform mat4 uLightViewProjection;
void main() {
  gl_Position = uLightViewProjection * (mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0));
}
)";
const char* const kShadowDepthFragmentBody = R"(
void main() {}
)";

std::string shaderVariant(ShaderDetail detail, const std::string& body) {
  return detail == ShaderDetail::Low ? "#define OFFROAD_LOW_DETAIL 1\n" + body : body;
}

namespace {

// The defines of a lit program's variant, for both stages.
std::string litDefines(ShaderDetail detail, bool shadows, LitSurface surface, int parts) {
  std::string d;
  // The far ground lies beyond the sun's map and the vehicles' patches: neither is built in.
  if (surface == LitSurface::FarGround) {
    d += "#define OFFROAD_FAR_GROUND 1\n";
    shadows = false;
  }
  if (surface == LitSurface::Textured) d += "#define OFFROAD_TEXTURED 1\n";
  if (surface == LitSurface::Plain) d += "#define OFFROAD_LINEAR_COLOUR 1\n";
  if (!(parts & kLitContacts)) d += "#define OFFROAD_NO_CONTACTS 1\n";
  if (!(parts & kLitSpots)) d += "#define OFFROAD_NO_SPOTS 1\n";
  if (!(parts & kLitBare)) d += "#define OFFROAD_TONED 1\n";
  if (!(parts & kLitWet)) d += "#define OFFROAD_DRY 1\n";
  if (!(parts & kLitEmission)) d += "#define OFFROAD_NO_EMISSION 1\n";
  if (!(parts & kLitSunGlow)) d += "#define OFFROAD_NO_SUN_GLOW 1\n";
  if (!shadows) d += "#define OFFROAD_NO_SHADOWS 1\n";
  if (detail == ShaderDetail::Low) d += "#define OFFROAD_LOW_DETAIL 1\n";
  return d;
}

}  // namespace

std::string litFragmentSource(ShaderDetail detail, bool shadows, LitSurface surface, int parts) {
  std::string body = kLitFragmentBody;
  if (surface == LitSurface::Ground || surface == LitSurface::FarGround)
    body = "#define OFFROAD_GROUND 1\n" + std::string(kGroundMaterialGlsl) + body;
  return litDefines(detail, shadows, surface, parts) + body;
}

std::string litVertexSource(ShaderDetail detail, bool shadows, LitSurface surface, int parts) {
  return litDefines(detail, shadows, surface, parts) + kLitVertexBody;
}

// A face seen from behind (a plane from below) is lit as if it faced the viewer. In the textured
// program (OFFROAD_TEXTURED) textures are mapped by the mesh's uv, or on the world's ground
// plane where a mesh has none; in the ground's (OFFROAD_GROUND) the ground blends its surfaces
// (kGroundMaterialGlsl) and brings its own shine; the plain program has neither.
// With uToneMap set, colours are lit in linear light (sun plus sky fill, wet surfaces darker and
// glossy), tone mapped, brought back to display gamma and then fogged into the sky's horizon
// colour (with the sun's glow), which is a display colour, so far land meets the sky exactly.
// Where the sun's shadow map is bound (uShadowed), its direct light (diffuse and shine) is
// dimmed in shadow by uShadowStrength; sky fill and headlights are not shadowed. Without it the flat
// look of bare scenes: ambient plus white sun, no fog. uEmissive blends towards the surface's
// own colour, bright enough to read as a lamp at night. The headlights, the contact patches, the
// bare look, the wet look, the own colour and the sun's glow are each left out of a program that
// does not need them (shader_source.h LitPart).
const char* const kLitFragmentBody = R"(
in vec3 vNormal;
in vec3 vWorld;
in vec3 vLocal;
in vec2 vUv;
in vec4 vColor;
uniform vec4 uMaterialColor;
uniform vec3 uLightDirection;
uniform float uAmbient;
uniform vec3 uEye;
uniform int uTextured;
uniform float uTextureScale;
uniform sampler2D uTexture;
uniform int uToneMap;
uniform vec3 uSunColor;
uniform vec3 uFillColor;
uniform vec3 uFogColor;
uniform vec3 uFogLinear;  // uFogColor in linear light
uniform float uFogDensity;
uniform float uWetness;
uniform float uExposure;
uniform int uSpotCount;
uniform vec3 uSpotPosition[2];
uniform vec3 uSpotDirection[2];
uniform vec3 uSpotColor[2];
uniform float uEmissive;
uniform float uSunGlow;
uniform int uShadowed;
uniform sampler2DShadow uShadowMap;
uniform float uShadowStrength;
uniform float uShadowSoftness;
uniform float uShadowTexel;
uniform float uShadowFade;
uniform int uContactCount;
uniform vec4 uContactFloor[3];    // xyz the floor's centre, w the darkness
uniform vec4 uContactRight[3];    // xyz the body's unit axis across, w half its width
uniform vec4 uContactForward[3];  // xyz along, w half its length
uniform vec3 uContactUp[3];
in vec3 vShadow;
out vec4 fragColor;
// Parts a program may leave out (shader_source.h LitPart) as zeros the compiler folds away.
#ifdef OFFROAD_DRY
#define LIT_WETNESS 0.0
#else
#define LIT_WETNESS uWetness
#endif
#ifdef OFFROAD_NO_EMISSION
#define LIT_EMISSIVE 0.0
#else
#define LIT_EMISSIVE uEmissive
#endif
#ifdef OFFROAD_NO_SUN_GLOW
#define LIT_SUN_GLOW 0.0
#else
#define LIT_SUN_GLOW uSunGlow
#endif
vec3 toneMap(vec3 x) {
  return clamp((x * (2.51 * x + 0.03)) / (x * (2.43 * x + 0.59) + 0.14), 0.0, 1.0);
}
// Display colours to linear light (the power 2.2) and back. Low detail fits both with two
// square roots and a few products a channel, within 0.3 % and 1.3 %: a software rasteriser
// pays a logarithm and an exponential for each channel of each pow.
vec3 toLinear(vec3 c) {
  vec3 x = max(c, vec3(0.0));
#ifdef OFFROAD_LOW_DETAIL
  vec3 s = sqrt(x);
  return x * x * (0.07406 - 0.15238 * s + 1.07591 * sqrt(s));
#else
  return pow(x, vec3(2.2));
#endif
}
vec3 toDisplay(vec3 c) {
#ifdef OFFROAD_LOW_DETAIL
  vec3 s = sqrt(c);
  return s * (1.48220 - 0.91258 * sqrt(s) + 0.44388 * s);
#else
  return pow(c, vec3(1.0 / 2.2));
#endif
}
// The share of sunlight that reaches this point, faded out towards the end of the mapped
// distance so the map's edge never shows. Each compared tap is a 2 x 2 blend: four of them
// give a sharp sun's edge; a soft one (clouds, moon) takes nine, spread wider, but not in the
// low detail variant.
float sunLight(float dist) {
#ifdef OFFROAD_NO_SHADOWS
  return 1.0;
#else
  if (uShadowed == 0) return 1.0;
  vec3 p = vShadow;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  float spread = uShadowSoftness * uShadowTexel;
  float lit = 0.0;
#ifndef OFFROAD_LOW_DETAIL
  if (uShadowSoftness > 1.25) {
    for (int y = -1; y <= 1; ++y)
      for (int x = -1; x <= 1; ++x) lit += texture(uShadowMap, vec3(p.xy + vec2(float(x), float(y)) * spread * 0.6, p.z));
    lit /= 9.0;
  } else
#endif
  {
    lit += texture(uShadowMap, vec3(p.xy + vec2(-0.5, -0.5) * spread, p.z));
    lit += texture(uShadowMap, vec3(p.xy + vec2(0.5, -0.5) * spread, p.z));
    lit += texture(uShadowMap, vec3(p.xy + vec2(-0.5, 0.5) * spread, p.z));
    lit += texture(uShadowMap, vec3(p.xy + vec2(0.5, 0.5) * spread, p.z));
    lit /= 4.0;
  }
  return 1.0 - (1.0 - lit) * uShadowStrength * (1.0 - smoothstep(0.75 * uShadowFade, uShadowFade, dist));
#endif
}
// The light left under the vehicles' floors (contact_shadows.h, whose contactLight() is this in
// C++): dark in a soft rectangle a little wider than the body, fading as the floor rises.
float contactLight(vec3 p) {
  float light = 1.0;
#if !defined(OFFROAD_FAR_GROUND) && !defined(OFFROAD_NO_CONTACTS)
  for (int i = 0; i < 3; ++i) {
    if (i >= uContactCount) break;
    vec3 d = p - uContactFloor[i].xyz;
    vec2 q = abs(vec2(dot(d, uContactRight[i].xyz), dot(d, uContactForward[i].xyz)));
    vec2 outside = max(q - vec2(uContactRight[i].w, uContactForward[i].w) + 0.35, vec2(0.0));
    float footprint = 1.0 - smoothstep(0.0, 0.9, length(outside));
    float below = -dot(d, uContactUp[i]);
    float reach = smoothstep(-0.2, 0.0, below) * (1.0 - smoothstep(0.9, 2.2, below));
    light *= 1.0 - uContactFloor[i].w * footprint * reach;
  }
#endif
  return light;
}
void main() {
  vec3 n = normalize(vNormal);
#ifdef OFFROAD_GROUND
  // The ground shares its vertices, so its flat faces come from the slope of the position
  // across the pixel, turned up as the ground's normals are.
  if (uGround != 0) {
    vec3 face = cross(dFdx(vWorld), dFdy(vWorld));
    float area = length(face);
    if (area > 0.0) n = face / (face.y < 0.0 ? -area : area);
  }
#endif
  vec3 toEye = uEye - vWorld;
  if (dot(n, toEye) < 0.0) n = -n;
#ifdef OFFROAD_LINEAR_COLOUR
  vec4 base = vColor;  // the vertex shader's product, in linear light unless the scene is bare
#else
  vec4 base = uMaterialColor * vColor;
#endif
  float shine = 0.04;
#ifdef OFFROAD_GROUND
  if (uGround != 0) base = uMaterialColor * groundSurface(vWorld, vLocal, n, shine);
#endif
#ifdef OFFROAD_TEXTURED
  if (uTextured != 0) {
    vec2 uv = (vUv == vec2(0.0)) ? vWorld.xz * uTextureScale : vUv;
    base *= texture(uTexture, uv);
  }
#endif
  float dist = length(toEye);
  float contact = contactLight(vWorld);
  float diffuse = max(dot(n, -uLightDirection), 0.0) * sunLight(dist) * contact;
#ifndef OFFROAD_TONED
  if (uToneMap == 0) {
    fragColor = vec4(mix(base.rgb * (uAmbient * contact + (1.0 - uAmbient) * diffuse), base.rgb, LIT_EMISSIVE), base.a);
    return;
  }
#endif
#ifdef OFFROAD_LINEAR_COLOUR
  vec3 albedo = base.rgb;
#else
  vec3 albedo = toLinear(base.rgb);
#endif
  float upward = max(n.y, 0.0);
  albedo *= 1.0 - 0.4 * LIT_WETNESS * (0.5 + 0.5 * upward);
  vec3 light = uFillColor * (0.6 + 0.4 * upward) * contact + uSunColor * diffuse;
#ifndef OFFROAD_NO_SPOTS
  for (int i = 0; i < 2; ++i) {
    if (i >= uSpotCount) break;
    vec3 toLight = uSpotPosition[i] - vWorld;
    float d = length(toLight);
    vec3 l = toLight / max(d, 1e-3);
    float cone = smoothstep(0.80, 0.94, dot(-l, uSpotDirection[i]));
    light += uSpotColor[i] * cone * max(dot(n, l), 0.0) * 60.0 / (d * d + 6.0);
  }
#endif
  vec3 color = mix(albedo * light, albedo * 3.0, LIT_EMISSIVE);
  vec3 v = toEye / max(dist, 1e-4);
  float gloss = mix(16.0, 80.0, LIT_WETNESS);
  vec3 h = normalize(v - uLightDirection);
#ifdef OFFROAD_LOW_DETAIL
  // The highlight's pow(x, gloss) as (1 - (1 - x) gloss / 8)^8: its peak and width, three squarings.
  float highlight = max(1.0 - (1.0 - max(dot(n, h), 0.0)) * gloss * 0.125, 0.0);
  highlight *= highlight;
  highlight *= highlight;
  highlight *= highlight;
#else
  float highlight = pow(max(dot(n, h), 0.0), gloss);
#endif
  color += uSunColor * highlight * (shine + 0.5 * LIT_WETNESS) * diffuse;
  // Small whole powers as products and the fog's linear colour from the CPU: a software
  // rasteriser pays a logarithm and an exponential for every pow of every pixel.
  float grazing = 1.0 - max(dot(n, v), 0.0);
  float grazing2 = grazing * grazing;
  float fresnel = grazing2 * grazing2 * grazing;
  color += uFogLinear * fresnel * 0.5 * LIT_WETNESS * upward;
  vec3 display = toDisplay(toneMap(color * uExposure));
#ifdef OFFROAD_LOW_DETAIL
  // exp(-x) as one over its series' first five terms: within 0.012 of the fog's share, for a
  // division and four products (not per vertex: a few big triangles span a whole floor).
  float x = uFogDensity * dist;
  float fog = 1.0 - 1.0 / (1.0 + x * (1.0 + x * (0.5 + x * (0.16666667 + x * 0.041666667))));
#else
  float fog = 1.0 - exp(-uFogDensity * dist);
#endif
  // The sky's glow round the sun (kSkyFragmentBody) is in the fog too, so far land meets the sky there.
  float toSun = max(dot(-v, -uLightDirection), 0.0);
  float toSun8 = toSun * toSun;
  toSun8 *= toSun8;
  toSun8 *= toSun8;
  vec3 fogColor = uFogColor + LIT_SUN_GLOW * vec3(1.0, 0.85, 0.6) * (toSun8 * toSun8 * toSun8) * 0.35;
  fragColor = vec4(mix(display, fogColor, fog), base.a);
}
)";

// The point on the far plane behind each corner, in the world: linear over the screen, so
// each pixel's is interpolated rather than a matrix product of its own.
const char* const kSkyVertexBody = R"(
uniform mat4 uInverseViewProjection;
out vec4 vFar;
void main() {
  vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  vec2 ndc = corner * 2.0 - 1.0;
  vFar = uInverseViewProjection * vec4(ndc, 1.0, 1.0);
  gl_Position = vec4(ndc, 1.0, 1.0);
}
)";

// uSkyMode 0: the flat colour. 1: a dome from the horizon colour up to the zenith, with the sun's
// disc and glow, drifting value-noise clouds and, at night, stars; all in display colours.
const char* const kSkyFragmentBody = R"(
in vec4 vFar;
uniform vec4 uSkyColor;
uniform int uSkyMode;
uniform vec3 uSkyEye;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uSunDirection;
uniform float uSunDisc;
uniform float uCloudCover;
uniform float uStars;
out vec4 fragColor;
float hash(vec3 p) {
  p = fract(p * 0.3183099 + 0.1);
  p *= 17.0;
  return fract(p.x * p.y * p.z * (p.x + p.y + p.z));
}
float noise(vec2 p) {
  vec2 i = floor(p);
  vec2 f = fract(p);
  f = f * f * (3.0 - 2.0 * f);
  float a = hash(vec3(i, 1.0));
  float b = hash(vec3(i + vec2(1.0, 0.0), 1.0));
  float c = hash(vec3(i + vec2(0.0, 1.0), 1.0));
  float d = hash(vec3(i + vec2(1.0, 1.0), 1.0));
  return mix(mix(a, b, f.x), mix(c, d, f.x), f.y);
}
void main() {
  if (uSkyMode == 0) {
    fragColor = uSkyColor;
    return;
  }
  vec3 dir = normalize(vFar.xyz / vFar.w - uSkyEye);
  float up = clamp(dir.y, 0.0, 1.0);
#ifdef OFFROAD_LOW_DETAIL
  // pow(up, 0.55) within 1.1 % from square roots: a software rasteriser's pow is a logarithm
  // and an exponential a pixel.
  float rootUp = sqrt(up);
  float rise = rootUp * (0.60365 + 0.68478 * sqrt(rootUp)) - 0.30003 * up;
#else
  float rise = pow(up, 0.55);
#endif
  vec3 color = mix(uHorizon, uZenith, rise);
  float toSun = max(dot(dir, -uSunDirection), 0.0);
  // The glow's toSun^24 as products (8 times 16), as the lit shader's fog takes it.
  float toSun8 = toSun * toSun;
  toSun8 *= toSun8;
  toSun8 *= toSun8;
  float glow = toSun8 * toSun8 * toSun8;
  color += uSunDisc * (vec3(1.0, 0.85, 0.6) * glow * 0.35 +
                       vec3(1.0, 0.97, 0.88) * smoothstep(0.9990, 0.9995, toSun));
#ifdef OFFROAD_LOW_DETAIL
  // Low detail: the clouds' cover as an even veil, no noise and no stars.
  if (uCloudCover > 0.0) {
    vec3 veil = mix(uHorizon, vec3(1.0), 0.55) * mix(1.0, 0.78, uCloudCover);
    color = mix(color, veil, uCloudCover * 0.6 * smoothstep(0.0, 0.25, dir.y));
  }
#else
  if (uStars > 0.0) {
    vec3 cell = floor(dir * 260.0);
    float star = step(0.9975, hash(cell)) * smoothstep(0.02, 0.2, up);
    color += vec3(0.9, 0.92, 1.0) * star * uStars * (0.5 + 0.5 * hash(cell + 7.0));
  }
  if (uCloudCover > 0.0 && dir.y > 0.0) {
    vec2 uv = dir.xz / (dir.y + 0.12) * 2.0;
    float n = 0.5 * noise(uv) + 0.25 * noise(uv * 2.1) + 0.125 * noise(uv * 4.3) + 0.0625 * noise(uv * 8.7);
    float cover = smoothstep(1.0 - uCloudCover * 0.9 - 0.1, 1.05 - uCloudCover * 0.6, n);
    vec3 cloud = mix(uHorizon, vec3(1.0), 0.55) * mix(1.0, 0.78, uCloudCover) * (0.85 + 0.25 * n);
    color = mix(color, cloud, cover * smoothstep(0.0, 0.25, dir.y) * 0.9);
  }
#endif
  fragColor = vec4(color, 1.0);
}
)";

}  // namespace platform
