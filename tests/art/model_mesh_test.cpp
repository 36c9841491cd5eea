// Models made in code: every piece closed and facing out, the vehicles the size and shape the
// physics and the garage expect, each with the lamps its looks need.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <numeric>
#include <string>

#include "art/model_catalogue.h"
#include "art/solid_mesh.h"

namespace {

// The mesh's pieces: triangles joined by shared corners.
std::vector<art::SolidMesh> pieces(const art::SolidMesh& m) {
  // A union-find over corner indices, where a corner that is its own root stands for its whole
  // piece. Triangles (0,1,2) and (2,3,4) share corner 2: the first sets the roots of 1 and 2 to 0,
  // the second finds 0 through corner 2 and gives it to 3 and 4, so both form one piece. Corners
  // at the same position but with different indices are not joined.
  std::vector<uint32_t> root(m.positions.size());
  std::iota(root.begin(), root.end(), 0u);
  // Each lookup stores the root it found, which shortens later walks. The lambda calls itself, so
  // it needs a named std::function.
  std::function<uint32_t(uint32_t)> find = [&](uint32_t v) { return root[v] == v ? v : root[v] = find(root[v]); };
  for (const auto& t : m.triangles) {
    root[find(t[1])] = find(t[0]);
    root[find(t[2])] = find(t[0]);
  }
  std::map<uint32_t, art::SolidMesh> byRoot;
  // A second pass, because a root can still change until every triangle has been joined.
  for (const auto& t : m.triangles) {
    art::SolidMesh& p = byRoot[find(t[0])];
    p.positions = m.positions;  // indices stay valid; unused corners do not matter to the checks
    p.triangles.push_back(t);
  }
  std::vector<art::SolidMesh> out;
  for (auto& [r, p] : byRoot) out.push_back(std::move(p));
  return out;
}

TEST(SolidMesh, PrimitivesAreClosedWithOutwardFaces) {
  const struct {
    const char* what;
    art::SolidMesh mesh;
    float volume;  // expected, roughly
  } cases[] = {
      {"bevelled box", art::bevelBox({2, 1, 4}, 0.1f), 8.0f},
      {"box too small for its bevel", art::bevelBox({0.1f, 0.1f, 0.1f}, 0.5f), 0.00075f},
      {"tapered box", art::taperedBox(0, 1, {1, 1}, {0.5f, 0.5f, 0, 0.3f}, 0.05f), 2.33f},
      {"cylinder", art::cylinder(0.5f, 1, 16), 0.785f},
      {"tyre", art::tyre(0.5f, 0.4f, 12), 0.27f},
      {"rim", art::rim(0.5f, 0.4f, 5), 0.1f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_TRUE(art::isClosed(c.mesh));
    EXPECT_EQ(art::degenerateTriangles(c.mesh), 0);
    EXPECT_GT(art::signedVolume(c.mesh), 0.0f) << "faces point outwards";
    // The 25% margin leaves room for bevels and flat facets. The 2 by 1 by 4 box gives 8, and the
    // tapered one is a frustum with base 4 and top 1: (4 + 1 + sqrt(4 * 1)) / 3 = 2.33. For the
    // 0.1 cube the limit is about 0.00094, under the full 0.001, so a bevel wider than the box
    // must be cut down yet still take something off.
    EXPECT_NEAR(art::signedVolume(c.mesh), c.volume, 0.25f * c.volume);
  }
}

TEST(SolidMesh, MirroringKeepsTheFacesOutward) {
  art::SolidMesh m;
  // A scale of -1 on one axis reverses the winding of every triangle. Unless append turns it back,
  // the mesh stays closed but its volume comes out negative.
  m.append(art::bevelBox({1, 1, 1}, 0.1f), glm::scale(glm::mat4(1.0f), glm::vec3(-1, 1, 1)));
  EXPECT_TRUE(art::isClosed(m));
  EXPECT_GT(art::signedVolume(m), 0.0f);
}

TEST(SolidMesh, AnOpenOrInsideOutMeshFailsTheChecks) {
  art::SolidMesh open = art::bevelBox({1, 1, 1}, 0.1f);
  // Without one triangle, its three edges are left with a single neighbour each.
  open.triangles.pop_back();
  EXPECT_FALSE(art::isClosed(open));
  art::SolidMesh inverted = art::bevelBox({1, 1, 1}, 0.1f);
  // Swapping two corners turns a face over without changing which edges it shares, so the mesh
  // still counts as closed and only the sign of the volume tells.
  for (auto& t : inverted.triangles) std::swap(t[1], t[2]);
  EXPECT_TRUE(art::isClosed(inverted));
  EXPECT_LT(art::signedVolume(inverted), 0.0f);
}

TEST(ModelCatalogue, EveryPieceOfEveryModelIsClosedAndFacesOut) {
  ASSERT_GE(art::modelCount(), 10);
  for (int i = 0; i < art::modelCount(); ++i) {
    const art::Model& model = art::catalogueModel(i);
    SCOPED_TRACE(model.name);
    // Name and index must lead to each other, so two models cannot share a name.
    EXPECT_EQ(art::modelIndex(model.name), i);
    ASSERT_FALSE(model.parts.empty());
    for (const art::ModelPart& part : model.parts) {
      EXPECT_EQ(art::degenerateTriangles(part.mesh), 0);
      // Checked piece by piece, since a small inside-out piece would vanish in the positive volume
      // of the whole part.
      for (const art::SolidMesh& piece : pieces(part.mesh)) {
        EXPECT_TRUE(art::isClosed(piece));
        EXPECT_GT(art::signedVolume(piece), 0.0f);
      }
    }
  }
  EXPECT_EQ(art::modelIndex("no such model"), -1);
}

// The heights are measured from the ground, not from the model's root: with the ground at -0.7,
// the jeep's 1.6 to 2.1 means a top between y = 0.9 and 1.4.
struct VehicleCase {
  const char* name;
  float minHeight, maxHeight;  // the body's top above the ground, metres
};

class VehicleModel : public testing::TestWithParam<VehicleCase> {};

TEST_P(VehicleModel, FitsTheWheelsAndTheRoadWithItsLamps) {
  const art::Model& model = art::catalogueModel(art::modelIndex(GetParam().name));
  const art::Bounds b = model.bounds();
  const float ground = -0.7f;  // below the root at rest
  // Around the four wheels (x +-0.85 +- 0.18, z +-1.35 +- 0.42), no wider than a track lane.
  EXPECT_GT(b.size().x, 1.6f);
  // The outer faces of the wheels are 2 * (0.85 + 0.18) = 2.06 m apart, which lies inside the
  // allowed width.
  EXPECT_LT(b.size().x, 2.3f);
  EXPECT_GT(b.size().z, 3.8f);
  // The wheels reach over 2 * (1.35 + 0.42) = 3.54 m, so even the shortest body allowed, 3.8 m,
  // extends past them.
  EXPECT_LT(b.size().z, 4.8f);
  EXPECT_NEAR(b.centre().x, 0.0f, 0.1f);
  EXPECT_GT(b.min.y, ground) << "nothing below the wheels' ground";
  EXPECT_GT(b.max.y - ground, GetParam().minHeight);
  EXPECT_LT(b.max.y - ground, GetParam().maxHeight);
  auto has = [&](art::Finish f) {
    return std::any_of(model.parts.begin(), model.parts.end(), [f](const art::ModelPart& p) { return p.finish == f; });
  };
  EXPECT_TRUE(has(art::Finish::Paint));
  EXPECT_TRUE(has(art::Finish::Headlamp));
  EXPECT_TRUE(has(art::Finish::BrakeLamp));
  EXPECT_TRUE(has(art::Finish::ReverseLamp));
}

// Each name serves twice: as the catalogue key, where an unknown one gives index -1, and as the
// test's suffix, which may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Garage, VehicleModel,
                         testing::Values(VehicleCase{"jeep", 1.6f, 2.1f}, VehicleCase{"pickup", 1.7f, 2.1f},
                                         VehicleCase{"truck", 1.9f, 2.3f}),
                         [](const testing::TestParamInfo<VehicleCase>& tested) { return std::string(tested.param.name); });

// Only painted parts count, so a difference in lamps or trim cannot make two bodies pass as
// different shapes.
float paintVolume(const char* name) {
  float v = 0;
  for (const art::ModelPart& p : art::catalogueModel(art::modelIndex(name)).parts)
    if (p.finish == art::Finish::Paint) v += art::signedVolume(p.mesh);
  return v;
}

TEST(VehicleModel, TheThreeBodiesDifferInShape) {
  const float jeep = paintVolume("jeep"), pickup = paintVolume("pickup"), truck = paintVolume("truck");
  // The gap is measured against the larger of the two: volumes of 4.0 and 4.3 differ by 0.3, less
  // than the 0.43 needed, and would fail.
  EXPECT_GT(std::abs(jeep - pickup), 0.1f * std::max(jeep, pickup));
  EXPECT_GT(std::abs(pickup - truck), 0.1f * std::max(pickup, truck));
  EXPECT_GT(std::abs(jeep - truck), 0.1f * std::max(jeep, truck));
  // The heavy one stands tallest.
  EXPECT_GT(art::catalogueModel(art::modelIndex("truck")).bounds().max.y,
            art::catalogueModel(art::modelIndex("jeep")).bounds().max.y);
}

TEST(WheelModel, FillsTheUnitCylinderAlongY) {
  const art::Bounds b = art::catalogueModel(art::modelIndex("wheel")).bounds();
  EXPECT_NEAR(b.size().x, 1.0f, 0.02f);
  EXPECT_NEAR(b.size().z, 1.0f, 0.02f);
  EXPECT_NEAR(b.size().y, 1.06f, 0.02f) << "the hub stands a little proud of the tyre";
  // With the centre at the origin, the extra 0.06 of height is split evenly, 0.03 on each side.
  EXPECT_NEAR(glm::length(b.centre()), 0.0f, 1e-3f);
}

TEST(MarkerModel, TheCheckpointArchSpansTheTrackAboveTheCamera) {
  const art::Bounds b = art::catalogueModel(art::modelIndex("checkpoint")).bounds();
  EXPECT_GT(b.size().x, 12.5f) << "its posts stand clear of the 12 m track";
  EXPECT_NEAR(b.min.y, 0.0f, 1e-3f) << "it stands on the ground";
  EXPECT_GT(b.max.y, 5.0f) << "high over a follow camera 2.4 m up";
  EXPECT_LT(b.size().z, 1.0f);
}

// The rider is one figure from the seat to the crown (no head hanging over its shoulders), and
// in each of the game's vehicles, on the seat the level gives it, its crown stays under the
// highest part of the body: the jeep's roll bar, the cabs' roofs.
TEST(RiderModel, SitsInEachVehicleInOnePieceUnderItsTop) {
  const art::Model& rider = art::catalogueModel(art::modelIndex("rider"));
  std::vector<std::pair<float, float>> spans;  // each triangle's height range
  float crown = 0.0f;
  for (const art::ModelPart& part : rider.parts)
    for (const auto& t : part.mesh.triangles) {
      // Starts with an empty range, so the first corner sets both ends.
      float lo = 1e9f, hi = -1e9f;
      for (uint32_t i : t) lo = std::min(lo, part.mesh.positions[i].y), hi = std::max(hi, part.mesh.positions[i].y);
      spans.emplace_back(lo, hi);
      crown = std::max(crown, hi);
    }
  // Cuts the figure about every centimetre and asks for a triangle crossing each cut. If one part
  // ended at 0.50 m and the next began at 0.53 m, the cuts near 0.505, 0.515 and 0.525 would meet
  // nothing. Parts of all finishes are pooled, so one may bridge a gap in another.
  for (float y = 0.005f; y < crown; y += 0.01f) {
    const bool met = std::any_of(spans.begin(), spans.end(), [y](const auto& s) { return s.first <= y && y <= s.second; });
    EXPECT_TRUE(met) << "nothing of the rider at " << y << " m: a gap in the figure";
  }
  std::ifstream in(std::string(OFFROAD_SOURCE_DIR) + "/scenes/GamePlay.json");
  const nlohmann::json scene = nlohmann::json::parse(in);
  int seated = 0;
  for (const auto& root : scene["objects"]) {
    if (root.value("name", "") != "Jeeps") continue;
    // Reading a const json with [] requires the key to exist, so every vehicle listed here needs
    // both `components` and `children`.
    for (const auto& jeep : root["children"]) {
      std::string body;
      for (const auto& c : jeep["components"])
        if (c.value("type", "") == "MeshShape") body = c.value("shape", "");
      for (const auto& child : jeep["children"]) {
        if (child.value("name", "") != "Passanger") continue;
        // The y of the rider's position is taken as the seat's height in the vehicle's own frame,
        // the frame of the body's bounds. A seat at 0.2 with a crown at 1.0 puts the head at 1.2,
        // which must lie below bodyTop.
        const float seat = child["position"][1].get<float>();
        float bodyTop = -1e9f;
        for (const art::ModelPart& part : art::catalogueModel(art::modelIndex(body)).parts) bodyTop = std::max(bodyTop, art::bounds(part.mesh).max.y);
        EXPECT_LT(seat + crown, bodyTop) << body << ": the rider's head pokes out over the top";
        ++seated;
      }
    }
  }
  // Guards the loops above: a renamed object would match nothing, and the test would otherwise
  // pass without checking any rider.
  EXPECT_EQ(seated, 3) << "a rider in each of the three vehicles";
}

}  // namespace
