// model_shapes.cpp - model parts as flat-shaded meshes, and their batches.
#include "platform/render/model_shapes.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <map>
#include <mutex>

#include "art/model_catalogue.h"

namespace platform {
namespace {

// Turns shapes that name a catalogue model into render batches, one mesh per model part.
// ModelBatcher::add works out the transform once per shape, then gives each part its glow and
// colour, and either joins an opaque batch it opened earlier or opens a new one; see-through parts
// are not shared. The batches carry only a mesh key; modelPartVertices builds the flat-shaded
// triangles for a model and part on first request and keeps them.
constexpr float kUnlitLamp = 0.12f;  // a lens catches a little light even when off
constexpr float kDayGlow = 0.3f;     // markers read as lit from within even by day
constexpr float kTailLamp = 0.5f;    // brake lamps with the headlamps on, brighter when braking

std::vector<MeshVertex> flatVertices(const art::SolidMesh& mesh) {
  std::vector<MeshVertex> out;
  out.reserve(mesh.triangles.size() * 3);
  for (const auto& t : mesh.triangles) {
    const glm::vec3 a = mesh.positions[t[0]], b = mesh.positions[t[1]], c = mesh.positions[t[2]];
    glm::vec3 n = glm::cross(b - a, c - a);
    const float len = glm::length(n);
    // A triangle with no area has no direction to normalise, so it gets an upward normal instead
    // of a division by zero.
    n = len > 1e-12f ? n / len : glm::vec3(0, 1, 0);
    for (const glm::vec3& p : {a, b, c}) out.push_back(MeshVertex{p, n});
  }
  return out;
}

// How much a part shines by itself.
float emission(art::Finish finish, const ShapeInstance& shape, bool headlampsLit, float markerGlow) {
  switch (finish) {
    case art::Finish::Headlamp: return headlampsLit ? 1.0f : kUnlitLamp;
    case art::Finish::BrakeLamp: return shape.brakeLamps ? 1.0f : headlampsLit ? kTailLamp : kUnlitLamp;
    case art::Finish::ReverseLamp: return shape.reverseLamps ? 1.0f : kUnlitLamp;
    // Runs from 0.3 at markerGlow 0 to 1.0 at markerGlow 1; 0.5 gives 0.3 + 0.7 * 0.5 = 0.65.
    case art::Finish::Glow: return kDayGlow + (1.0f - kDayGlow) * markerGlow;
    case art::Finish::Paint:
    case art::Finish::Fixed: break;
  }
  return 0.0f;
}

// `glow` is emission()'s result for the same part: for a brake lamp, 0.5 and 1.0 reach the lit
// red, while the unlit 0.12 keeps the lens's own colour.
glm::vec3 partColour(const art::ModelPart& part, const ShapeInstance& shape, float glow) {
  glm::vec3 c = part.colour;
  if (part.finish == art::Finish::Paint || part.finish == art::Finish::Glow)
    c *= glm::vec3(shape.color.r, shape.color.g, shape.color.b);
  // A lit brake lamp is a brighter, purer red than the dark lens.
  if (part.finish == art::Finish::BrakeLamp && glow >= kTailLamp) c = glm::vec3(1.0f, 0.12f, 0.08f);
  return c;
}

}  // namespace

int modelPartCount(int model) {
  if (model < 0 || model >= art::modelCount()) return 0;
  return static_cast<int>(art::catalogueModel(model).parts.size());
}

const std::vector<MeshVertex>& modelPartVertices(int model, int part) {
  static std::mutex lock;
  static std::map<std::pair<int, int>, std::vector<MeshVertex>> built;
  static const std::vector<MeshVertex> none;
  if (part < 0 || part >= modelPartCount(model)) return none;
  std::lock_guard<std::mutex> hold(lock);
  auto it = built.find({model, part});
  if (it == built.end())
    it = built.emplace(std::make_pair(model, part),
                       flatVertices(art::catalogueModel(model).parts[static_cast<size_t>(part)].mesh)).first;
  // The reference stays good after the lock is released, because map entries do not move on
  // insertion and none is ever erased.
  return it->second;
}

glm::mat4 modelToWorld(const ShapeInstance& shape, double time) {
  glm::mat4 m = shape.shapeToWorld();
  if (shape.model < 0) return m;
  const float spin = art::catalogueModel(shape.model).spin;
  // The angle is wrapped to one turn in double precision before it is narrowed, so a long game
  // time does not make the float angle coarse and the turning jerky.
  if (spin != 0.0f) m = glm::rotate(m, static_cast<float>(std::fmod(time * spin, 6.283185307179586)), glm::vec3(0, 1, 0));
  return m;
}

void ModelBatcher::add(const ShapeInstance& shape, double time, bool headlampsLit) {
  if (shape.model < 0 || shape.model >= art::modelCount()) return;
  const art::Model& model = art::catalogueModel(shape.model);
  const glm::mat4 toWorld = modelToWorld(shape, time);
  const glm::mat3 normal = normalMatrix(toWorld);
  const bool seeThrough = shape.color.a < 1.0f;
  for (size_t p = 0; p < model.parts.size(); ++p) {
    const art::ModelPart& part = model.parts[p];
    Material m;
    m.emissive = emission(part.finish, shape, headlampsLit, list_.atmosphere.markerGlow);
    m.transparent = seeThrough;
    const glm::vec3 c = partColour(part, shape, m.emissive);
    const int material = list_.materialIndex(m);
    MeshKey key;
    key.kind = MeshKey::Kind::Model;
    key.model = shape.model;
    key.part = static_cast<int>(p);
    // Colour travels with the instance rather than the material, so differently painted shapes can
    // share a batch.
    RenderInstance inst{toWorld, normal, eng::Color{c.r, c.g, c.b, shape.color.a}, shape.object};
    if (seeThrough) {
      RenderBatch b;
      b.mesh = key;
      b.material = material;
      // Measured to the model's origin, so every part of one shape has the same depth.
      b.viewDepth = glm::length(glm::vec3(toWorld[3]) - list_.view.eye);
      b.instances.push_back(inst);
      list_.pass(RenderPass::Transparent).push_back(std::move(b));
      continue;
    }
    std::vector<RenderBatch>& opaque = list_.pass(RenderPass::Opaque);
    // opaque.size() stands for not found. Slots are indices because push_back may move the
    // batches; they hold only while nothing reorders or removes batches in this pass between
    // calls.
    size_t slot = opaque.size();
    for (size_t k = 0; k < keys_.size(); ++k)
      if (keys_[k].first == key && keys_[k].second == material) slot = slots_[k];
    if (slot == opaque.size()) {
      RenderBatch b;
      b.mesh = key;
      b.material = material;
      opaque.push_back(std::move(b));
      keys_.emplace_back(key, material);
      slots_.push_back(slot);
    }
    opaque[slot].instances.push_back(inst);
  }
}

}  // namespace platform
