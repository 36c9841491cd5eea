// scenery_shapes.cpp - scenery items turned into placed parts of a few low-poly meshes.
#include "platform/render/scenery_shapes.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/engine.h"
#include "engine/object.h"
#include "world/scenery_list.h"
#include "world/scenery_placement.h"

namespace platform {
namespace {

// Turns scenery items into instances of five shared meshes and picks the ones to draw from a given
// eye. collectScenery finds the fields, sceneryRenderInstances expands a field's items into
// coloured, placed parts with a bounding sphere an item, and visibleScenery copies out the parts
// whose item passes the distance and frustum tests. The expansion is costly, so it is kept in a
// static list between calls, with no lock around it. Batches are indexed by the mesh's enum value,
// and an item's index ties its parts to its sphere.
constexpr float kPi = 3.14159265f;
constexpr int kSides = 7;  // few enough that thousands of trees stay cheap, enough to read as round

// Adds one flat-shaded triangle: its three corners share a normal, so no vertices are shared
// between faces. The normal is flipped to point away from the origin, which is right only for
// meshes that surround it; the corner order stays as given. A triangle with no area is dropped, as
// it has no normal.
void face(std::vector<MeshVertex>& out, glm::vec3 a, glm::vec3 b, glm::vec3 c) {
  glm::vec3 n = glm::cross(b - a, c - a);
  const float len = glm::length(n);
  if (len < 1e-9f) return;
  n /= len;
  if (glm::dot(n, (a + b + c) / 3.0f) < 0.0f) n = -n;  // away from the centre
  out.push_back({a, n});
  out.push_back({b, n});
  out.push_back({c, n});
}

// Corner i of the ring around the Y axis, starting at +Z. i = kSides comes back round to corner 0,
// so callers can pass i + 1 without wrapping.
glm::vec3 rim(int i, float y, float radius) {
  const float a = 2.0f * kPi * static_cast<float>(i) / kSides;
  return {radius * std::sin(a), y, radius * std::cos(a)};
}

// Fits the unit cube, so a part's size is its real extent. The seven sides take 14 triangles and
// the caps 14 more; a trunk goes without caps, since its ends lie at the ground and within the
// crown.
std::vector<MeshVertex> prism(bool caps) {
  std::vector<MeshVertex> out;
  for (int i = 0; i < kSides; ++i) {
    const glm::vec3 a0 = rim(i, -0.5f, 0.5f), a1 = rim(i + 1, -0.5f, 0.5f);
    const glm::vec3 b0 = rim(i, 0.5f, 0.5f), b1 = rim(i + 1, 0.5f, 0.5f);
    face(out, a0, a1, b1);
    face(out, a0, b1, b0);
    if (!caps) continue;
    face(out, {0, 0.5f, 0}, b0, b1);
    face(out, {0, -0.5f, 0}, a1, a0);
  }
  return out;
}

std::vector<MeshVertex> cone() {
  std::vector<MeshVertex> out;
  for (int i = 0; i < kSides; ++i) {
    const glm::vec3 a0 = rim(i, -0.5f, 0.5f), a1 = rim(i + 1, -0.5f, 0.5f);
    face(out, a0, a1, {0, 0.5f, 0});
    face(out, {0, -0.5f, 0}, a1, a0);
  }
  return out;
}

// An icosahedron with its corners pushed in and out a little: a faceted lump.
std::vector<MeshVertex> lump() {
  const float t = (1.0f + std::sqrt(5.0f)) / 2.0f;
  glm::vec3 v[12] = {{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0}, {0, -1, t}, {0, 1, t},
                     {0, -1, -t}, {0, 1, -t}, {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}};
  const float push[12] = {1.0f, 0.85f, 0.95f, 1.05f, 0.9f, 1.1f, 1.0f, 0.8f, 1.05f, 0.9f, 1.1f, 0.95f};
  // The corners end up 0.4 to 0.55 from the centre. No coordinate exceeds 0.55 x 0.851 = 0.47, so
  // the lump still fits the unit box that sceneryItemSphere assumes.
  for (int i = 0; i < 12; ++i) v[i] = glm::normalize(v[i]) * 0.5f * push[i];
  static const int tris[20][3] = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11}, {1, 5, 9}, {5, 11, 4},
                                  {11, 10, 2}, {10, 7, 6}, {7, 1, 8},  {3, 9, 4},  {3, 4, 2},   {3, 2, 6}, {3, 6, 8},
                                  {3, 8, 9},  {4, 9, 5},  {2, 4, 11}, {6, 2, 10}, {8, 6, 7},   {9, 8, 1}};
  std::vector<MeshVertex> out;
  for (const auto& f : tris) face(out, v[f[0]], v[f[1]], v[f[2]]);
  return out;
}

// One mesh of an item; the unit mesh is scaled by size, then moved to center.
struct Part {
  SceneryMesh mesh;
  glm::vec3 center;  // in the item's frame at scale 1, the foot at the origin
  glm::vec3 size;
  glm::vec3 color;
};

const glm::vec3 kBark{0.38f, 0.27f, 0.17f}, kWood{0.55f, 0.41f, 0.26f}, kPineGreen{0.13f, 0.33f, 0.17f},
    kOlive{0.45f, 0.5f, 0.2f}, kLeaf{0.24f, 0.44f, 0.18f}, kBush{0.27f, 0.4f, 0.16f}, kStone{0.5f, 0.48f, 0.45f},
    kBoard{0.92f, 0.78f, 0.2f};

// The parts overlap on purpose of shape: a pine's trunk ends at 3.0 while its lower cone starts at
// 3.9 - 1.8 = 2.1, which hides the open top. An unlisted kind has no parts.
std::vector<Part> partsOf(world::SceneryKind kind) {
  using K = world::SceneryKind;
  using M = SceneryMesh;
  switch (kind) {
    case K::Pine:
      return {{M::Trunk, {0, 1.5f, 0}, {0.4f, 3.0f, 0.4f}, kBark},
              {M::Cone, {0, 3.9f, 0}, {3.4f, 3.6f, 3.4f}, kPineGreen},
              {M::Cone, {0, 5.9f, 0}, {2.3f, 3.0f, 2.3f}, kPineGreen * 1.1f}};
    case K::SavannaTree:
      return {{M::Trunk, {0, 1.8f, 0}, {0.45f, 3.6f, 0.45f}, kBark},
              {M::Prism, {0, 3.7f, 0}, {6.5f, 0.6f, 6.0f}, kOlive},
              {M::Prism, {0, 4.3f, 0}, {4.2f, 0.55f, 4.0f}, kOlive * 1.1f}};
    case K::BroadTree:
      return {{M::Trunk, {0, 1.5f, 0}, {0.5f, 3.0f, 0.5f}, kBark},
              {M::Lump, {0, 4.0f, 0}, {4.2f, 3.0f, 4.0f}, kLeaf},
              {M::Lump, {0.3f, 5.7f, 0.2f}, {2.8f, 2.2f, 2.8f}, kLeaf * 1.12f}};
    case K::Bush: return {{M::Lump, {0, 0.45f, 0}, {1.7f, 1.2f, 1.6f}, kBush}};
    // Sunk into the ground: the box reaches from 0.15 - 0.35 = -0.2 up to 0.5.
    case K::Rock: return {{M::Lump, {0, 0.15f, 0}, {1.1f, 0.7f, 0.9f}, kStone}};
    case K::BigRock: return {{M::Lump, {0, 0.3f, 0}, {2.8f, 2.0f, 2.4f}, kStone * 0.95f}};
    case K::Fence:
      // The post stands at the origin and the rails run from 0 to 4 along +Z, so the item lies to
      // one side of its foot.
      return {{M::Box, {0, 0.65f, 0}, {0.16f, 1.3f, 0.16f}, kWood},
              {M::Box, {0, 0.55f, 2.0f}, {0.07f, 0.12f, 4.0f}, kWood},
              {M::Box, {0, 1.05f, 2.0f}, {0.07f, 0.12f, 4.0f}, kWood}};
    case K::Sign:
      return {{M::Box, {0, 1.2f, 0}, {0.12f, 2.4f, 0.12f}, kWood}, {M::Box, {0, 2.2f, 0}, {1.6f, 0.9f, 0.08f}, kBoard}};
  }
  return {};
}

}  // namespace

// A placement without a list adds nothing. The field holds a bare pointer to the list, which must
// outlive the field's use.
std::vector<SceneryField> collectScenery(const eng::Engine& engine) {
  std::vector<SceneryField> out;
  engine.forEachObject([&](eng::GameObject& o) {
    if (!o.activeInHierarchy()) return;
    for (auto& c : o.components())
      if (const auto* s = dynamic_cast<const world::SceneryPlacement*>(c.get()))
        if (const world::SceneryList* list = s->list()) out.push_back({c->handle(), list, o.worldMatrix()});
  });
  return out;
}

std::vector<MeshVertex> sceneryMesh(SceneryMesh mesh) {
  switch (mesh) {
    case SceneryMesh::Prism: return prism(true);
    case SceneryMesh::Trunk: return prism(false);
    case SceneryMesh::Cone: return cone();
    case SceneryMesh::Lump: return lump();
    case SceneryMesh::Box: return unitMesh(ShapeKind::Box);
  }
  return {};
}

// The sphere around the box of all parts, in the item's frame at scale 1; only the kind is read.
// The box starts at the origin, so the foot is always inside. A bush spans 1.7 x 1.2 x 1.6, which
// gives radius 1.31.
ItemSphere sceneryItemSphere(const world::SceneryItem& item) {
  glm::vec3 low(0.0f), high(0.0f);
  for (const Part& p : partsOf(item.kind)) {
    low = glm::min(low, p.center - 0.5f * p.size);
    high = glm::max(high, p.center + 0.5f * p.size);
  }
  ItemSphere s;
  s.centre = 0.5f * (low + high);
  s.radius = 0.5f * glm::length(high - low);
  return s;
}

// The reference points into the static list, and a later call that adds or drops an entry can
// invalidate it, so use it before asking for another field.
const SceneryRenderParts& sceneryRenderInstances(const SceneryField& field) {
  struct Kept {
    eng::Handle component;
    const world::SceneryList* list = nullptr;
    glm::mat4 objectToWorld{1.0f};
    SceneryRenderParts parts;
  };
  static std::vector<Kept> kept;  // one entry a field seen; fields are few (one a level)
  for (Kept& k : kept)
    if (k.component == field.component) {
      // The list is compared by address, not by its items; a moved field or another list forces a
      // rebuild.
      if (k.list == field.list && k.objectToWorld == field.objectToWorld) return k.parts;
      // Erasing invalidates k and the loop's iterators, so the loop must end here.
      kept.erase(kept.begin() + (&k - kept.data()));
      break;
    }
  Kept k{field.component, field.list, field.objectToWorld, {}};
  // Part instances in item order, so each item's parts can be traced back to it.
  std::vector<Part> parts[world::kSceneryKindCount];
  ItemSphere spheres[world::kSceneryKindCount];
  for (int kind = 0; kind < world::kSceneryKindCount; ++kind) {
    parts[kind] = partsOf(static_cast<world::SceneryKind>(kind));
    world::SceneryItem probe;
    probe.kind = static_cast<world::SceneryKind>(kind);
    spheres[kind] = sceneryItemSphere(probe);
  }
  const glm::mat3 frame(field.objectToWorld);
  // The longest axis, so that a field stretched unevenly does not outgrow its spheres.
  const float fieldScale = std::max({glm::length(frame[0]), glm::length(frame[1]), glm::length(frame[2])});
  const auto& items = field.list->items;
  for (size_t i = 0; i < items.size(); ++i) {
    const world::SceneryItem& item = items[i];
    glm::mat4 at = glm::translate(field.objectToWorld, glm::vec3(item.x, item.y, item.z));
    at = glm::rotate(at, item.yaw, glm::vec3(0, 1, 0));
    at = glm::scale(at, glm::vec3(item.scale));
    // A shade of 0 gives 0.88 and 255 gives 1.12. The board's red, 0.92 x 1.12 = 1.03, is why the
    // colour is capped at 1 below.
    const float shade = 0.88f + 0.24f * static_cast<float>(item.shade) / 255.0f;
    for (const Part& p : parts[static_cast<int>(item.kind)]) {
      const glm::mat4 model = glm::scale(glm::translate(at, p.center), p.size);
      const glm::vec3 color = glm::min(p.color * shade, glm::vec3(1.0f));
      const auto m = static_cast<size_t>(p.mesh);
      k.parts.batches[m].push_back({model, normalMatrix(model), eng::Color{color.r, color.g, color.b, 1.0f},
                                    field.component});
      // Pushed in step with the batch: entry n here names the item that owns instance n there.
      k.parts.items[m].push_back(static_cast<uint32_t>(i));
    }
    const ItemSphere& s = spheres[static_cast<int>(item.kind)];
    // Exactly one sphere an item, even for a kind without parts, so that an item's index finds its
    // sphere.
    k.parts.spheres.emplace_back(glm::vec3(at * glm::vec4(s.centre, 1.0f)), s.radius * item.scale * fieldScale);
  }
  // Kept for the level: no spare room from the growth above.
  for (auto& batch : k.parts.batches) batch.shrink_to_fit();
  for (auto& owners : k.parts.items) owners.shrink_to_fit();
  k.parts.spheres.shrink_to_fit();
  // At most eight fields are kept; the one built longest ago goes first, however recently it was
  // used.
  if (kept.size() >= 8) kept.erase(kept.begin());
  kept.push_back(std::move(k));
  return kept.back().parts;
}

// Small items vanish sooner: the distance shrinks with the radius, but never below kMinReachShare
// of the full one.
float sceneryReach(float radius, float sceneryDistance) {
  return sceneryDistance * std::clamp(radius / kFullReachRadius, kMinReachShare, 1.0f);
}

std::array<std::vector<RenderInstance>, kSceneryMeshCount> visibleScenery(const SceneryField& field,
                                                                          const Frustum& frustum,
                                                                          const glm::vec3& eye,
                                                                          float sceneryDistance) {
  const SceneryRenderParts& parts = sceneryRenderInstances(field);
  std::vector<char> shown(parts.spheres.size());
  for (size_t i = 0; i < parts.spheres.size(); ++i) {
    const glm::vec3 centre(parts.spheres[i]);
    const float radius = parts.spheres[i].w;
    // The added radius measures the reach to the sphere's near side instead of its centre.
    const float reach = sceneryReach(radius, sceneryDistance) + radius;
    shown[i] = glm::dot(centre - eye, centre - eye) <= reach * reach && frustum.intersectsSphere(centre, radius);
  }
  std::array<std::vector<RenderInstance>, kSceneryMeshCount> out;
  for (size_t m = 0; m < out.size(); ++m) {
    // Exactly what is shown: a frame's lists (the view's and the shadow's) are built anew each
    // frame, and room for the whole field's parts was megabytes of them.
    size_t count = 0;
    // Counts before copying, so each list is allocated once at its final size.
    for (const uint32_t item : parts.items[m]) count += shown[item] ? 1 : 0;
    out[m].reserve(count);
    for (size_t i = 0; i < parts.batches[m].size(); ++i)
      if (shown[parts.items[m][i]]) out[m].push_back(parts.batches[m][i]);
  }
  return out;
}

}  // namespace platform
