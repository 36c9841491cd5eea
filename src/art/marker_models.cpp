// marker_models.cpp - arches, flags, coins and the rope.
#include "art/marker_models.h"

#include "art/palette.h"
#include "art/shape_helpers.h"

namespace art {
namespace {

using namespace palette;
// Builds each marker from simple solids added to a ModelBuilder, every part with its own finish,
// colour and placement. The checkpoint and the finish gate share arch() and differ only in the
// banner hung between the posts. Dimensions are in metres and depend on one another, so a change
// to the arch constants moves posts, beam and banners together, while the literal offsets stay
// put.
constexpr float kArchHalfWidth = 6.7f;  // just clear of the 12 m track
constexpr float kArchHeight = 5.0f;

// A post of alternating white and marker-coloured bands, standing on the ground at x.
void stripedPost(ModelBuilder& b, float x, float height) {
  const int bands = 6;
  // A post of the arch is 5.6 high, so a band is about 0.933; the first is centred at 0.467 and
  // the last ends at 5.6.
  const float band = height / static_cast<float>(bands);
  for (int i = 0; i < bands; ++i) {
    const Finish f = i % 2 == 0 ? Finish::Glow : Finish::Fixed;
    const glm::vec3 c = i % 2 == 0 ? kWhite : kPole;
    b.add(f, c, bevelBox({0.34f, band, 0.34f}, 0.04f), at({x, band * (static_cast<float>(i) + 0.5f), 0}));
  }
  b.add(Finish::Fixed, kTrim, bevelBox({0.6f, 0.16f, 0.6f}, 0.04f), at({x, 0.08f, 0}));
}

void arch(ModelBuilder& b) {
  for (float x : {-kArchHalfWidth, kArchHalfWidth}) stripedPost(b, x, kArchHeight + 0.6f);
  // The beam spans y 5.55 to 5.69, so it overlaps the post tops at 5.6, and reaches x = 6.9, just
  // past their outer faces at 6.87.
  b.add(Finish::Fixed, kTrim, bevelBox({2 * kArchHalfWidth + 0.4f, 0.14f, 0.2f}, 0.04f), at({0, kArchHeight + 0.62f, 0}));
}

}  // namespace

Model checkpointModel() {
  ModelBuilder b("checkpoint");
  arch(b);
  // 12 m wide and from y 4.45 to 5.55, so its top edge meets the underside of the beam.
  b.add(Finish::Glow, kWhite, bevelBox({2 * kArchHalfWidth - 1.4f, 1.1f, 0.16f}, 0.06f), at({0, kArchHeight, 0}));
  // Chevrons on both faces of the banner point the way on.
  for (float z : {0.1f, -0.1f})
    for (float x : {-2.0f, 0.0f, 2.0f}) {
      // The two bars lean towards each other and meet at the top, making an upward chevron. At z =
      // 0.1 they reach 0.125, proud of the banner's face at 0.08.
      b.add(Finish::Fixed, kWhite, bevelBox({0.16f, 0.7f, 0.05f}, 0.01f), at({x - 0.2f, kArchHeight, z}, {0, 0, 1}, -40.0f));
      b.add(Finish::Fixed, kWhite, bevelBox({0.16f, 0.7f, 0.05f}, 0.01f), at({x + 0.2f, kArchHeight, z}, {0, 0, 1}, 40.0f));
    }
  return b.build();
}

Model finishModel() {
  ModelBuilder b("finish");
  arch(b);
  // A chequered banner: alternating squares, lit from within.
  const int columns = 12, rows = 2;
  // Squares come out 1 m wide, centred from x = -5.5 to 5.5; two rows of 0.55 fill the same 4.45
  // to 5.55 as the checkpoint's banner.
  const float w = (2 * kArchHalfWidth - 1.4f) / static_cast<float>(columns), h = 0.55f;
  for (int c = 0; c < columns; ++c)
    for (int r = 0; r < rows; ++r) {
      const bool dark = (c + r) % 2 == 0;
      const float x = -kArchHalfWidth + 0.7f + w * (static_cast<float>(c) + 0.5f);
      b.add(dark ? Finish::Fixed : Finish::Glow, dark ? kUnderbody : kWhite, bevelBox({w, h, 0.16f}, 0.0f),
            at({x, kArchHeight - 0.5f * h + h * static_cast<float>(r), 0}));
    }
  return b.build();
}

Model flagModel() {
  ModelBuilder b("flag");
  b.add(Finish::Fixed, kPole, cylinder(0.06f, 3.0f, 8));
  b.add(Finish::Fixed, kPole, cylinder(0.1f, 0.1f, 8), at({0, 1.52f, 0}));
  // A pennant flying from the top of the pole towards +X.
  b.add(Finish::Glow, kWhite, taperedBox(-0.45f, 0.45f, {0.02f, 0.03f, 0.02f, 0}, {0.02f, 0.03f, 0.02f, 0}, 0.0f),
        at({0, 1.05f, 0}));
  // Built upright, narrowing from y = 0 to 1.2; the quarter turn about Z then lays it along +X,
  // from 0.04 to 1.24.
  SolidMesh pennant = taperedBox(0.0f, 1.2f, {0.45f, 0.025f}, {0.02f, 0.025f}, 0.0f);
  b.add(Finish::Glow, kWhite, pennant, at({0.04f, 1.05f, 0}, {0, 0, 1}, -90.0f));
  return b.build();
}

Model coinModel() {
  ModelBuilder b("coin");
  b.spin(2.4f);
  // The quarter turn about X points the discs' axis along Z, so the coin stands on edge with its
  // rim 0.7 above the ground.
  const glm::mat4 face = at({0, 1.2f, 0}, {1, 0, 0}, 90.0f);
  b.add(Finish::Glow, kWhite, cylinder(0.5f, 0.1f, 20), face);
  // Thicker than the disc behind it (0.14 against 0.1), so it shows 0.02 proud on both faces; the
  // bar below, 0.18 deep, does the same again.
  b.add(Finish::Glow, glm::vec3(0.86f, 0.7f, 0.5f), cylinder(0.36f, 0.14f, 20), face);
  b.add(Finish::Glow, kWhite, bevelBox({0.12f, 0.42f, 0.18f}, 0.02f), at({0, 1.2f, 0}));
  return b.build();
}

Model ropeModel() {
  ModelBuilder b("rope");
  b.add(Finish::Fixed, glm::vec3(0.78f, 0.7f, 0.5f), rod({0, 0, -0.5f}, {0, 0, 0.5f}, 0.05f));
  return b.build();
}

}  // namespace art
