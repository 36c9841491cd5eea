// effect_shader_source.cpp - the ground material's blend (joined to the lit fragment shader)
// and the particle shaders, in the common subset of GLSL 3.30 and GLSL ES 3.00.
#include "platform/render/shader_source.h"

namespace platform {

// The ground: the two strongest surfaces of the splat at this point, each mapped on the world
// by the face's dominant axis (cliffs take the side view instead of a smear), blended by their
// heights so stones and tufts poke through the boundary, normal-mapped in a tangent frame made
// from the face's normal. A slow world-space noise varies the brightness over tens of metres,
// so the repeat of the pictures does not show from afar. Gradients are taken from the
// un-scaled coordinates, so a change of surface between neighbouring pixels picks no wrong mip.
// The low detail variant (OFFROAD_LOW_DETAIL, shader_source.h) reads no normal maps: half the
// array taps, the face's own normal, and no noise. The far ground's (OFFROAD_FAR_GROUND) reads each surface's
// average colour alone.
const char* const kGroundMaterialGlsl = R"(
uniform int uGround;
uniform mediump sampler2DArray uGroundColour;
uniform mediump sampler2DArray uGroundNormal;
uniform sampler2D uSplat0;
uniform sampler2D uSplat1;
uniform sampler2D uSplatPairs;
uniform vec4 uSplatFrame;
uniform float uGroundTiles[7];
uniform float uGroundShine[7];
float groundHash(vec2 p) {
  vec3 q = fract(vec3(p.xyx) * 0.1031);
  q += dot(q, q.yzx + 33.33);
  return fract((q.x + q.y) * q.z);
}
float groundNoise(vec2 p) {
  vec2 i = floor(p);
  vec2 f = fract(p);
  f = f * f * (3.0 - 2.0 * f);
  float a = groundHash(i);
  float b = groundHash(i + vec2(1.0, 0.0));
  float c = groundHash(i + vec2(0.0, 1.0));
  float d = groundHash(i + vec2(1.0, 1.0));
  return mix(mix(a, b, f.x), mix(c, d, f.x), f.y);
}
// The two strongest surfaces so far, with their repeats and shines. Surfaces are offered with
// constant indices in order, so every lookup below is of a known element: a GPU that runs
// pixels in lanes gathers nothing per lane. Ties keep the earlier surface.
struct GroundPick {
  float w1, w2;
  int first, second;
  float tiles1, tiles2, shine1, shine2;
};
void groundConsider(inout GroundPick p, float w, int i) {
  if (w > p.w1) {
    p.w2 = p.w1; p.second = p.first; p.tiles2 = p.tiles1; p.shine2 = p.shine1;
    p.w1 = w; p.first = i; p.tiles1 = uGroundTiles[i]; p.shine1 = uGroundShine[i];
  } else if (w > p.w2) {
    p.w2 = w; p.second = i; p.tiles2 = uGroundTiles[i]; p.shine2 = uGroundShine[i];
  }
}
vec4 groundSurface(vec3 world, vec3 local, inout vec3 n, out float shine) {
  vec2 splatUv = (local.xz + uSplatFrame.xy) * uSplatFrame.zw;
#ifdef OFFROAD_LOW_DETAIL
  // Low detail reads the cell's two surfaces and the corners that hold them in one unfiltered
  // tap (ground_material.h SurfaceSplat::pairs) and weighs the corners as the filter would:
  // the same blend as the weights' where a cell has at most two surfaces, for a third of the
  // work. Its surfaces index the arrays per pixel, clamped in range.
  ivec2 cells = textureSize(uSplatPairs, 0);
  vec2 at = splatUv * vec2(cells) - 0.5;
  vec2 cell = floor(at);
  vec2 f = at - cell;
  ivec4 code = ivec4(texelFetch(uSplatPairs, clamp(ivec2(cell), ivec2(0), cells - 1), 0) * 255.0 + 0.5);
  vec4 share = vec4(1.0 - f.x, f.x, 1.0 - f.x, f.x) * vec4(1.0 - f.y, 1.0 - f.y, f.y, f.y);
  const ivec4 bit = ivec4(1, 2, 4, 8);
  int first = min(code.r, 6), second = min(code.g, 6);
  GroundPick pick = GroundPick(dot(vec4(notEqual(ivec4(code.b) & bit, ivec4(0))), share),
                               dot(vec4(notEqual(ivec4(code.a) & bit, ivec4(0))), share), first, second,
                               uGroundTiles[first], uGroundTiles[second], uGroundShine[first], uGroundShine[second]);
#else
  vec4 wa = texture(uSplat0, splatUv);
  vec3 wb = texture(uSplat1, splatUv).rgb;
  GroundPick pick = GroundPick(wa.r, -1.0, 0, 0, uGroundTiles[0], 0.0, uGroundShine[0], 0.0);
  groundConsider(pick, wa.g, 1);
  groundConsider(pick, wa.b, 2);
  groundConsider(pick, wa.a, 3);
  groundConsider(pick, wb.r, 4);
  groundConsider(pick, wb.g, 5);
  groundConsider(pick, wb.b, 6);
#endif
#ifdef OFFROAD_FAR_GROUND
  // Far off a surface is its pictures' average: the last mip level, one texel a layer, so no
  // gradients, no tangent frame and no normal map; blended as the near ground blends them.
  vec4 c1 = textureLod(uGroundColour, vec3(0.5, 0.5, float(pick.first)), 16.0);
  vec4 c2 = textureLod(uGroundColour, vec3(0.5, 0.5, float(pick.second)), 16.0);
  float h1 = pick.w1 + c1.a * 0.5;
  float h2 = max(pick.w2, 0.0) + c2.a * 0.5;
  float top = max(h1, h2) - 0.15;
  float k1 = max(h1 - top, 0.0);
  float k2 = pick.w2 > 0.002 ? max(h2 - top, 0.0) : 0.0;
  float k = k2 / max(k1 + k2, 1e-4);
  vec3 albedo = mix(c1.rgb, c2.rgb, k);
#else
  vec3 a = abs(n);
  vec2 uv;
  vec3 t;
  vec3 b;
  if (a.y >= 0.7 * max(a.x, a.z)) {
    uv = world.xz; t = vec3(1.0, 0.0, 0.0); b = vec3(0.0, 0.0, 1.0);
  } else if (a.x > a.z) {
    uv = world.zy; t = vec3(0.0, 0.0, 1.0); b = vec3(0.0, 1.0, 0.0);
  } else {
    uv = world.xy; t = vec3(1.0, 0.0, 0.0); b = vec3(0.0, 1.0, 0.0);
  }
  t = normalize(t - n * dot(n, t));
  b = normalize(b - n * dot(n, b) - t * dot(t, b));
  vec2 dx = dFdx(uv);
  vec2 dy = dFdy(uv);
  float s1 = pick.tiles1;
  vec3 at1 = vec3(uv * s1, float(pick.first));
  vec4 c1 = textureGrad(uGroundColour, at1, dx * s1, dy * s1);
#ifdef OFFROAD_LOW_DETAIL
  vec3 n1 = vec3(0.0, 0.0, 1.0);
#else
  vec3 n1 = textureGrad(uGroundNormal, at1, dx * s1, dy * s1).xyz * 2.0 - 1.0;
#endif
  vec4 c2 = c1;
  vec3 n2 = n1;
  float k = 0.0;
  // Most of the ground is one surface: the second is read only near a boundary.
  if (pick.w2 > 0.002) {
    float s2 = pick.tiles2;
    vec3 at2 = vec3(uv * s2, float(pick.second));
    c2 = textureGrad(uGroundColour, at2, dx * s2, dy * s2);
#ifndef OFFROAD_LOW_DETAIL
    n2 = textureGrad(uGroundNormal, at2, dx * s2, dy * s2).xyz * 2.0 - 1.0;
#endif
    float h1 = pick.w1 + c1.a * 0.5;
    float h2 = pick.w2 + c2.a * 0.5;
    float top = max(h1, h2) - 0.15;
    float k1 = max(h1 - top, 0.0);
    float k2 = max(h2 - top, 0.0);
    k = k2 / max(k1 + k2, 1e-4);
  }
  vec3 albedo = mix(c1.rgb, c2.rgb, k);
#ifndef OFFROAD_LOW_DETAIL
  vec3 tn = normalize(mix(n1, n2, k));
  n = normalize(t * tn.x + b * tn.y + n * tn.z);
#endif
#endif
  shine = mix(pick.shine1, pick.shine2, k);
#ifdef OFFROAD_LOW_DETAIL
  // Low detail keeps the noise's mean and not its eight hashes a pixel.
  return vec4(albedo, 1.0);
#else
  float macro = 0.6 * groundNoise(world.xz * 0.045) + 0.4 * groundNoise(world.xz * 0.13 + 17.0);
  return vec4(albedo * (0.9 + 0.2 * macro), 1.0);
#endif
}
)";

// One quad a sprite: corners -1..1 (attribute 0), the sprite per instance (1..4). A mark lies
// on the ground along its axis, lifted a little off it; a streak runs along its axis, turned
// across to the camera; everything else faces the camera.
const char* const kParticleVertexBody = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aPositionSize;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aAxisLook;
layout(location = 4) in vec4 aNormalSpin;
uniform mat4 uViewProjection;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
out vec2 vCorner;
out vec4 vColor;
out vec3 vWorld;
out float vSpin;
flat out int vLook;
void main() {
  int look = int(aAxisLook.w + 0.5);
  float radius = aPositionSize.w * 0.5;
  vec3 p;
  if (look == 4) {
    vec3 along = aAxisLook.xyz;
    vec3 up = aNormalSpin.xyz;
    vec3 side = cross(up, along);
    side = dot(side, side) > 1e-8 ? normalize(side) : vec3(1.0, 0.0, 0.0);
    p = aPositionSize.xyz + along * aCorner.x + side * radius * aCorner.y + up * 0.04;
  } else if (look == 5) {
    vec3 along = aAxisLook.xyz;
    vec3 dir = dot(along, along) > 1e-10 ? normalize(along) : vec3(0.0, 1.0, 0.0);
    vec3 side = uCameraRight - dir * dot(uCameraRight, dir);
    side = dot(side, side) > 1e-8 ? normalize(side) : uCameraRight;
    p = aPositionSize.xyz + along * aCorner.y + side * radius * aCorner.x;
  } else {
    p = aPositionSize.xyz + (uCameraRight * aCorner.x + uCameraUp * aCorner.y) * radius;
  }
  vCorner = aCorner;
  vColor = aColor;
  vWorld = p;
  vSpin = aNormalSpin.w;
  vLook = look;
  gl_Position = uViewProjection * vec4(p, 1.0);
}
)";

// Puffs and drops are lit like the world (sun and sky fill, tone mapped when the world has an
// atmosphere); sparks and flashes shine by themselves and add light (their alpha is lowered
// under the premultiplied blend), and so, half way, does rain. Everything fades into the fog.
const char* const kParticleFragmentBody = R"(
in vec2 vCorner;
in vec4 vColor;
in vec3 vWorld;
in float vSpin;
flat in int vLook;
uniform vec3 uEye;
uniform int uToneMap;
uniform vec3 uLight;
uniform float uExposure;
uniform vec3 uFogColor;
uniform float uFogDensity;
out vec4 fragColor;
vec3 toneMap(vec3 x) {
  return clamp((x * (2.51 * x + 0.03)) / (x * (2.43 * x + 0.59) + 0.14), 0.0, 1.0);
}
vec3 lit(vec3 c) {
  if (uToneMap == 0) return c * uLight;
  return pow(toneMap(pow(max(c, vec3(0.0)), vec3(2.2)) * uLight * uExposure), vec3(1.0 / 2.2));
}
void main() {
  float r = length(vCorner);
  float cs = cos(vSpin);
  float sn = sin(vSpin);
  vec2 q = vec2(cs * vCorner.x - sn * vCorner.y, sn * vCorner.x + cs * vCorner.y);
  float alpha;
  float glow = 0.0;
  vec3 color = vColor.rgb;
  if (vLook == 4) {
    alpha = 1.0 - smoothstep(0.55, 1.0, abs(vCorner.y));
    color = lit(color);
  } else if (vLook == 5) {
    alpha = (1.0 - smoothstep(0.1, 1.0, abs(vCorner.x))) * (1.0 - smoothstep(0.3, 1.0, abs(vCorner.y)));
    glow = 0.5;
  } else if (vLook == 1) {
    float core = exp(-r * r * 12.0);
    float rays = max(0.0, 1.0 - abs(q.x) * 10.0) * max(0.0, 1.0 - abs(q.y)) +
                 max(0.0, 1.0 - abs(q.y) * 10.0) * max(0.0, 1.0 - abs(q.x));
    alpha = clamp(core + 0.8 * rays, 0.0, 1.0);
    color = min(color * (1.0 + core), vec3(1.0));
    glow = 0.75;
  } else if (vLook == 3) {
    alpha = exp(-r * r * 3.0) * (1.0 - smoothstep(0.85, 1.0, r));
    glow = 0.9;
  } else if (vLook == 2) {
    alpha = 1.0 - smoothstep(0.55, 0.95, r);
    color = lit(color * (0.8 + 0.2 * (0.5 - 0.5 * q.y)));
  } else {
    float lumps = 0.7 + 0.3 * sin(q.x * 5.0 + vSpin) * sin(q.y * 4.0 - vSpin * 1.7);
    alpha = (1.0 - smoothstep(0.15, 1.0, r)) * lumps;
    color = lit(color * (0.85 + 0.15 * vCorner.y));
  }
  alpha *= vColor.a;
  if (alpha < 0.004) discard;
  float fog = 1.0 - exp(-uFogDensity * length(uEye - vWorld));
  color = mix(color, uFogColor, fog);
  fragColor = vec4(color * alpha, alpha * (1.0 - glow));
}
)";

}  // namespace platform
