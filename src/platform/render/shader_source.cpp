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
    if (stage == ShaderStage::Fragment) head += "precision mediump sampler2D;\n";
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
out vec3 vNormal;
out vec3 vWorld;
out vec2 vUv;
out vec4 vColor;
void main() {
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = mat3(aNormal0, aNormal1, aNormal2) * aNormal;
  vUv = aUv;
  vColor = aColor;
  gl_Position = uViewProjection * world;
}
)";

// A face seen from behind (a plane from below) is lit as if it faced the viewer. Textures are
// mapped by the mesh's uv, or on the world's ground plane where a mesh has none.
const char* const kLitFragmentBody = R"(
in vec3 vNormal;
in vec3 vWorld;
in vec2 vUv;
in vec4 vColor;
uniform vec4 uMaterialColor;
uniform vec3 uLightDirection;
uniform float uAmbient;
uniform vec3 uEye;
uniform int uTextured;
uniform float uTextureScale;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
  vec3 n = normalize(vNormal);
  if (dot(n, uEye - vWorld) < 0.0) n = -n;
  float diffuse = max(dot(n, -uLightDirection), 0.0);
  vec4 base = uMaterialColor * vColor;
  if (uTextured != 0) {
    vec2 uv = (vUv == vec2(0.0)) ? vWorld.xz * uTextureScale : vUv;
    base *= texture(uTexture, uv);
  }
  fragColor = vec4(base.rgb * (uAmbient + (1.0 - uAmbient) * diffuse), base.a);
}
)";

const char* const kSkyVertexBody = R"(
void main() {
  vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  gl_Position = vec4(corner * 2.0 - 1.0, 1.0, 1.0);
}
)";

const char* const kSkyFragmentBody = R"(
uniform vec4 uSkyColor;
out vec4 fragColor;
void main() { fragColor = uSkyColor; }
)";

}  // namespace platform
