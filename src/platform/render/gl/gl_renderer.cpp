// gl_renderer.cpp - shaders, unit meshes, framebuffers and pixel transfers on OpenGL 3.3.
#include "platform/render/gl/gl_renderer.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <vector>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/refs.h"
#include "platform/render/camera.h"
#include "platform/render/camera_view.h"
#include "platform/render/gl/gl_api.h"
#include "platform/render/scene_shapes.h"
#include "platform/render/terrain_shapes.h"
#include "platform/render/unit_meshes.h"

namespace platform {
namespace {

const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uMvp;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
out vec3 vNormal;
out vec3 vWorld;
void main() {
  vWorld = (uModel * vec4(aPosition, 1.0)).xyz;
  vNormal = uNormalMatrix * aNormal;
  gl_Position = uMvp * vec4(aPosition, 1.0);
}
)";

// Flat faces lit by one sun from above plus ambient light; a face seen from behind (a plane
// from below) is lit as if it faced the viewer.
const char* kFragmentShader = R"(#version 330 core
in vec3 vNormal;
in vec3 vWorld;
uniform vec4 uColor;
uniform vec3 uLightDirection;
uniform vec3 uEye;
out vec4 fragColor;
void main() {
  vec3 n = normalize(vNormal);
  if (dot(n, uEye - vWorld) < 0.0) n = -n;
  float diffuse = max(dot(n, -uLightDirection), 0.0);
  fragColor = vec4(uColor.rgb * (0.35 + 0.65 * diffuse), uColor.a);
}
)";

const glm::vec3 kSunDirection = glm::normalize(glm::vec3(-0.35f, -0.8f, 0.5f));

unsigned compile(GLenum kind, const char* source, std::string& error) {
  const GLuint s = glCreateShader(kind);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    error = std::string("shader does not compile: ") + log;
    glDeleteShader(s);
    return 0;
  }
  return s;
}

// Normals through the inverse transpose; a singular transform (an axis scaled to zero) keeps
// the normals as they are rather than turning them into NaN.
glm::mat3 normalMatrix(const glm::mat4& toWorld) {
  const glm::mat3 m(toWorld);
  if (std::abs(glm::determinant(m)) < 1e-12f) return glm::mat3(1.0f);
  return glm::transpose(glm::inverse(m));
}

// Zero sizes (a plane's height) must not make the normal matrix singular.
glm::mat3 normalMatrix(const ShapeInstance& s) {
  glm::vec3 size = s.size;
  for (int i = 0; i < 3; ++i)
    if (std::abs(size[i]) < 1e-6f) size[i] = 1.0f;
  return normalMatrix(glm::scale(s.objectToWorld, size));
}

}  // namespace

GlRenderer::GlRenderer(SizeQuery screenSize) : screenSize_(std::move(screenSize)) {}

std::unique_ptr<GlRenderer> GlRenderer::create(SizeQuery screenSize, std::string& error) {
  std::unique_ptr<GlRenderer> r(new GlRenderer(std::move(screenSize)));
  if (!r->init(error)) return nullptr;
  return r;
}

bool GlRenderer::init(std::string& error) {
  GLint major = 0, minor = 0;
  glGetIntegerv(GL_MAJOR_VERSION, &major);
  glGetIntegerv(GL_MINOR_VERSION, &minor);
  if (major * 10 + minor < 33) {
    error = "OpenGL 3.3 is needed, the context offers " + std::to_string(major) + "." + std::to_string(minor);
    return false;
  }
  const GLuint vs = compile(GL_VERTEX_SHADER, kVertexShader, error);
  if (!vs) return false;
  const GLuint fs = compile(GL_FRAGMENT_SHADER, kFragmentShader, error);
  if (!fs) {
    glDeleteShader(vs);
    return false;
  }
  program_ = glCreateProgram();
  glAttachShader(program_, vs);
  glAttachShader(program_, fs);
  glLinkProgram(program_);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint linked = 0;
  glGetProgramiv(program_, GL_LINK_STATUS, &linked);
  if (!linked) {
    char log[1024] = {};
    glGetProgramInfoLog(program_, sizeof log, nullptr, log);
    error = std::string("shader program does not link: ") + log;
    return false;
  }
  GLint maxTexture = 0, maxRenderbuffer = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
  glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxRenderbuffer);
  if (maxTexture > 0 && maxRenderbuffer > 0) maxTargetSide_ = std::min(maxTexture, maxRenderbuffer);
  uMvp_ = glGetUniformLocation(program_, "uMvp");
  uModel_ = glGetUniformLocation(program_, "uModel");
  uNormal_ = glGetUniformLocation(program_, "uNormalMatrix");
  uColor_ = glGetUniformLocation(program_, "uColor");
  uLight_ = glGetUniformLocation(program_, "uLightDirection");
  uEye_ = glGetUniformLocation(program_, "uEye");

  for (ShapeKind kind : {ShapeKind::Box, ShapeKind::Sphere, ShapeKind::Plane, ShapeKind::Cylinder}) {
    const std::vector<MeshVertex> vertices = unitMesh(kind);
    fillMesh(meshes_[static_cast<int>(kind)], vertices.data(), vertices.size());
  }
  glBindVertexArray(0);
  if (const GLenum e = glGetError(); e != GL_NO_ERROR) {
    error = "OpenGL error " + std::to_string(e) + " while setting up the renderer";
    return false;
  }
  return true;
}

void GlRenderer::fillMesh(Mesh& m, const void* vertices, size_t count) {
  if (!m.vao) glGenVertexArrays(1, &m.vao);
  if (!m.vbo) glGenBuffers(1, &m.vbo);
  glBindVertexArray(m.vao);
  glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * sizeof(MeshVertex)), vertices, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
  glBindVertexArray(0);
  m.vertices = static_cast<int>(count);
}

void GlRenderer::freeMesh(Mesh& m) {
  if (m.vbo) glDeleteBuffers(1, &m.vbo);
  if (m.vao) glDeleteVertexArrays(1, &m.vao);
  m = Mesh{};
}

const GlRenderer::Mesh& GlRenderer::groundMesh(const TerrainInstance& t) {
  GroundMesh& g = ground_[{t.component.index, t.component.stamp, t.surface}];
  if (!g.mesh.vao || g.signature != t.signature) {
    const std::vector<MeshVertex> vertices = terrainTriangles(*t.terrain, t.surface);
    fillMesh(g.mesh, vertices.data(), vertices.size());
    g.signature = t.signature;
  }
  return g.mesh;
}

void GlRenderer::dropGoneGround() {
  for (auto it = ground_.begin(); it != ground_.end();) {
    if (eng::resolveComponent(eng::Handle{std::get<0>(it->first), std::get<1>(it->first)})) {
      ++it;
    } else {
      freeMesh(it->second.mesh);
      it = ground_.erase(it);
    }
  }
}

GlRenderer::~GlRenderer() {
  for (auto& [key, g] : ground_) freeMesh(g.mesh);
  for (auto& [target, fb] : targets_->byTarget) freeFramebuffer(fb);
  targets_->byTarget.clear();
  freeFramebuffer(scratch_);
  for (unsigned t : textures_) glDeleteTextures(1, &t);
  for (Mesh& m : meshes_) freeMesh(m);
  if (program_) glDeleteProgram(program_);
}

std::string GlRenderer::describe() const {
  auto str = [](GLenum name) {
    const GLubyte* s = glGetString(name);
    return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
  };
  return str(GL_RENDERER) + " | " + str(GL_VERSION);
}

int GlRenderer::screenWidth() const {
  int w = 0, h = 0;
  screenSize_(w, h);
  return w;
}

int GlRenderer::screenHeight() const {
  int w = 0, h = 0;
  screenSize_(w, h);
  return h;
}

// --- Framebuffers ----------------------------------------------------------------------------------

bool GlRenderer::makeFramebuffer(int width, int height, Framebuffer& fb) {
  fb.width = width;
  fb.height = height;
  glGenTextures(1, &fb.color);
  glBindTexture(GL_TEXTURE_2D, fb.color);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, width, height, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glBindTexture(GL_TEXTURE_2D, 0);
  glGenRenderbuffers(1, &fb.depth);
  glBindRenderbuffer(GL_RENDERBUFFER, fb.depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  glGenFramebuffers(1, &fb.fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, fb.fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, fb.color, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, fb.depth);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!complete) freeFramebuffer(fb);
  return complete;
}

void GlRenderer::freeFramebuffer(Framebuffer& fb) {
  if (fb.fbo) glDeleteFramebuffers(1, &fb.fbo);
  if (fb.depth) glDeleteRenderbuffers(1, &fb.depth);
  if (fb.color) glDeleteTextures(1, &fb.color);
  fb = Framebuffer{};
}

std::shared_ptr<RenderTarget> GlRenderer::createRenderTarget(int width, int height, int depthBits) {
  std::weak_ptr<Targets> registry = targets_;
  std::shared_ptr<RenderTarget> rt(new RenderTarget, [registry](RenderTarget* t) {
    // The renderer frees what is left when it goes first; otherwise free this one now.
    if (auto targets = registry.lock()) {
      auto it = targets->byTarget.find(t);
      if (it != targets->byTarget.end()) {
        freeFramebuffer(it->second);
        targets->byTarget.erase(it);
      }
    }
    delete t;
  });
  rt->depthBits = depthBits;
  if (width > maxTargetSide_ || height > maxTargetSide_) {
    eng::warn("render target of " + std::to_string(width) + "x" + std::to_string(height) + " is beyond the GPU's " +
              std::to_string(maxTargetSide_) + " pixels a side; cameras render nothing into it");
    return rt;
  }
  rt->width = std::max(0, width);
  rt->height = std::max(0, height);
  rt->color.assign(static_cast<size_t>(rt->width) * rt->height * 3, 0);
  if (rt->width == 0 || rt->height == 0) {
    eng::warn("render target of " + std::to_string(width) + "x" + std::to_string(height) +
              " has no pixels; cameras render nothing into it");
    return rt;
  }
  Framebuffer fb;
  if (!makeFramebuffer(rt->width, rt->height, fb)) {
    eng::warn("render target of " + std::to_string(width) + "x" + std::to_string(height) +
              " cannot be made on this GPU; it keeps a blank picture");
    return rt;
  }
  rt->gpuId = fb.fbo;
  targets_->byTarget[rt.get()] = fb;
  return rt;
}

const GlRenderer::Framebuffer* GlRenderer::framebufferOf(const RenderTarget* target) const {
  auto it = targets_->byTarget.find(target);
  return it == targets_->byTarget.end() ? nullptr : &it->second;
}

// --- Drawing ------------------------------------------------------------------------------------------

void GlRenderer::draw(const Camera& camera, unsigned framebuffer, int width, int height) {
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glViewport(0, 0, width, height);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_CULL_FACE);  // the left-handed view flips winding; meshes light both sides
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  const eng::Color& bg = camera.background;
  glClearColor(bg.r, bg.g, bg.b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  const float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
  const glm::mat4 viewProjection = cameraProjection(camera, aspect) * cameraView(camera.object());
  const glm::vec3 eye = camera.object().position();
  glUseProgram(program_);
  glUniform3fv(uLight_, 1, glm::value_ptr(kSunDirection));
  glUniform3fv(uEye_, 1, glm::value_ptr(eye));
  const eng::Engine& engine = camera.object().engine();
  for (const TerrainInstance& t : collectTerrains(engine)) {
    drawMesh(groundMesh(t), viewProjection, t.objectToWorld, normalMatrix(t.objectToWorld), t.color);
  }
  for (const ShapeInstance& s : collectShapes(engine))
    drawMesh(meshes_[static_cast<int>(s.kind)], viewProjection, s.shapeToWorld(), normalMatrix(s), s.color);
  glBindVertexArray(0);
  glUseProgram(0);
  glDisable(GL_DEPTH_TEST);
}

void GlRenderer::drawMesh(const Mesh& m, const glm::mat4& viewProjection, const glm::mat4& model,
                          const glm::mat3& normal, const eng::Color& color) {
  if (m.vertices == 0) return;
  const glm::mat4 mvp = viewProjection * model;
  glUniformMatrix4fv(uMvp_, 1, GL_FALSE, glm::value_ptr(mvp));
  glUniformMatrix4fv(uModel_, 1, GL_FALSE, glm::value_ptr(model));
  glUniformMatrix3fv(uNormal_, 1, GL_FALSE, glm::value_ptr(normal));
  glUniform4f(uColor_, color.r, color.g, color.b, color.a);
  glBindVertexArray(m.vao);
  glDrawArrays(GL_TRIANGLES, 0, m.vertices);
}

void GlRenderer::renderScreen(const eng::Engine& engine) {
  dropGoneGround();
  int w = 0, h = 0;
  screenSize_(w, h);
  std::vector<Camera*> cameras;
  engine.forEachObject([&](eng::GameObject& o) {
    if (!o.activeInHierarchy()) return;
    for (auto& c : o.components())
      if (auto* cam = dynamic_cast<Camera*>(c.get()); cam && !cam->targetTexture()) cameras.push_back(cam);
  });
  std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  if (cameras.empty()) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, w, h);
    glClearColor(0.08f, 0.08f, 0.1f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return;
  }
  for (Camera* cam : cameras) draw(*cam, 0, w, h);
}

void GlRenderer::copyBack(RenderTarget& target, unsigned framebuffer) {
  target.color.resize(static_cast<size_t>(target.width) * target.height * 3);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, target.width, target.height, GL_RGB, GL_UNSIGNED_BYTE, target.color.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
}

void GlRenderer::renderCamera(Camera& camera, RenderTarget* target) {
  if (!target) {
    int w = 0, h = 0;
    screenSize_(w, h);
    draw(camera, 0, w, h);
    return;
  }
  if (target->width <= 0 || target->height <= 0) return;
  if (const Framebuffer* fb = framebufferOf(target)) {
    draw(camera, fb->fbo, fb->width, fb->height);
    copyBack(*target, fb->fbo);
    return;
  }
  // A target made elsewhere: draw through the scratch framebuffer, keep the pixels.
  if (scratch_.width != target->width || scratch_.height != target->height) {
    freeFramebuffer(scratch_);
    if (!makeFramebuffer(target->width, target->height, scratch_)) {
      eng::warn("camera " + camera.object().path() + ": its target cannot be drawn on this GPU");
      return;
    }
  }
  draw(camera, scratch_.fbo, scratch_.width, scratch_.height);
  copyBack(*target, scratch_.fbo);
}

// --- Pixels --------------------------------------------------------------------------------------------

void GlRenderer::readPixels(int x, int y, int w, int h, Texture& tex, int dx, int dy) {
  int srcW = 0, srcH = 0;
  const Framebuffer* fb = active_ ? framebufferOf(active_) : nullptr;
  if (active_) {
    srcW = active_->width, srcH = active_->height;
  } else {
    screenSize_(srcW, srcH);
  }
  // Clip the rectangle to the source; what falls outside leaves the texture as it was.
  const int x0 = std::max(x, 0), y0 = std::max(y, 0);
  const int x1 = std::min(x + w, srcW), y1 = std::min(y + h, srcH);
  if (x1 <= x0 || y1 <= y0 || tex.pixels.size() < static_cast<size_t>(tex.width) * tex.height * 3) return;
  const int cw = x1 - x0, ch = y1 - y0;
  std::vector<uint8_t> rows(static_cast<size_t>(cw) * ch * 3);
  if (active_ && !fb) {
    if (active_->color.size() < static_cast<size_t>(srcW) * srcH * 3) return;
    // Not ours: its pixels are in its colour buffer.
    for (int r = 0; r < ch; ++r)
      std::copy_n(&active_->color[(static_cast<size_t>(y0 + r) * srcW + x0) * 3], static_cast<size_t>(cw) * 3,
                  &rows[static_cast<size_t>(r) * cw * 3]);
  } else {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fb ? fb->fbo : 0);
    if (!fb) glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x0, y0, cw, ch, GL_RGB, GL_UNSIGNED_BYTE, rows.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  }
  for (int r = 0; r < ch; ++r) {
    const int ty = dy + (y0 - y) + r;
    if (ty < 0 || ty >= tex.height) continue;
    for (int c = 0; c < cw; ++c) {
      const int tx = dx + (x0 - x) + c;
      if (tx < 0 || tx >= tex.width) continue;
      std::copy_n(&rows[(static_cast<size_t>(r) * cw + c) * 3], 3, &tex.pixels[(static_cast<size_t>(ty) * tex.width + tx) * 3]);
    }
  }
}

void GlRenderer::readScreen(Texture& tex) {
  RenderTarget* keep = active_;
  active_ = nullptr;
  readPixels(0, 0, tex.width, tex.height, tex, 0, 0);
  active_ = keep;
}

void GlRenderer::upload(Texture& tex) {
  if (tex.width <= 0 || tex.height <= 0 || tex.pixels.size() < static_cast<size_t>(tex.width) * tex.height * 3) {
    eng::warn("texture of " + std::to_string(tex.width) + "x" + std::to_string(tex.height) +
              " has too few pixels to upload; left as it was");
    return;
  }
  GLuint id = tex.gpuId;
  if (!textures_.count(id)) {
    glGenTextures(1, &id);
    textures_.insert(id);
    tex.gpuId = id;
  }
  glBindTexture(GL_TEXTURE_2D, id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, tex.width, tex.height, 0, GL_RGB, GL_UNSIGNED_BYTE, tex.pixels.data());
  if (tex.mipmaps) {
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  } else {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  }
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, 0);
}

}  // namespace platform
