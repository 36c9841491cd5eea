// gl_renderer.cpp - the GL renderer's set-up and its passes on GL 3.3 / ES 3.0 (framebuffers,
// meshes, programs and pixel transfers are in the gl_renderer_*.cpp beside it).
#include "platform/render/gl/gl_renderer.h"

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <glm/gtc/type_ptr.hpp>
#include <vector>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/refs.h"
#include "platform/render/camera.h"
#include "platform/render/camera_view.h"
#include "platform/render/graphics_quality.h"
#include "platform/render/gl/gl_api.h"
#include "platform/render/gl/gl_program.h"
#include "platform/render/model_shapes.h"
#include "platform/render/scenery_shapes.h"
#include "platform/render/terrain_chunks.h"
#include "platform/render/terrain_shapes.h"
#include "platform/render/unit_meshes.h"

namespace platform {
namespace {

// Per-instance data as the lit vertex shader reads it (attributes 3..10).
struct InstanceData {
  // Both matrices are column by column, as glm stores them. The 29 floats have no padding, so one
  // record is 116 bytes, the stride bindInstanceAttributes steps by.
  float model[16];
  float normal[9];
  float color[4];
};
// A matrix attribute takes one location per column: the model matrix fills 3 to 6, the normal
// matrix 7 to 9, and the colour 10. The run must stay unbroken, because drawBatch's fallback loops
// from the first to the last.
constexpr GLuint kModelAttribute = 3, kNormalAttribute = 7, kColorAttribute = 10;

// glGetString gives null when it fails, and a std::string made from null is undefined behaviour,
// so that case becomes an empty string.
std::string glString(GLenum name) {
  const GLubyte* s = glGetString(name);
  return s ? std::string(reinterpret_cast<const char*>(s)) : std::string();
}

}  // namespace

GlRenderer::GlRenderer(SizeQuery screenSize) : screenSize_(std::move(screenSize)) {}

// When init fails, the half-built renderer is destroyed on return and its destructor frees what
// was made so far. That works because GL handles start at 0 and the destructor skips or tolerates
// zeros.
std::unique_ptr<GlRenderer> GlRenderer::create(SizeQuery screenSize, std::string& error, GlFeatureSwitches wanted,
                                               const GraphicsQuality* quality) {
  // The constructor is private, so std::make_unique could not call it.
  std::unique_ptr<GlRenderer> r(new GlRenderer(std::move(screenSize)));
  // Before init: the setters only remember, and init builds the variant they ask.
  if (quality) applyGraphicsQuality(*quality, *r);
  if (!r->init(wanted, error)) return nullptr;
  return r;
}

unsigned GlRenderer::buildProgram(const char* vertexBody, const char* fragmentBody, std::string& error) const {
  return buildGlProgram(dialect_, vertexBody, fragmentBody, error);
}

// The order matters: the dialect comes first because every shader build and the default shadow
// size depend on it, and the lit program comes before the shadow map, which takes its lookup
// uniforms. Only a version too old, a lit program that does not build or a GL error at the end
// fails the set-up; other losses lead to a fallback.
bool GlRenderer::init(GlFeatureSwitches wanted, std::string& error) {
  const std::string version = glString(GL_VERSION);
  dialect_ = dialectForVersionString(version);
  GLint major = 0, minor = 0;
  // A context too old to know these queries leaves both at 0, which then fails the version test
  // below.
  glGetIntegerv(GL_MAJOR_VERSION, &major);
  glGetIntegerv(GL_MINOR_VERSION, &minor);
  const int needed = dialect_ == GlslDialect::Es300 ? 30 : 33;
  // Major and minor are joined into one number: desktop 3.2 gives 32 and is refused against 33,
  // while 4.1 gives 41 and passes.
  if (major * 10 + minor < needed) {
    error = std::string(dialect_ == GlslDialect::Es300 ? "OpenGL ES 3.0" : "OpenGL 3.3") +
            " is needed, the context offers " + std::to_string(major) + "." + std::to_string(minor);
    return false;
  }
  features_ = wanted;
  // Instanced arrays are core in both; a switch turns them off to exercise the fallback.
  if (!features_.instancing) eng::warn("renderer: instanced drawing is off; every instance is its own draw call");
  std::string why;
  // Each program is built once, in the variant the settings ask: a driver keeps much of what
  // a program cost after it is deleted, and start-up pays for every build.
  const ShaderDetail detail = lowDetail() ? ShaderDetail::Low : ShaderDetail::Normal;
  const bool shadowTaps = features_.shadows && shadowsEnabled();
  if (!buildLitProgram(detail, shadowTaps, error)) return false;
  if (!features_.sceneTarget) sceneTarget_.disable("switched off");
  // A window made without depth draws the 3D view only off screen: told now, so the window can be
  // made again with depth where that cannot be done (needsWindowDepth).
  sceneTarget_.setWindowDepth(windowHasDepth());
  if (!sceneTarget_.windowDepth()) sceneTarget_.check();
  // A positive size from the switches wins; zero or less takes the dialect's default.
  const int shadowSize =
      features_.shadowMapSize > 0 ? features_.shadowMapSize : (dialect_ == GlslDialect::Es300 ? 1024 : 2048);
  const auto build = [this](const char* v, const char* f, std::string& e) { return buildProgram(v, f, e); };
  // The plain fallback has no lighting to shade.
  features_.shadows =
      features_.litShader && shadowMap_.init(fullLit(LitSurface::Plain).shadow, shadowSize,
                                             features_.shadows, build, shadowTaps);
  if (!particles_.init(build, why))
    eng::warn("renderer: the particle shader does not build (" + why + "); effects are not drawn");
  buildSkyProgram(detail);
  skyDetail_ = detail;
  // Settings handed over before the context was made, or shadows that proved unusable.
  refreshVariants();
  // A core profile draws nothing without a vertex array bound, even when the shader reads no
  // attributes, so the sky has an empty one of its own.
  glGenVertexArrays(1, &skyVao_);
  glGenBuffers(1, &instanceBuffer_);

  GLint maxTexture = 0, maxRenderbuffer = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
  glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxRenderbuffer);
  // A target has to fit both limits, so the smaller one counts. If either query yields nothing,
  // the member's default of 4096 stays.
  if (maxTexture > 0 && maxRenderbuffer > 0) maxTargetSide_ = std::min(maxTexture, maxRenderbuffer);

  // The kind's value is the index into meshes_, so these four must number 0 to 3.
  for (ShapeKind kind : {ShapeKind::Box, ShapeKind::Sphere, ShapeKind::Plane, ShapeKind::Cylinder}) {
    const std::vector<MeshVertex> vertices = unitMesh(kind);
    fillMesh(meshes_[static_cast<int>(kind)], vertices.data(), vertices.size());
  }
  for (int m = 0; m < kSceneryMeshCount; ++m) {
    const std::vector<MeshVertex> vertices = sceneryMesh(static_cast<SceneryMesh>(m));
    fillMesh(sceneryMeshes_[m], vertices.data(), vertices.size());
  }
  // Index buffer bindings belong to the bound vertex array, so unbinding keeps later buffer work
  // from altering the last mesh.
  glBindVertexArray(0);
  // GL keeps an error until it is asked for, so this one test covers the calls since
  // windowHasDepth last emptied the errors.
  if (const GLenum e = glGetError(); e != GL_NO_ERROR) {
    error = "OpenGL error " + std::to_string(e) + " while setting up the renderer";
    return false;
  }
  return true;
}

// The GL context must still be current here, since every handle is deleted through it.
GlRenderer::~GlRenderer() {
  for (auto& [key, g] : ground_)
    for (Mesh& m : g.pieces) freeMesh(m);
  for (auto& [target, fb] : targets_->byTarget) freeGlFramebuffer(fb);
  // The map is shared with the deleters of targets, which may outlive the renderer. Emptying it
  // leaves them no framebuffer that is already freed.
  targets_->byTarget.clear();
  freeGlFramebuffer(scratch_);
  for (unsigned t : textures_) glDeleteTextures(1, &t);
  for (Mesh& m : meshes_) freeMesh(m);
  for (Mesh& m : sceneryMeshes_) freeMesh(m);
  for (auto& [key, m] : modelMeshes_) freeMesh(m);
  if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
  if (skyVao_) glDeleteVertexArrays(1, &skyVao_);
  if (skyProgram_) glDeleteProgram(skyProgram_);
  // Every surface and parts combination has a slot, and an id of 0 marks one that was never built.
  for (auto& bySurface : lits_)
    for (LitProgram& p : bySurface)
      if (p.id) glDeleteProgram(p.id);
}

// Asks the default framebuffer for its depth attachment and then for its bits. If the first query
// fails, type stays GL_NONE and the answer is false.
bool GlRenderer::windowHasDepth() {
  GLint type = GL_NONE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &type);
  GLint bits = 0;
  // Asking for the size of an attachment that is not there is itself a GL error, so the type is
  // checked first.
  if (type != GL_NONE)
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, &bits);
  // Empties the error queue, so that a failed query here is not taken for a set-up error by init's
  // final test.
  while (glGetError() != GL_NO_ERROR) {
  }
  return bits > 0;
}

std::string GlRenderer::describe() const { return glString(GL_RENDERER) + " | " + glString(GL_VERSION); }

// The size is asked for on each call rather than kept, so a resized window is seen at once.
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

// --- Drawing ------------------------------------------------------------------------------------------

void GlRenderer::draw(const Camera& camera, unsigned framebuffer, int width, int height) {
  // Shadows off: no casters gathered for a pass that is not drawn (thousands of instances a frame).
  const bool shadows = shadowsEnabled() && features_.shadows && shadowMap_.usable();
  const auto gatherStart = std::chrono::steady_clock::now();
  // The caster flag is the same test shadowPass makes later, apart from the list's own request, so
  // casters are gathered only when the map could take them.
  const RenderList list = gatherRenderList(camera.object().engine(), camera, width, height, sceneryDistance(),
                                           lowDetail() ? kLowDetailGroundReach : 1.0f, shadows);
  stats_.gatherSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - gatherStart).count();
  drawList(list, framebuffer);
}

void GlRenderer::drawList(const RenderList& list, unsigned framebuffer) {
  // This must come before the shadow pass, which already draws batches through the runs recorded
  // here. Those runs are keyed by batch address, so the list must not change or move until
  // drawList returns.
  if (features_.instancing) uploadListInstances(list);
  shadowDrawn_ = shadowPass(list);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glViewport(0, 0, list.view.width, list.view.height);
  // The scissor box limits glClear and a false depth mask stops it clearing depth, so both are set
  // before the clear.
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_CULL_FACE);  // the left-handed view flips winding; meshes light both sides
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  const eng::Color& bg = list.view.background;
  glClearColor(bg.r, bg.g, bg.b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  opaquePass(list);
  skyPass(list);
  transparentPass(list);
  particlePass(list);
  // The UI pass is the UI backend's, over the finished picture (WindowBackend::drawFrame).

  glBindVertexArray(0);
  // Leaves no program, vertex array, blending or depth test behind for whatever draws next.
  glUseProgram(0);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
}

// Into the map's own framebuffer, before the list's target is bound and cleared.
bool GlRenderer::shadowPass(const RenderList& list) {
  if (!shadowsEnabled() || !features_.shadows || !list.shadow.cast || !shadowMap_.usable()) return false;
  const ShadowRequest& s = list.shadow;
  // The side is chosen before the fit, because fitShadow works from the side the map will really
  // be drawn at.
  shadowMap_.setSide(shadowSideForView(shadowMap_.size(), list.view.height, shadowMap_.side()));
  shadowFit_ = fitShadow(shadowSlice(list.view.view, list.view.projection, s.distance), s.direction,
                         shadowMap_.side(), s.reach);
  shadowMap_.beginDepthPass(shadowFit_);
  // Casters are drawn straight through drawBatch: writing depth needs no material or lit program,
  // so drawBatches' choices are skipped.
  for (const RenderBatch& b : list.pass(RenderPass::ShadowDepth)) {
    if (b.instances.empty()) continue;
    const Mesh& mesh = meshFor(b.mesh);
    if (mesh.vertices > 0) drawBatch(mesh, b);
  }
  shadowMap_.endDepthPass();
  return true;
}

void GlRenderer::opaquePass(const RenderList& list) {
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  drawBatches(list, list.pass(RenderPass::Opaque));
}

// After the opaque pass, so the sky is shaded only where nothing solid stands.
void GlRenderer::skyPass(const RenderList& list) {
  // Without a sky program the background colour from the clear remains as the sky.
  if (!skyProgram_) return;
  // The clear leaves a depth of 1.0 where nothing was drawn. GL_LESS would reject a sky fragment
  // at exactly that depth; GL_LEQUAL lets it through.
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glUseProgram(skyProgram_);
  const eng::Color& c = list.view.background;
  glUniform4f(sky_.color, c.r, c.g, c.b, 1.0f);
  const Atmosphere& a = list.atmosphere;
  glUniform1i(sky_.mode, a.active ? 1 : 0);
  if (a.active) {
    // The inverse takes clip space points back to world space, from which a view direction per
    // pixel can be found. It is worked out only when an atmosphere is active.
    const glm::mat4 inverse = glm::inverse(list.view.projection * list.view.view);
    glUniformMatrix4fv(sky_.inverseViewProjection, 1, GL_FALSE, glm::value_ptr(inverse));
    glUniform3fv(sky_.eye, 1, glm::value_ptr(list.view.eye));
    glUniform3fv(sky_.zenith, 1, glm::value_ptr(a.skyZenith));
    glUniform3fv(sky_.horizon, 1, glm::value_ptr(a.skyHorizon));
    glUniform3fv(sky_.sunDirection, 1, glm::value_ptr(a.sunDirection));
    glUniform1f(sky_.sunDisc, a.sunDisc);
    glUniform1f(sky_.cloudCover, a.cloudCover);
    glUniform1f(sky_.stars, a.stars);
  }
  glBindVertexArray(skyVao_);
  // One triangle with no vertex buffer: the shader has to make its three corners itself.
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats_.drawCalls;
  ++stats_.triangles;
  glDepthFunc(GL_LESS);
}

void GlRenderer::transparentPass(const RenderList& list) {
  glDepthFunc(GL_LESS);
  glDepthMask(GL_FALSE);  // tested against solid things, hiding nothing drawn after
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // Blending depends on the order, and drawBatches does not sort, so the batches must already
  // stand in the order they are to be blended.
  drawBatches(list, list.pass(RenderPass::Transparent));
  glDepthMask(GL_TRUE);
}

// Blended, depth-tested sprites (gl_particles.h), after any meshes put in the pass.
void GlRenderer::particlePass(const RenderList& list) {
  // The blend function and depth test are not set here: they are those transparentPass left, so
  // this pass has to follow it.
  if (!list.pass(RenderPass::Particles).empty()) {
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    drawBatches(list, list.pass(RenderPass::Particles));
    glDepthMask(GL_TRUE);
  }
  particles_.draw(list, stats_);
}

// Draws the batches in order and changes program or material only when the next batch needs
// another, so neighbours that share them cost fewer state changes.
void GlRenderer::drawBatches(const RenderList& list, const std::vector<RenderBatch>& batches) {
  if (batches.empty()) return;
  int current = -1;
  const LitProgram* program = nullptr;
  contactReaches_.clear();
  // litPartsFor tests instances against these reaches, so they must be filled for this list before
  // the first batch is looked at.
  for (const ContactShadow& c : list.contacts) contactReaches_.push_back(contactReach(c));
  for (const RenderBatch& b : batches) {
    if (b.instances.empty()) continue;
    const Mesh& mesh = meshFor(b.mesh);
    if (mesh.vertices == 0) continue;
    // The checked at() throws on a bad index; a negative one becomes a huge size_t and throws too.
    const Material& m = list.materials.at(static_cast<size_t>(b.material));
    const LitSurface surface = litFor(list, b, m);
    const int parts = litPartsFor(list, b, mesh);
    const LitProgram& lit = litProgram(surface, parts);
    // litProgram returns a reference into lits_, so comparing addresses is enough to tell programs
    // apart. If material 2 is drawn by the ground's program and then by the far ground's, the
    // address differs, current returns to -1 and the material is set again.
    if (&lit != program) {
      useLit(list, lit);
      program = &lit;
      current = -1;  // the material's uniforms live in each program
    }
    if (b.material != current) {
      useMaterial(m, lit);
      current = b.material;
    }
    drawBatch(mesh, b);
    if (surface == LitSurface::FarGround) ++stats_.farGround;
    // Counts only batches that got a reduced program; one that fell back to the full program is
    // not counted.
    if (&lit != &fullLit(surface)) ++stats_.leanLit;
    if ((parts & kLitContacts) && surface != LitSurface::FarGround) ++stats_.contactLit;
  }
}

// Packs every pass into one array and notes where each batch starts. Batches of 3, 0 and 5
// instances start at 0, 3 and 3, with 8 in all.
void GlRenderer::uploadListInstances(const RenderList& list) {
  instanceRuns_.clear();
  size_t total = 0;
  for (const std::vector<RenderBatch>& pass : list.passes)
    for (const RenderBatch& b : pass) total += b.instances.size();
  std::vector<InstanceData> data(total);
  size_t next = 0;
  for (const std::vector<RenderBatch>& pass : list.passes)
    for (const RenderBatch& b : pass) {
      instanceRuns_[&b] = next;
      for (const RenderInstance& r : b.instances) {
        InstanceData& d = data[next++];
        std::copy_n(glm::value_ptr(r.model), 16, d.model);
        std::copy_n(glm::value_ptr(r.normal), 9, d.normal);
        d.color[0] = r.color.r, d.color[1] = r.color.g, d.color[2] = r.color.b, d.color[3] = r.color.a;
      }
    }
  // Leaving with no upload is harmless: the passes skip batches without instances, so no run is
  // looked up.
  if (data.empty()) return;
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  const auto bytes = static_cast<GLsizeiptr>(data.size() * sizeof(InstanceData));
  // The buffer only grows. With room for 100, a list of 60 gets fresh storage for 100 and fills
  // the first 60; a list of 140 raises the capacity to 140.
  if (data.size() > instanceCapacity_) {
    glBufferData(GL_ARRAY_BUFFER, bytes, data.data(), GL_DYNAMIC_DRAW);
    instanceCapacity_ = data.size();
  } else {
    // Orphan the old contents so the driver need not wait for draws still reading them.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_ * sizeof(InstanceData)), nullptr,
                 GL_DYNAMIC_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, data.data());
  }
}

// GL 3.3 and ES 3.0 have no draw call with a base instance, so the pointers themselves are moved
// to the run: a batch starting at instance 3 begins at byte 348. They are stored in the bound
// vertex array, so the mesh's must be bound first.
void GlRenderer::bindInstanceAttributes(size_t firstInstance) {
  const size_t base = firstInstance * sizeof(InstanceData);
  auto attribute = [&](GLuint index, int size, size_t offset) {
    floatAttribute(index, size, sizeof(InstanceData), base + offset, 1);
  };
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  // Each column is four floats, so the model's columns start 0, 16, 32 and 48 bytes into the
  // record; the normal's, of three floats, start 12 bytes apart.
  for (GLuint c = 0; c < 4; ++c)
    attribute(kModelAttribute + c, 4, offsetof(InstanceData, model) + c * 4 * sizeof(float));
  for (GLuint c = 0; c < 3; ++c)
    attribute(kNormalAttribute + c, 3, offsetof(InstanceData, normal) + c * 3 * sizeof(float));
  attribute(kColorAttribute, 4, offsetof(InstanceData, color));
}

void GlRenderer::drawBatch(const Mesh& mesh, const RenderBatch& batch) {
  glBindVertexArray(mesh.vao);
  const auto count = static_cast<GLsizei>(batch.instances.size());
  if (features_.instancing) {
    const auto run = instanceRuns_.find(&batch);
    if (run == instanceRuns_.end()) return;  // not a batch of the list being drawn
    bindInstanceAttributes(run->second);
    if (mesh.indexed) glDrawElementsInstanced(GL_TRIANGLES, mesh.vertices, mesh.indexType, nullptr, count);
    else glDrawArraysInstanced(GL_TRIANGLES, 0, mesh.vertices, count);
    ++stats_.drawCalls;
  } else {
    // Without instanced arrays the per-instance attributes are constants set before each draw.
    for (GLuint a = kModelAttribute; a <= kColorAttribute; ++a) glDisableVertexAttribArray(a);
    // With the arrays disabled, the shader reads the current attribute values for every vertex, so
    // each instance needs its values set and a draw call of its own.
    for (const RenderInstance& r : batch.instances) {
      for (GLuint c = 0; c < 4; ++c) glVertexAttrib4fv(kModelAttribute + c, glm::value_ptr(r.model[static_cast<int>(c)]));
      for (GLuint c = 0; c < 3; ++c) glVertexAttrib3fv(kNormalAttribute + c, glm::value_ptr(r.normal[static_cast<int>(c)]));
      glVertexAttrib4f(kColorAttribute, r.color.r, r.color.g, r.color.b, r.color.a);
      if (mesh.indexed) glDrawElements(GL_TRIANGLES, mesh.vertices, mesh.indexType, nullptr);
      else glDrawArrays(GL_TRIANGLES, 0, mesh.vertices);
      ++stats_.drawCalls;
    }
  }
  stats_.instances += count;
  // For an indexed mesh, vertices holds the index count, so dividing by three is right for both
  // kinds: 36 vertices and 10 instances add 120 triangles.
  stats_.triangles += static_cast<int64_t>(mesh.vertices / 3) * count;
}

// Call this after renderScreen, which starts the figures from zero and would wipe anything added
// earlier.
void GlRenderer::addUiStats(int drawCalls, int64_t triangles) {
  stats_.drawCalls += drawCalls;
  stats_.triangles += triangles;
}

void GlRenderer::renderScreen(const eng::Engine& engine) {
  // Reset here and not in draw, so renderCamera and renderList calls made afterwards add to the
  // same figures until the next renderScreen.
  stats_ = FrameStats{};
  dropGoneGround();
  int w = 0, h = 0;
  screenSize_(w, h);
  Camera* camera = screenCamera(engine);
  if (!camera) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, w, h);
    glClearColor(0.08f, 0.08f, 0.1f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return;
  }
  int sw = w, sh = h;
  // begin may lower sw and sh to the scaled size, and the camera is drawn at that size. finish
  // takes the full window size and must follow the draw.
  const unsigned fbo = sceneTarget_.begin(w, h, sw, sh);
  draw(*camera, fbo, sw, sh);
  sceneTarget_.finish(w, h, lowDetail());
}

// The pointer may be to the one scratch framebuffer, which the next foreign target takes over, so
// finish drawing and copying back before asking again.
const GlRenderer::Framebuffer* GlRenderer::framebufferFor(RenderTarget& target) {
  if (target.width <= 0 || target.height <= 0) return nullptr;
  if (const Framebuffer* fb = framebufferOf(&target)) return fb;
  // A target made elsewhere: drawn through the scratch framebuffer, its pixels kept.
  if (scratch_.width != target.width || scratch_.height != target.height) {
    freeGlFramebuffer(scratch_);
    if (!makeGlFramebuffer(target.width, target.height, scratch_)) return nullptr;
  }
  return &scratch_;
}

void GlRenderer::renderCamera(Camera& camera, RenderTarget* target) {
  if (!target) {
    int w = 0, h = 0, sw = 0, sh = 0;
    screenSize_(w, h);
    // Full size: straight into the window, or through the scene target where it has no depth.
    const unsigned fbo = sceneTarget_.begin(w, h, sw, sh, true);
    draw(camera, fbo, sw, sh);
    sceneTarget_.finish(w, h);
    return;
  }
  if (target->width <= 0 || target->height <= 0) return;
  const Framebuffer* fb = framebufferFor(*target);
  if (!fb) {
    eng::warn("camera " + camera.object().path() + ": its target cannot be drawn on this GPU");
    return;
  }
  draw(camera, fb->fbo, fb->width, fb->height);
  // The pixels are copied out at once, as a scratch framebuffer may hold another target's picture
  // after the next call.
  copyBack(*target, fb->fbo);
}

void GlRenderer::renderList(const RenderList& list, RenderTarget* target) {
  if (!target) {
    // As renderCamera: through the scene target where the window has no depth.
    int sw = 0, sh = 0;
    // drawList sets the viewport from the list's own view size, so the full size is asked for and
    // sw and sh are not used.
    const unsigned fbo = sceneTarget_.begin(list.view.width, list.view.height, sw, sh, true);
    drawList(list, fbo);
    sceneTarget_.finish(list.view.width, list.view.height);
    return;
  }
  const Framebuffer* fb = framebufferFor(*target);
  if (!fb) return;
  // The list is const, so a copy takes the framebuffer's size. Its batches have new addresses,
  // which is fine because drawList records the runs from this same copy.
  RenderList sized = list;
  sized.view.width = fb->width, sized.view.height = fb->height;
  drawList(sized, fb->fbo);
  copyBack(*target, fb->fbo);
}

}  // namespace platform
