// shader_source.h - one GLSL source for desktop OpenGL 3.3 core and OpenGL ES 3.0 / WebGL2.
//
// Shader bodies are written once in the common subset of GLSL 3.30 and GLSL ES 3.00 (in/out,
// layout locations, texture()); the version line and default precision are the only lines that
// differ, and they are chosen here alone. Bodies start after those lines.
#pragma once
#include <string>

namespace platform {

enum class GlslDialect { Desktop330, Es300 };
enum class ShaderStage { Vertex, Fragment };

// "OpenGL ES 3.0 Mesa ..." (an ES or WebGL context) -> Es300; anything else -> Desktop330.
GlslDialect dialectForVersionString(const std::string& glVersion);

// The version line and precision for the dialect and stage, then `body`.
std::string composeShader(GlslDialect dialect, ShaderStage stage, const std::string& body);

// --- The game's shaders ---------------------------------------------------------------------------
// Surfaces lit by the sun plus ambient light, coloured by material times instance, optionally
// textured. Attributes: 0 position, 1 normal, 2 uv, 3..6 model matrix columns, 7..9 normal
// matrix columns, 10 instance colour (per-instance attributes; constant when not instanced).
// With the sun's shadow map bound the sun's light is dimmed where the map says it is blocked.
extern const char* const kLitVertexBody;
extern const char* const kLitFragmentBody;
// Joined before the lit fragment body (litFragmentSource): the ground material's blend of
// surface textures, used where uGround is set (ground_material.h).
extern const char* const kGroundMaterialGlsl;

// Each body builds in two variants from the same text. Low defines OFFROAD_LOW_DETAIL (after
// the version line), which drops the dearest per-pixel work of the weak GPU's tier: the
// ground's normal maps and brightness noise, the soft shadow's nine taps (four instead), the
// sky's noise clouds and stars (an even veil instead), and the lit and sky shaders' powers and
// exponentials (gamma, highlight, fog, the sky's gradient: fitted by square roots and products,
// within a few levels). GPUs that cannot skip a branch a uniform decides pay for both sides,
// so the cut is made when compiling, not by a uniform.
enum class ShaderDetail { Normal, Low };
std::string shaderVariant(ShaderDetail detail, const std::string& body);
// `shadows` false defines OFFROAD_NO_SHADOWS: a program for frames that never bind the sun's
// map, without its taps (taken even where uShadowed is 0 by GPUs that pay for both sides).
// The lit program comes in one build for each kind of surface, for the same reason: plain
// colours (every object the game draws), textured (OFFROAD_TEXTURED: uTexture, uTextured) and the
// ground (OFFROAD_GROUND: kGroundMaterialGlsl joined, uGround and the faces' own normals).
// The far ground (OFFROAD_FAR_GROUND, terrain_chunks.h farGroundPiece: coarse chunks beyond
// the sun's map) is the ground's program with each surface's average colour for its pictures,
// the face's own normal, and no shadow taps or contact patches.
enum class LitSurface { Plain, Textured, Ground, FarGround };
inline constexpr int kLitSurfaceCount = 4;
// Parts of the lit shader a draw may not need, each left out of a program by a define where its
// bit is clear: the vehicles' contact patches (OFFROAD_NO_CONTACTS, for batches no patch can
// fall on), the headlights' spots (OFFROAD_NO_SPOTS, for lists without a spot light), the
// flat look of bare scenes (OFFROAD_TONED, for lists with an atmosphere), the wet look
// (OFFROAD_DRY, uWetness 0), the surface's own colour (OFFROAD_NO_EMISSION, uEmissive 0) and
// the sun's glow in the fog (OFFROAD_NO_SUN_GLOW, uSunGlow 0). A software rasteriser runs a
// loop's first pass and both sides of a branch whatever a uniform says, and every product by
// a uniform 0; a program without them runs none of it. Every part in (kLitAllParts) draws anything.
enum LitPart : int { kLitContacts = 1, kLitSpots = 2, kLitBare = 4, kLitWet = 8, kLitEmission = 16, kLitSunGlow = 32 };
inline constexpr int kLitAllParts = kLitContacts | kLitSpots | kLitBare | kLitWet | kLitEmission | kLitSunGlow;
std::string litFragmentSource(ShaderDetail detail = ShaderDetail::Normal, bool shadows = true,
                              LitSurface surface = LitSurface::Ground, int parts = kLitAllParts);
// The vertex shader of the same variant: without shadows it makes no shadow lookup; the plain program takes its one colour a triangle to
// linear light (OFFROAD_LINEAR_COLOUR; where bare scenes are drawn, uLinearColour says whether).
std::string litVertexSource(ShaderDetail detail = ShaderDetail::Normal, bool shadows = true,
                            LitSurface surface = LitSurface::Ground, int parts = kLitAllParts);
// Sprites of the particles pass (particles.h): attributes 0 the quad's corner, 1..4 per sprite
// position and size, colour, mark axis and look, ground normal and spin.
extern const char* const kParticleVertexBody;
extern const char* const kParticleFragmentBody;
// Depth only, from the sun (gl_shadow_map.h): the lit attributes' position and model matrix.
extern const char* const kShadowDepthVertexBody;
extern const char* const kShadowDepthFragmentBody;
// A full-screen triangle at the far plane in one colour (the sky until the sky dome).
extern const char* const kSkyVertexBody;
extern const char* const kSkyFragmentBody;

}  // namespace platform
