// gl_renderer_meshes.cpp - the renderer's vertex buffers: unit shapes, scenery and models as
// MeshVertex lists, the ground's pieces packed (packed_vertex.h), uploaded on first use.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <limits>
#include <vector>

#include "engine/refs.h"
#include "platform/render/gl/gl_api.h"
#include "platform/render/gl/gl_program.h"
#include "platform/render/gl/gl_renderer.h"
#include "platform/render/model_shapes.h"
#include "platform/render/packed_vertex.h"
#include "platform/render/terrain_chunks.h"
#include "platform/render/unit_meshes.h"

namespace platform {
namespace {

// The ball round the box of `count` positions, each `stride` bytes after the last.
void boundGlMesh(glm::vec3& centre, float& radius, const unsigned char* first, size_t stride, size_t count) {
  // A negative radius means nothing was measured. patchesReach reads it as "may be anywhere", so
  // an empty mesh gets past the distance test instead of being judged by a centre that was never
  // written.
  radius = -1.0f;
  if (!first || count == 0) return;
  // The bounds start inside out, so the first position replaces both.
  glm::vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
  for (size_t i = 0; i < count; ++i) {
    glm::vec3 p;
    std::memcpy(&p, first + i * stride, sizeof p);
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  // The centre is the box's, but the radius comes from a second pass over the positions, not from
  // the box's corner, which gives a tighter ball. Positions (1,0,0), (-1,0,0), (0,1,0) and
  // (0,-1,0) give radius 1, where the corner would give about 1.41.
  centre = 0.5f * (lo + hi);
  radius = 0.0f;
  for (size_t i = 0; i < count; ++i) {
    glm::vec3 p;
    std::memcpy(&p, first + i * stride, sizeof p);
    radius = std::max(radius, glm::length(p - centre));
  }
}

}  // namespace

// Fills a mesh from a plain, unindexed list. GL names are made only when the mesh has none, so a
// second fill reuses them. A null list with count 0 still makes a vertex array, which marks the
// mesh as made.
void GlRenderer::fillMesh(Mesh& m, const void* vertices, size_t count) {
  if (!m.vao) glGenVertexArrays(1, &m.vao);
  if (!m.vbo) glGenBuffers(1, &m.vbo);
  // The vertex array is bound before the attributes are described, since it records them together
  // with the array buffer bound at that moment.
  glBindVertexArray(m.vao);
  glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * sizeof(MeshVertex)), vertices, GL_STATIC_DRAW);
  floatAttribute(0, 3, sizeof(MeshVertex), offsetof(MeshVertex, position));
  floatAttribute(1, 3, sizeof(MeshVertex), offsetof(MeshVertex, normal));
  floatAttribute(2, 2, sizeof(MeshVertex), offsetof(MeshVertex, uv));
  glBindVertexArray(0);
  m.vertices = static_cast<int>(count);
  boundGlMesh(m.centre, m.radius,
              vertices ? static_cast<const unsigned char*>(vertices) + offsetof(MeshVertex, position) : nullptr,
              sizeof(MeshVertex), count);
}

// The same steps as fillMesh for the smaller vertex. Vertex array, buffer and bounds are complete
// afterwards, and fillIndexedMesh only adds the indices.
void GlRenderer::fillPackedMesh(Mesh& m, const PackedVertex* vertices, size_t count) {
  if (!m.vao) glGenVertexArrays(1, &m.vao);
  if (!m.vbo) glGenBuffers(1, &m.vbo);
  glBindVertexArray(m.vao);
  glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * sizeof(PackedVertex)), vertices, GL_STATIC_DRAW);
  floatAttribute(0, 3, sizeof(PackedVertex), offsetof(PackedVertex, position));
  // A packed type takes four components; the shader reads the first three.
  glEnableVertexAttribArray(1);
  // GL_TRUE scales the signed 10-bit fields to -1..1, so a stored 511 reads as 1.0.
  glVertexAttribPointer(1, 4, GL_INT_2_10_10_10_REV, GL_TRUE, sizeof(PackedVertex),
                        reinterpret_cast<const void*>(offsetof(PackedVertex, normal)));
  // No texture coordinates: the attribute's constant (0, 0), as a MeshVertex's.
  glDisableVertexAttribArray(2);
  glBindVertexArray(0);
  m.vertices = static_cast<int>(count);
  boundGlMesh(m.centre, m.radius,
              vertices ? reinterpret_cast<const unsigned char*>(vertices) + offsetof(PackedVertex, position) : nullptr,
              sizeof(PackedVertex), count);
}

void GlRenderer::fillIndexedMesh(Mesh& m, const IndexedGround& ground) {
  fillPackedMesh(m, ground.vertices.data(), ground.vertices.size());
  if (!m.ebo) glGenBuffers(1, &m.ebo);
  // fillPackedMesh left no vertex array bound. The element buffer's binding is part of the vertex
  // array's state, so the array must be bound again first or the indices would not belong to this
  // mesh.
  glBindVertexArray(m.vao);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
  // Most pieces have fewer than 65536 vertices: two bytes an index.
  if (ground.vertices.size() <= 0xffff) {
    // With at most 65535 vertices the highest index is 65534, so narrowing loses nothing and
    // 0xffff, the restart index for two-byte indices, is not used.
    const std::vector<uint16_t> shortIndices(ground.indices.begin(), ground.indices.end());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(shortIndices.size() * sizeof(uint16_t)),
                 shortIndices.data(), GL_STATIC_DRAW);
    m.indexType = GL_UNSIGNED_SHORT;
  } else {
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(ground.indices.size() * sizeof(uint32_t)),
                 ground.indices.data(), GL_STATIC_DRAW);
    m.indexType = GL_UNSIGNED_INT;
  }
  glBindVertexArray(0);
  // From here the count is of indices, replacing the vertex count fillPackedMesh stored. The
  // bounds stay as measured from the vertices.
  m.vertices = static_cast<int>(ground.indices.size());
  m.indexed = true;
}

// Resetting the mesh clears its names, and a zero vao is what meshFor takes as "not made yet".
void GlRenderer::freeMesh(Mesh& m) {
  if (m.ebo) glDeleteBuffers(1, &m.ebo);
  if (m.vbo) glDeleteBuffers(1, &m.vbo);
  if (m.vao) glDeleteVertexArrays(1, &m.vao);
  m = Mesh{};
}

// Finds the mesh a key names, making model parts and ground pieces on demand. A change of a
// ground's signature reassigns its pieces, so a reference returned earlier for that ground must
// not be kept across calls.
const GlRenderer::Mesh& GlRenderer::meshFor(const MeshKey& key) {
  if (key.kind == MeshKey::Kind::Unit) return meshes_[static_cast<int>(key.shape)];
  if (key.kind == MeshKey::Kind::Scenery) return sceneryMeshes_[std::clamp(key.scenery, 0, kSceneryMeshCount - 1)];
  if (key.kind == MeshKey::Kind::Model) {
    Mesh& m = modelMeshes_[{key.model, key.part}];
    if (!m.vao) {
      const std::vector<MeshVertex>& vertices = modelPartVertices(key.model, key.part);
      fillMesh(m, vertices.data(), vertices.size());
    }
    return m;
  }
  GroundMesh& g = ground_[{key.terrain.index, key.terrain.stamp}];
  // A ground is laid out anew only when the key brings chunks. Without them the pieces already
  // there go on being drawn, even if the signature differs.
  if ((g.pieces.empty() || g.signature != key.signature) && key.chunks) {
    for (Mesh& m : g.pieces) freeMesh(m);
    g.pieces.assign(static_cast<size_t>(std::max(1, terrainPieceCount(*key.chunks))), Mesh{});
    g.chunks = key.chunks;
    g.signature = key.signature;
  }
  // A ground with no chunks yet gets one empty mesh, so there is a piece to return and the clamp
  // below has a valid range.
  if (g.pieces.empty()) fillMesh(g.pieces.emplace_back(), nullptr, 0);
  const size_t p = static_cast<size_t>(std::clamp(key.piece, 0, static_cast<int>(g.pieces.size()) - 1));
  Mesh& m = g.pieces[p];
  // Each piece is made and uploaded, packed, the first time a pass draws it: far chunks never
  // need their finest level, nor a chunk the player never comes near any of its levels.
  if (!m.vao) {
    fillIndexedMesh(m, g.chunks ? terrainPieceIndexed(*g.chunks, static_cast<int>(p)) : IndexedGround{});
  }
  return m;
}

int GlRenderer::uploadedGroundPieces() const {
  int n = 0;
  for (const auto& [key, g] : ground_)
    for (const Mesh& m : g.pieces) n += m.vao != 0 ? 1 : 0;
  return n;
}

void GlRenderer::dropGoneGround() {
  for (auto it = ground_.begin(); it != ground_.end();) {
    // The key's pair is the terrain component's handle. Once it no longer resolves, its buffers
    // are deleted before the entry holding their names is erased, and erase gives the next
    // iterator.
    if (eng::resolveComponent(eng::Handle{it->first.first, it->first.second})) {
      ++it;
    } else {
      for (Mesh& m : it->second.pieces) freeMesh(m);
      it = ground_.erase(it);
    }
  }
}

}  // namespace platform
