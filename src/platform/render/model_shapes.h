// model_shapes.h - shapes that name a model made in code (art/model_catalogue.h), as batches
// of the render list.
//
// Each part of a model is one mesh (flat shaded: a normal per face), drawn in the part's colour,
// Paint and Glow parts times the shape's colour. Lamps shine by themselves when lit: brake and
// reversing lamps by the vehicle's lamp state, headlamps on the object carrying the world's
// headlights (its brake lamps then glow as tail lamps); unlit lamps glow faintly, Glow parts (markers) a little by day and fully at night.
// Opaque parts of every shape share one instanced batch a part and material; see-through
// shapes get a batch a part, sorted with the other transparent batches.
#pragma once
#include <vector>

#include "platform/render/render_list.h"
#include "platform/render/scene_shapes.h"
#include "platform/render/unit_meshes.h"

namespace platform {

// --- Geometry -------------------------------------------------------------------------------------
// The part's triangles, three vertices each, with face normals; empty for an index out of range.
// Built once per part.
const std::vector<MeshVertex>& modelPartVertices(int model, int part);
int modelPartCount(int model);

// --- Gathering ------------------------------------------------------------------------------------
// Where the model of `shape` is drawn at game time `time` (spinning models turn with it).
glm::mat4 modelToWorld(const ShapeInstance& shape, double time);

class ModelBatcher {
 public:
  explicit ModelBatcher(RenderList& list) : list_(list) {}
  // Adds every part of a model shape; `headlampsLit` for the headlights' carrier at night.
  void add(const ShapeInstance& shape, double time, bool headlampsLit);

 private:
  RenderList& list_;
  std::vector<std::pair<MeshKey, int>> keys_;  // opaque batches by mesh and material
  std::vector<size_t> slots_;                  // their index in the opaque pass
};

}  // namespace platform
