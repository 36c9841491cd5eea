// Shapes that name a model made in code: a batch a part shared by every shape of the model,
// wheels drawn where their physics wheel is, lamps that light with the vehicle, spinning
// coins, and the part meshes themselves.
#include <gtest/gtest.h>

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "art/model_catalogue.h"
#include "engine/engine.h"
#include "engine/object.h"
#include "platform/render/atmosphere.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_shape.h"
#include "platform/render/model_shapes.h"
#include "platform/render/render_list.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_visuals.h"
#include "platform/vehicle/wheel_collider.h"

namespace {

using platform::MeshKey;
using platform::RenderPass;

// Position is local, so with a parent it is an offset from that parent. The shape is returned so a
// test can set its size or add components through its object.
platform::MeshShape* model(eng::Engine& e, const char* name, const char* kind, glm::vec3 at, eng::GameObject* parent = nullptr,
                           eng::Color color = {0.8f, 0.2f, 0.1f, 1.0f}) {
  eng::GameObject* o = e.createObject(name, parent);
  o->setLocalPosition(at);
  auto* s = o->addComponent<platform::MeshShape>();
  s->shape = kind;
  s->color = color;
  return s;
}

// The model batches of a part's finish, in the opaque pass.
std::vector<const platform::RenderBatch*> batchesOf(const platform::RenderList& list, const char* modelName,
                                                    art::Finish finish) {
  // The pointers reach into the list, so the caller has to keep that list in a variable for as
  // long as it uses them.
  std::vector<const platform::RenderBatch*> out;
  const int m = art::modelIndex(modelName);
  // A batch carries no finish of its own: it is looked up in the catalogue through the batch's
  // model and part index.
  for (const auto& b : list.pass(RenderPass::Opaque))
    if (b.mesh.kind == MeshKey::Kind::Model && b.mesh.model == m &&
        art::catalogueModel(m).parts[static_cast<size_t>(b.mesh.part)].finish == finish)
      out.push_back(&b);
  return out;
}

// Each test gets its own engine holding a single camera, and places its shapes around z = 10 in
// that camera's view.
class ModelShapes : public testing::Test {
 protected:
  // The atmosphere belongs to the world, not to this engine, so a night set by one test would
  // otherwise carry over into the next.
  void TearDown() override { platform::clearWorldAtmosphere(); }
  eng::Engine e;
  // Must stay declared after the engine, since members are built in order and this one creates its
  // object there.
  const platform::Camera& cam = *e.createObject("Camera")->addComponent<platform::Camera>();
};

TEST_F(ModelShapes, EveryPartIsABatchSharedByEveryShapeOfTheModel) {
  model(e, "A", "pickup", {0, 0, 10});
  model(e, "B", "pickup", {4, 0, 10}, nullptr, {0.2f, 0.5f, 0.8f, 1});
  const platform::RenderList list = platform::gatherRenderList(e, cam, 320, 180);
  const int pickup = art::modelIndex("pickup");
  int parts = 0;
  for (const auto& b : list.pass(RenderPass::Opaque)) {
    ASSERT_EQ(b.mesh.kind, MeshKey::Kind::Model);
    EXPECT_EQ(b.mesh.model, pickup);
    EXPECT_EQ(b.instances.size(), 2u) << "both pickups in one draw";
    ++parts;
  }
  // With two instances in each batch, a matching count means no part was left out or split by the
  // two colours.
  EXPECT_EQ(parts, platform::modelPartCount(pickup));
  // Paint takes each shape's colour; trim keeps its own.
  const auto paint = batchesOf(list, "pickup", art::Finish::Paint);
  ASSERT_FALSE(paint.empty());
  // Relies on instances keeping the order of creation: red 0.8 is A's, and blue 0.8 in the next
  // line is B's.
  EXPECT_NEAR(paint[0]->instances[0].color.r, 0.8f, 1e-5f);
  EXPECT_NEAR(paint[0]->instances[1].color.b, 0.8f, 1e-5f);
  const auto fixed = batchesOf(list, "pickup", art::Finish::Fixed);
  ASSERT_FALSE(fixed.empty());
  // The shapes' own reds are 0.8 and 0.2, so equal values show that neither reached the trim.
  EXPECT_EQ(fixed[0]->instances[0].color.r, fixed[0]->instances[1].color.r);
}

TEST_F(ModelShapes, AWheelIsDrawnWhereItsPhysicsWheelIs) {
  platform::MeshShape* body = model(e, "Jeep", "jeep", {0, 1, 10});
  body->object().addComponent<platform::VehicleController>();
  platform::MeshShape* tyre = model(e, "WheelFR", "wheel", {0.85f, -0.15f, 1.35f}, &body->object());
  tyre->size = {0.84f, 0.35f, 0.84f};
  tyre->object().setLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)));
  auto* wheel = tyre->object().addComponent<platform::WheelCollider>();
  // The second figure, 0.11, is the suspension length that the height check at the end expects.
  wheel->setState({true, 0.11f, 0.8f, 0.3f});

  const platform::RenderList list = platform::gatherRenderList(e, cam, 320, 180);
  const auto tyres = batchesOf(list, "wheel", art::Finish::Fixed);
  ASSERT_FALSE(tyres.empty());
  // Size is multiplied in last, so it scales the tyre along its own axes before the pose turns and
  // moves it.
  const glm::mat4 expected =
      glm::scale(platform::posedWheelTransform(*wheel, tyre->object().worldMatrix(), body->object().worldMatrix()),
                 tyre->size);
  const glm::mat4& drawn = tyres[0]->instances.back().model;
  for (int c = 0; c < 4; ++c) EXPECT_LT(glm::distance(drawn[c], expected[c]), 1e-5f) << "column " << c;
  // Body height 1, wheel offset -0.15 and suspension 0.11 give 0.74, a check that does not depend
  // on posedWheelTransform.
  EXPECT_NEAR(drawn[3].y, 1.0f - 0.15f - 0.11f, 1e-5f) << "down by the suspension's length";
}

TEST_F(ModelShapes, BrakeLampsShineWhileBraking) {
  platform::MeshShape* body = model(e, "Jeep", "jeep", {0, 1, 10});
  auto* controller = body->object().addComponent<platform::VehicleController>();
  // Gathers a new list at each call, as the glow is fixed when the list is made. The -1 for a
  // missing lamp would pass the "below 0.5" checks, so the batch count is what reports it.
  auto brakeGlow = [&] {
    const platform::RenderList list = platform::gatherRenderList(e, cam, 320, 180);
    const auto lamps = batchesOf(list, "jeep", art::Finish::BrakeLamp);
    EXPECT_EQ(lamps.size(), 1u);
    return lamps.empty() ? -1.0f : list.materials[static_cast<size_t>(lamps[0]->material)].emissive;
  };
  EXPECT_LT(brakeGlow(), 0.5f);
  // The third input is the brake. No engine step follows, so the lamps have to answer to the input
  // itself.
  controller->setInput(0, 0, 1);
  EXPECT_FLOAT_EQ(brakeGlow(), 1.0f);
  controller->setInput(0, 0, 0);
  EXPECT_LT(brakeGlow(), 0.5f);
}

TEST_F(ModelShapes, HeadlampsShineOnTheHeadlightCarrierAtNight) {
  platform::MeshShape* mine = model(e, "Mine", "truck", {0, 1, 10});
  model(e, "Other", "truck", {5, 1, 10});
  // Collects one glow per instance, not per batch: a lit and an unlit lamp need different
  // materials and so cannot share a batch.
  auto headGlow = [&] {
    std::vector<float> glow;
    const platform::RenderList list = platform::gatherRenderList(e, cam, 320, 180);
    for (const auto* b : batchesOf(list, "truck", art::Finish::Headlamp))
      for (size_t i = 0; i < b->instances.size(); ++i) glow.push_back(list.materials[static_cast<size_t>(b->material)].emissive);
    return glow;
  };
  for (float g : headGlow()) EXPECT_LT(g, 0.5f) << "by day";
  platform::Atmosphere night = platform::starryNightAtmosphere();
  night.headlightCarrier = mine->object().handle();
  platform::setWorldAtmosphere(night);
  const std::vector<float> glow = headGlow();
  // Also guards the daytime loop, which would pass without checking anything if no headlamp were
  // found.
  ASSERT_EQ(glow.size(), 2u);
  EXPECT_EQ(std::count(glow.begin(), glow.end(), 1.0f), 1) << "only the carrier's";
}

TEST_F(ModelShapes, CoinsSpinWithTheGameClock) {
  model(e, "Coin", "coin", {0, 0, 10}, nullptr, {0.95f, 0.8f, 0.1f, 1});
  // The third column of the model matrix is the coin's own z axis in the world; normalizing takes
  // out its size. Without a batch both readings are zero, and the comparison fails.
  auto facing = [&] {
    const platform::RenderList list = platform::gatherRenderList(e, cam, 320, 180);
    const auto b = batchesOf(list, "coin", art::Finish::Glow);
    return b.empty() ? glm::vec3(0) : glm::normalize(glm::vec3(b[0]->instances[0].model[2]));
  };
  const glm::vec3 before = facing();
  e.step(0.25);
  // Two unit vectors 0.3 apart differ by about 17 degrees, the least turn accepted for a quarter
  // of a second.
  EXPECT_GT(glm::distance(facing(), before), 0.3f);
  const platform::RenderList list = platform::gatherRenderList(e, cam, 320, 180);
  for (const auto& b : list.pass(RenderPass::Opaque)) {
    if (art::catalogueModel(b.mesh.model).parts[static_cast<size_t>(b.mesh.part)].finish == art::Finish::Glow) {
      EXPECT_GT(list.materials[static_cast<size_t>(b.material)].emissive, 0.0f) << "markers glow even by day";
    }
  }
}

TEST_F(ModelShapes, SeeThroughModelsAreSortedWithTheTransparentPass) {
  // The alpha of 0.5 has to send the whole model to the transparent pass, not just the parts that
  // take the shape's colour.
  model(e, "Ghost", "jeep", {0, 1, 10}, nullptr, {1, 1, 1, 0.5f});
  const platform::RenderList list = platform::gatherRenderList(e, cam, 320, 180);
  EXPECT_TRUE(list.pass(RenderPass::Opaque).empty());
  EXPECT_EQ(static_cast<int>(list.pass(RenderPass::Transparent).size()), platform::modelPartCount(art::modelIndex("jeep")));
}

TEST(ModelPartVertices, FaceNormalsPointOutOfEachPart) {
  for (int m = 0; m < art::modelCount(); ++m)
    for (int p = 0; p < platform::modelPartCount(m); ++p) {
      const auto& v = platform::modelPartVertices(m, p);
      ASSERT_EQ(v.size() % 3, 0u);
      ASSERT_FALSE(v.empty()) << art::modelName(m) << " part " << p;
      // Every three vertices form a triangle. The cross product of its edges gives the side its
      // winding faces, which must lie within about 2.5 degrees of the stored normal. A triangle
      // without area yields NaN and fails too.
      for (size_t i = 0; i < v.size(); i += 3) {
        const glm::vec3 n = glm::cross(v[i + 1].position - v[i].position, v[i + 2].position - v[i].position);
        EXPECT_GT(glm::dot(glm::normalize(n), v[i].normal), 0.999f);
      }
    }
  // A model or part index out of range gives an empty mesh.
  EXPECT_TRUE(platform::modelPartVertices(-1, 0).empty());
  EXPECT_TRUE(platform::modelPartVertices(0, 999).empty());
}

TEST(ModelShapePicking, AModelIsHitWithinItsBounds) {
  platform::ShapeInstance s;
  s.model = art::modelIndex("truck");
  s.objectToWorld = glm::translate(glm::mat4(1.0f), glm::vec3(0, 0, 10));
  const art::Bounds b = art::catalogueModel(s.model).bounds();
  const auto hit = platform::rayHitDistance(platform::Ray{{0, 0.2f, 0}, {0, 0, 1}}, s);
  ASSERT_TRUE(hit.has_value());
  // The ray starts at z = 0, so the distance is the z of the nearest face: a min.z of -2 would
  // give 8.
  EXPECT_NEAR(*hit, 10.0f + b.min.z, 1e-3f) << "met at the back of its bounds";
  // The same ray moved 3 to the side passes the truck by.
  EXPECT_FALSE(platform::rayHitDistance(platform::Ray{{3, 0.2f, 0}, {0, 0, 1}}, s).has_value());
}

}  // namespace
