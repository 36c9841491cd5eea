// model.cpp - building models part by part.
#include "art/model.h"

#include <glm/gtc/matrix_transform.hpp>

namespace art {

// Gathers placed pieces into a model's parts, one per finish and colour, and measures the result.
// ModelBuilder::build moves the model out, so it comes last. The box unites those of the parts
// that have vertices; an empty part is skipped, since its default box is not an extent.
Bounds Model::bounds() const {
  Bounds b;
  bool first = true;
  for (const ModelPart& p : parts) {
    if (p.mesh.positions.empty()) continue;
    const Bounds pb = art::bounds(p.mesh);
    if (first) {
      b = pb;
      first = false;
    } else {
      b.min = glm::min(b.min, pb.min);
      b.max = glm::max(b.max, pb.max);
    }
  }
  return b;
}

ModelBuilder& ModelBuilder::add(Finish finish, const glm::vec3& colour, const SolidMesh& mesh,
                                const glm::mat4& transform) {
  // Colours are compared exactly, so a slightly different shade starts a part of its own.
  for (ModelPart& p : model_.parts)
    if (p.finish == finish && p.colour == colour) {
      p.mesh.append(mesh, transform);
      return *this;
    }
  ModelPart part;
  part.finish = finish;
  part.colour = colour;
  part.mesh.append(mesh, transform);
  model_.parts.push_back(std::move(part));
  return *this;
}

ModelBuilder& ModelBuilder::addPair(Finish finish, const glm::vec3& colour, const SolidMesh& mesh,
                                    const glm::mat4& transform) {
  add(finish, colour, mesh, transform);
  // The mirror multiplies from the left, so it acts on the placed piece: one at x = 0.18 gets its
  // twin at x = -0.18. SolidMesh::append restores the winding.
  return add(finish, colour, mesh, glm::scale(glm::mat4(1.0f), glm::vec3(-1, 1, 1)) * transform);
}

glm::mat4 at(const glm::vec3& position) { return glm::translate(glm::mat4(1.0f), position); }

glm::mat4 at(const glm::vec3& position, const glm::vec3& axis, float degrees) {
  // The turn applies first, about the piece's own origin, and the move after it.
  return glm::rotate(at(position), glm::radians(degrees), axis);
}

}  // namespace art
