// The render list a camera's frame is drawn from: passes, instanced batches, back-to-front
// order of see-through things, materials and the sun; and the shader dialect lines.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "engine/engine.h"
#include "engine/object.h"
#include "platform/physics/terrain_collider.h"
#include "platform/render/atmosphere.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_shape.h"
#include "platform/render/render_list.h"
#include "platform/render/shader_source.h"
#include "platform/render/terrain_chunks.h"
#include "support/terrain_file_writer.h"

namespace {

using platform::RenderPass;

// Adds a grey shape to the engine and returns its component, through which a test can reach the
// object. An alpha below 1 makes it see-through, which sends it to the Transparent pass with a
// material of its own kind.
platform::MeshShape* shape(eng::Engine& e, const char* name, const char* kind, glm::vec3 at, float alpha = 1.0f) {
  eng::GameObject* o = e.createObject(name);
  o->setLocalPosition(at);
  auto* s = o->addComponent<platform::MeshShape>();
  s->shape = kind;
  s->color = {0.5f, 0.5f, 0.5f, alpha};
  return s;
}

// The camera keeps its default place and rotation; the tests put their shapes at positive z, ahead
// of it. The engine owns it, so the reference is good as long as the engine lives.
const platform::Camera& cameraAtOrigin(eng::Engine& e) {
  return *e.createObject("Camera")->addComponent<platform::Camera>();
}

// A handle whose object is gone gives "?", so a comparison fails with a readable name instead of
// following a null pointer.
std::string nameOf(eng::Engine& e, eng::Handle h) {
  eng::GameObject* o = eng::resolveObject(h);
  (void)e;
  return o ? o->name() : "?";
}

TEST(RenderList, OpaqueShapesShareOneInstancedBatchPerMesh) {
  eng::Engine e;
  const auto& cam = cameraAtOrigin(e);
  // The crates reach x = 49 at z = 10, about 78 degrees off straight ahead, and all 50 are still
  // expected in the batch.
  for (int i = 0; i < 50; ++i) shape(e, "Crate", "box", {static_cast<float>(i), 0, 10});
  shape(e, "Ball", "sphere", {0, 0, 5});
  shape(e, "Rock", "box", {1, 0, 5});
  // Switched off after it is set up, so the 51 boxes below are the 50 crates and the rock.
  shape(e, "Hidden", "box", {2, 0, 5})->object().setActive(false);
  auto* ground = e.createObject("Ground")->addComponent<platform::TerrainCollider>();
  // Two points and a width describe a strip of ground, with no heightmap file needed.
  ground->points = {{0, 0, 0}, {0, 0, 10}};
  ground->width = 4;

  const platform::RenderList list = platform::gatherRenderList(e, cam, 320, 180);
  const auto& opaque = list.pass(RenderPass::Opaque);
  ASSERT_EQ(opaque.size(), 3u) << "ground, boxes, spheres";
  EXPECT_EQ(opaque[0].mesh.kind, platform::MeshKey::Kind::Ground);
  // A ground mesh is keyed by its collider's handle, whereas boxes and spheres are keyed by shape
  // kind and can share.
  EXPECT_EQ(opaque[0].mesh.terrain, ground->handle());
  EXPECT_EQ(opaque[1].mesh.shape, platform::ShapeKind::Box);
  EXPECT_EQ(opaque[1].instances.size(), 51u) << "every active box, the inactive one left out";
  EXPECT_EQ(opaque[2].mesh.shape, platform::ShapeKind::Sphere);
  EXPECT_EQ(opaque[2].instances.size(), 1u);
  EXPECT_TRUE(list.pass(RenderPass::Transparent).empty());
  EXPECT_TRUE(list.pass(RenderPass::ShadowDepth).empty());
  EXPECT_TRUE(list.pass(RenderPass::Particles).empty());
  // The ground, box and sphere batches all point at this one material, because equal materials are
  // stored once.
  ASSERT_EQ(list.materials.size(), 1u);
  EXPECT_FALSE(list.materials[0].transparent);
  // No weather is set here, so the list gets one default sun and the camera's own background.
  ASSERT_EQ(list.lights.size(), 1u);
  EXPECT_EQ(list.lights[0].kind, platform::RenderLight::Kind::Directional);
  EXPECT_LT(list.lights[0].direction.y, 0.0f) << "the sun shines down";
  EXPECT_EQ(list.view.width, 320);
  EXPECT_FLOAT_EQ(list.view.background.b, cam.background.b);
}

TEST(RenderList, SeeThroughShapesAreSortedFarthestFirstWithTheirOwnMaterial) {
  eng::Engine e;
  const auto& cam = cameraAtOrigin(e);
  // Made in the order near, far, middle, so the expected order cannot come from the order of
  // creation.
  shape(e, "Near", "sphere", {0, 0, 3}, 0.6f);
  shape(e, "Far", "box", {0, 0, 30}, 0.6f);
  shape(e, "Middle", "sphere", {0, 0, 12}, 0.3f);
  shape(e, "Solid", "box", {0, 0, 8});
  const platform::RenderList list = platform::gatherRenderList(e, cam, 64, 64);
  const auto& t = list.pass(RenderPass::Transparent);
  // Middle and Near are both spheres and neighbours in the sorted order, yet they stay two
  // batches: merging see-through shapes would tie them to one depth and lose the sorting.
  ASSERT_EQ(t.size(), 3u);
  EXPECT_EQ(nameOf(e, t[0].instances[0].object), "Far");
  EXPECT_EQ(nameOf(e, t[1].instances[0].object), "Middle");
  EXPECT_EQ(nameOf(e, t[2].instances[0].object), "Near");
  EXPECT_GT(t[0].viewDepth, t[1].viewDepth);
  // A batch stores its material as an index into the list; at() turns a bad index into a failed
  // test instead of a stray read.
  EXPECT_TRUE(list.materials.at(static_cast<size_t>(t[0].material)).transparent);
  ASSERT_EQ(list.pass(RenderPass::Opaque).size(), 1u);
  EXPECT_FALSE(list.materials.at(static_cast<size_t>(list.pass(RenderPass::Opaque)[0].material)).transparent);
}

TEST(RenderList, MaterialsAreSharedWhenEqual) {
  platform::RenderList list;
  platform::Material a, b;
  b.color = {1, 0, 0, 1};
  // materialIndex returns the place of an equal material, or appends a new one: a gets 0, b gets
  // 1, and a asked for again gets 0 rather than 2.
  EXPECT_EQ(list.materialIndex(a), 0);
  EXPECT_EQ(list.materialIndex(b), 1);
  EXPECT_EQ(list.materialIndex(a), 0);
  // Differs from a in its texture alone, so a new index shows that the texture takes part in the
  // comparison.
  platform::Material textured = a;
  textured.texture = std::make_shared<platform::Texture>(4, 4, platform::TextureFormat::RGBA32, true);
  EXPECT_EQ(list.materialIndex(textured), 2);
  EXPECT_EQ(textured.texture->pixels.size(), 64u) << "four bytes a pixel";
}

// The world's weather reaches every camera's list as data: its sky colour as the clear colour,
// its sun, and at night two headlights on the carrier, none once it is hidden or gone.
TEST(RenderList, TheWorldsAtmosphereLightsTheListAndNightAddsHeadlights) {
  eng::Engine e;
  const auto& cam = cameraAtOrigin(e);
  eng::GameObject* car = e.createObject("Car");
  // The car is not turned, so it faces positive z; its lamps are therefore expected beyond z = 10
  // and pointing along z.
  car->setLocalPosition({0, 0, 10});
  struct Case {
    const char* name;
    platform::Atmosphere look;
    size_t spots;
  };
  // Night stands between day and rain, so the rain case also shows that the headlights go away
  // when the weather changes.
  for (const Case& c : {Case{"day", platform::sunnyDayAtmosphere(), 0}, Case{"night", platform::starryNightAtmosphere(), 2},
                        Case{"rain", platform::overcastRainAtmosphere(), 0}}) {
    // Copied because the case is const and the carrier has to be filled in with this engine's car.
    platform::Atmosphere look = c.look;
    look.headlightCarrier = car->handle();
    platform::setWorldAtmosphere(look);
    const platform::RenderList list = platform::gatherRenderList(e, cam, 64, 64);
    EXPECT_TRUE(list.atmosphere.active) << c.name;
    EXPECT_FLOAT_EQ(list.view.background.g, look.skyHorizon.g) << c.name << ": the fog's colour is the sky's";
    // The sun stays the first light at night too; the headlights are counted from the whole list.
    EXPECT_EQ(list.lights[0].direction, look.sunDirection) << c.name;
    size_t spots = 0;
    for (const auto& l : list.lights)
      if (l.kind == platform::RenderLight::Kind::Spot) {
        ++spots;
        EXPECT_GT(l.position.z, 10.0f) << c.name << ": ahead of the car's nose";
        EXPECT_GT(l.direction.z, 0.9f) << c.name << ": aimed where it drives";
      }
    EXPECT_EQ(spots, c.spots) << c.name;
  }
  car->setActive(false);
  EXPECT_EQ(platform::gatherRenderList(e, cam, 64, 64).lights.size(), 1u) << "a hidden car lights nothing";
  // The atmosphere belongs to the process, not to the engine, so leaving it set would change the
  // background and lights of later tests.
  platform::clearWorldAtmosphere();
  const platform::RenderList flat = platform::gatherRenderList(e, cam, 64, 64);
  EXPECT_FALSE(flat.atmosphere.active);
  EXPECT_FLOAT_EQ(flat.view.background.b, cam.background.b) << "no weather: the camera's own background";
}

// The ground's blended material is the dearest to shade: its chunks end the opaque pass,
// nearest first, behind whatever stands on it; a shorter ground reach draws them coarser.
TEST(RenderList, TheGroundEndsTheOpaquePassNearestFirstAndAShorterReachCoarsensIt) {
  // The process id in the name keeps test processes running side by side from writing the same
  // file.
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("render-list-ground-" + std::to_string(getpid()) + ".terrain");
  // 321 samples a side at 2 apart make a flat map 640 wide, so the eye at x = 320 stands over its
  // middle line.
  test_support::writeTerrainFile(file, {.side = 321, .cell = 2.0f}, [](uint32_t, uint32_t) { return uint16_t{0}; },
                                 [](uint32_t, uint32_t) { return uint8_t{1}; });
  {
    // The engine lives in an inner block so that it and its collider are gone before the file is
    // removed.
    eng::Engine e;
    auto* ground = e.createObject("Ground")->addComponent<platform::TerrainCollider>();
    ground->heightmap = file.string();
    // Stops here if the file did not load as a grid, since the chunk checks below would then mean
    // nothing.
    ASSERT_EQ(ground->form(), platform::TerrainCollider::Form::Grid);
    eng::GameObject* eye = e.createObject("Camera");
    eye->setLocalPosition({320, 20, 5});  // over the near edge, looking along the map
    const auto& cam = *eye->addComponent<platform::Camera>();
    shape(e, "Crate", "box", {320, 1, 20});
    shape(e, "Ball", "sphere", {322, 1, 30});

    const platform::RenderList list = platform::gatherRenderList(e, cam, 320, 180);
    const auto& opaque = list.pass(RenderPass::Opaque);
    const auto isGround = [&](const platform::RenderBatch& b) {
      return list.materials[static_cast<size_t>(b.material)].shader == "ground";
    };
    const auto firstGround = std::find_if(opaque.begin(), opaque.end(), isGround);
    ASSERT_EQ(firstGround - opaque.begin(), 2) << "the box and the ball come first";
    // At least four chunks are required, as an order among one or two would prove little.
    ASSERT_GT(opaque.end() - firstGround, 3) << "several chunks in view";
    for (auto b = firstGround; b != opaque.end(); ++b) {
      EXPECT_TRUE(isGround(*b)) << "nothing after the ground";
      if (b != firstGround) {
        // The reverse of the see-through order: with near chunks drawn first, the depth test can
        // drop the hidden parts of farther ones before they are shaded.
        EXPECT_GE(b->viewDepth, (b - 1)->viewDepth) << "nearest first";
      }
    }
    EXPECT_LT(firstGround->viewDepth, 25.0f) << "the chunk under the eye leads";

    const platform::RenderList coarse = platform::gatherRenderList(e, cam, 320, 180, platform::kAllScenery,
                                                                   platform::kLowDetailGroundReach);
    const auto& coarser = coarse.pass(RenderPass::Opaque);
    // The reach may change a chunk's level but not which chunks are drawn or their order, which is
    // what lets the loop below compare the two lists by index.
    ASSERT_EQ(coarser.size(), opaque.size()) << "the same chunks";
    int finer = 0, fewer = 0;
    for (size_t i = 0; i < opaque.size(); ++i) {
      if (opaque[i].mesh.kind != platform::MeshKey::Kind::Ground) continue;
      // A piece number holds both chunk and level: chunk times kTerrainLods plus level. Were there
      // 4 levels, piece 14 would be chunk 3 at level 2.
      const int chunk = opaque[i].mesh.piece / platform::kTerrainLods;
      EXPECT_EQ(coarser[i].mesh.piece / platform::kTerrainLods, chunk) << "in the same order";
      const int level = opaque[i].mesh.piece % platform::kTerrainLods, low = coarser[i].mesh.piece % platform::kTerrainLods;
      // A larger level is coarser. Each comparison adds 0 or 1, so these count the chunks that
      // went the wrong way and the right way.
      finer += low < level;
      fewer += low > level;
    }
    EXPECT_EQ(finer, 0) << "no chunk finer at the shorter reach";
    EXPECT_GT(fewer, 0) << "some chunk coarser";

    // The levels follow the view's size in pixels: a 3D view drawn at half size picks what the
    // full-size one picks at half the reach; a view larger than the reference adds no detail.
    const auto levels = [&](int w, int h, float reach) {
      // Collects the piece numbers in drawing order, so comparing two vectors checks chunks, order
      // and levels at once.
      std::vector<int> out;
      const platform::RenderList l = platform::gatherRenderList(e, cam, w, h, platform::kAllScenery, reach);
      for (const auto& b : l.pass(RenderPass::Opaque))
        if (b.mesh.kind == platform::MeshKey::Kind::Ground) out.push_back(b.mesh.piece);
      return out;
    };
    // The reference view. The other sizes below are 16:9 as well, so the same chunks are in view
    // and just the levels can differ.
    const std::vector<int> full = levels(1280, 720, 1.0f);
    EXPECT_EQ(levels(640, 360, 1.0f), levels(1280, 720, 0.5f)) << "half the size: half the reach";
    // Guards the check above: if size and reach were both ignored, that one would still pass.
    EXPECT_NE(levels(640, 360, 1.0f), full) << "and so coarser somewhere";
    // The size factor would be 2 here, but it is held at 1.
    EXPECT_EQ(levels(2560, 1440, 1.0f), full) << "twice the size: the reference's levels";
    // 64 of 1280 pixels would shrink the reach to 0.05; the lower bound takes over instead.
    EXPECT_EQ(levels(64, 36, 1.0f), levels(1280, 720, platform::kMinGroundViewReach)) << "a tiny picture: the floor";
  }
  std::filesystem::remove(file);
}

TEST(ShaderSource, VersionAndPrecisionFollowTheContext) {
  using platform::GlslDialect;
  using platform::ShaderStage;
  // The context's version string decides: one that names OpenGL ES, WebGL 2 included, gives Es300,
  // and anything else, even an empty string, gives Desktop330.
  EXPECT_EQ(platform::dialectForVersionString("4.5 (Core Profile) Mesa 22.3.6"), GlslDialect::Desktop330);
  EXPECT_EQ(platform::dialectForVersionString("OpenGL ES 3.0 Mesa 22.3.6"), GlslDialect::Es300);
  EXPECT_EQ(platform::dialectForVersionString("OpenGL ES 3.0 (WebGL 2.0)"), GlslDialect::Es300);
  EXPECT_EQ(platform::dialectForVersionString(""), GlslDialect::Desktop330);

  const std::string desktop = platform::composeShader(GlslDialect::Desktop330, ShaderStage::Fragment, "void main(){}");
  // rfind from position 0 is a "starts with" test. GLSL allows nothing but blanks and comments
  // before the version line, so its place matters as much as its text.
  EXPECT_EQ(desktop.rfind("#version 330 core\n", 0), 0u);
  EXPECT_EQ(desktop.find("precision"), std::string::npos);
  // ES fragment shaders have no default float precision and would not compile without this line;
  // the vertex stage gets the same one.
  for (ShaderStage stage : {ShaderStage::Vertex, ShaderStage::Fragment}) {
    const std::string es = platform::composeShader(GlslDialect::Es300, stage, "void main(){}");
    EXPECT_EQ(es.rfind("#version 300 es\nprecision highp float;\n", 0), 0u) << es;
    EXPECT_NE(es.find("void main(){}"), std::string::npos);
  }
  // The bodies carry no version line of their own: the dialect decides it.
  // ES gives shadow samplers no default precision: the head declares one.
  EXPECT_NE(platform::composeShader(GlslDialect::Es300, ShaderStage::Fragment, "").find("precision highp sampler2DShadow;"),
            std::string::npos);
  // A version line in a body would end up as a second one, below the composed head, and the shader
  // would not compile.
  for (const char* body : {platform::kLitVertexBody, platform::kLitFragmentBody, platform::kSkyVertexBody,
                           platform::kSkyFragmentBody, platform::kShadowDepthVertexBody,
                           platform::kShadowDepthFragmentBody})
    EXPECT_EQ(std::string(body).find("#version"), std::string::npos);
  // A variant's define comes after the dialect's lines, which must stay first in both dialects.
  using platform::LitSurface;
  using platform::ShaderDetail;
  // Every combination is composed: 2 dialects, 2 details, shadows on or off and 3 surfaces, 24
  // sources in all.
  for (GlslDialect dialect : {GlslDialect::Desktop330, GlslDialect::Es300})
    for (ShaderDetail detail : {ShaderDetail::Normal, ShaderDetail::Low})
      for (bool shadows : {true, false})
        for (LitSurface surface : {LitSurface::Plain, LitSurface::Textured, LitSurface::Ground}) {
          const std::string lit = platform::composeShader(dialect, ShaderStage::Fragment,
                                                          platform::litFragmentSource(detail, shadows, surface));
          EXPECT_EQ(lit.rfind("#version ", 0), 0u);
          // Compares two truths, so a define missing where it is needed and one present where it
          // is not both fail.
          EXPECT_EQ(lit.find("#define OFFROAD_LOW_DETAIL") != std::string::npos, detail == ShaderDetail::Low);
          EXPECT_EQ(lit.find("#define OFFROAD_NO_SHADOWS") != std::string::npos, !shadows);
          // With no precision line the define need only come after the start; otherwise it must
          // follow the last one, the shadow sampler's included. A variant without defines passes
          // too, since npos is larger than any position.
          EXPECT_GT(lit.find("#define"), lit.find("precision") == std::string::npos ? 0 : lit.rfind("precision"));
          // Each surface's program carries only its own work: the ground's blend in the ground's
          // alone, the texture tap in the textured one alone.
          EXPECT_EQ(lit.find("vec4 groundSurface(") != std::string::npos, surface == LitSurface::Ground);
          EXPECT_EQ(lit.find("#define OFFROAD_TEXTURED") != std::string::npos, surface == LitSurface::Textured);
        }
}

}  // namespace
