// model.h - a model made in code: closed meshes grouped by how their surface is finished.
//
// Each part is drawn as one mesh in one colour. A Paint part takes the colour of whatever shows
// the model (a vehicle's paint) times its own; the other finishes keep their own colour. Lamps
// glow when the thing carrying them lights them (a brake light while braking, headlamps at
// night); Glow parts always shine a little by themselves (markers that must read at night).
#pragma once
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "art/solid_mesh.h"

namespace art {

enum class Finish { Paint, Fixed, Headlamp, BrakeLamp, ReverseLamp, Glow };

struct ModelPart {
  Finish finish = Finish::Fixed;
  glm::vec3 colour{1.0f};
  SolidMesh mesh;
};

struct Model {
  std::string name;
  std::vector<ModelPart> parts;
  float spin = 0.0f;  // radians a second about its Y axis, with the game's clock (coins)
  Bounds bounds() const;
};

// Collects primitives into a model, one part per finish and colour.
class ModelBuilder {
 public:
  explicit ModelBuilder(std::string name) { model_.name = std::move(name); }
  // Adds `mesh` moved by `transform` to the part of that finish and colour.
  ModelBuilder& add(Finish finish, const glm::vec3& colour, const SolidMesh& mesh,
                    const glm::mat4& transform = glm::mat4(1.0f));
  // The same piece on both sides: as given and mirrored across x = 0.
  ModelBuilder& addPair(Finish finish, const glm::vec3& colour, const SolidMesh& mesh, const glm::mat4& transform);
  ModelBuilder& spin(float radiansPerSecond) {
    model_.spin = radiansPerSecond;
    return *this;
  }
  Model build() { return std::move(model_); }

 private:
  Model model_;
};

// Common placements: a translation, and one turned about an axis (degrees).
glm::mat4 at(const glm::vec3& position);
glm::mat4 at(const glm::vec3& position, const glm::vec3& axis, float degrees);

}  // namespace art
