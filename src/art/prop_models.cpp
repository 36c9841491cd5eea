// prop_models.cpp - animals and the army truck.
#include "art/prop_models.h"

#include <glm/gtc/matrix_transform.hpp>

#include "art/palette.h"
#include "art/shape_helpers.h"

namespace art {
namespace {
using namespace palette;
// Builds three animals and a truck from boxes, rods and cylinders placed by hand. Each function
// feeds a ModelBuilder and returns its model, with y = 0 as the ground and the front towards +Z
// while building. Pieces off the centre line are mostly given for the +X side and mirrored by
// addPair. Paint pieces are white, so that multiplying by the prop's colour leaves that colour
// unchanged. Neighbouring pieces overlap or touch rather than being joined into one surface.
const glm::vec3 kFace{0.9f, 0.74f, 0.55f}, kEye{0.05f, 0.05f, 0.05f}, kPatch{0.5f, 0.3f, 0.14f};
const glm::vec3 kCanvas{0.45f, 0.47f, 0.32f}, kHorn{0.3f, 0.2f, 0.12f};
}  // namespace

Model monkeyModel() {
  ModelBuilder b("monkey");
  // The ends of a tapered box are half sizes followed by a centre offset: the shoulders are 0.32
  // wide and sit 0.03 forward of the hips.
  b.add(Finish::Paint, kWhite, taperedBox(0.35f, 0.85f, {0.2f, 0.16f}, {0.16f, 0.13f, 0, 0.03f}, 0.06f));
  b.add(Finish::Paint, kWhite, bevelBox({0.32f, 0.3f, 0.3f}, 0.08f), at({0, 1.0f, 0.05f}));
  b.add(Finish::Fixed, kFace, bevelBox({0.22f, 0.18f, 0.08f}, 0.03f), at({0, 0.97f, 0.2f}));
  b.addPair(Finish::Fixed, kEye, bevelBox({0.04f, 0.04f, 0.03f}, 0.01f), at({0.05f, 1.02f, 0.245f}));
  // A cylinder's axis is Y, so a quarter turn about Z lays it along X and the ear's flat faces
  // look sideways.
  b.addPair(Finish::Fixed, kFace, cylinder(0.06f, 0.04f, 8), at({0.18f, 1.02f, 0.04f}, {0, 0, 1}, 90.0f));
  b.addPair(Finish::Paint, kWhite, rod({0.2f, 0.78f, 0.02f}, {0.28f, 0.42f, 0.12f}, 0.05f), glm::mat4(1.0f));
  b.addPair(Finish::Paint, kWhite, rod({0.1f, 0.4f, 0.0f}, {0.14f, 0.05f, 0.08f}, 0.06f), glm::mat4(1.0f));
  b.add(Finish::Paint, kWhite, rod({0, 0.4f, -0.14f}, {0, 0.3f, -0.5f}, 0.035f));
  // The tail's second rod starts where the first ends, at (0, 0.3, -0.5); move both points
  // together.
  b.add(Finish::Paint, kWhite, rod({0, 0.3f, -0.5f}, {0, 0.62f, -0.62f}, 0.035f));
  return b.build();
}

Model gorillaModel() {
  ModelBuilder b("gorilla");
  // The top is wider than the bottom, half widths 0.5 against 0.36, which makes the chest broad.
  b.add(Finish::Paint, kWhite, taperedBox(0.7f, 1.75f, {0.36f, 0.28f}, {0.5f, 0.34f, 0, 0.08f}, 0.1f));
  b.add(Finish::Paint, kWhite, bevelBox({0.42f, 0.42f, 0.4f}, 0.1f), at({0, 1.95f, 0.2f}));
  b.add(Finish::Fixed, glm::vec3(0.3f, 0.28f, 0.27f), bevelBox({0.3f, 0.2f, 0.12f}, 0.04f), at({0, 1.88f, 0.4f}));
  b.add(Finish::Paint, kWhite, bevelBox({0.4f, 0.08f, 0.1f}, 0.03f), at({0, 2.04f, 0.38f}));
  b.addPair(Finish::Fixed, glm::vec3(0.8f, 0.6f, 0.2f), bevelBox({0.05f, 0.04f, 0.03f}, 0.01f), at({0.08f, 1.98f, 0.405f}));
  // Long arms down to the knuckles, short legs.
  b.addPair(Finish::Paint, kWhite, rod({0.48f, 1.6f, 0.1f}, {0.58f, 0.15f, 0.3f}, 0.13f), glm::mat4(1.0f));
  b.addPair(Finish::Paint, kWhite, bevelBox({0.22f, 0.16f, 0.26f}, 0.05f), at({0.58f, 0.08f, 0.34f}));
  b.addPair(Finish::Paint, kWhite, rod({0.2f, 0.8f, -0.05f}, {0.24f, 0.08f, 0.0f}, 0.14f), glm::mat4(1.0f));
  // It stands in the road, facing the vehicle that comes along it.
  Model m = b.build();
  // Half a turn about Y negates x and z, so the face at z = 0.4 ends up at -0.4. A rotation does
  // not mirror, so the winding stays as it is.
  const glm::mat4 facing = glm::rotate(glm::mat4(1.0f), glm::radians(180.0f), glm::vec3(0, 1, 0));
  for (ModelPart& p : m.parts) {
    // Appending adds to what a mesh already holds, so the turned copy goes into a fresh one that
    // then replaces the part's mesh.
    SolidMesh turned;
    turned.append(p.mesh, facing);
    p.mesh = std::move(turned);
  }
  return m;
}

Model giraffeModel() {
  ModelBuilder b("giraffe");
  // Legs, the body sloping down to the tail, a long neck leaning forward.
  for (float x : {-0.3f, 0.3f})
    for (float z : {-0.75f, 0.75f}) {
      // The body's 6 degree tilt puts its underside at about 1.88 over the front legs and 1.72
      // over the back ones. These heights carry the legs a little way into it, so no gap shows.
      const float top = z > 0 ? 2.05f : 1.85f;
      // The legs stand in place through the box's centre offsets, without a transform.
      b.add(Finish::Paint, kWhite, taperedBox(0.0f, top, {0.08f, 0.08f, x, z}, {0.12f, 0.12f, x, z}, 0.02f));
      b.add(Finish::Fixed, kHorn, bevelBox({0.17f, 0.1f, 0.17f}, 0.02f), at({x, 0.05f, z}));
    }
  // A negative turn about X raises the +Z end, the chest.
  b.add(Finish::Paint, kWhite, bevelBox({0.75f, 0.8f, 2.0f}, 0.18f), at({0, 2.2f, 0}, {1, 0, 0}, -6.0f));
  b.add(Finish::Paint, kWhite, taperedBox(0.0f, 2.2f, {0.2f, 0.26f}, {0.12f, 0.14f}, 0.04f), at({0, 2.35f, 0.85f}, {1, 0, 0}, 24.0f));
  b.add(Finish::Paint, kWhite, bevelBox({0.26f, 0.3f, 0.7f}, 0.08f), at({0, 4.45f, 1.95f}, {1, 0, 0}, 10.0f));
  b.add(Finish::Fixed, kFace, bevelBox({0.2f, 0.2f, 0.2f}, 0.05f), at({0, 4.36f, 2.3f}));
  b.addPair(Finish::Fixed, kHorn, rod({0.07f, 4.55f, 1.78f}, {0.09f, 4.8f, 1.72f}, 0.03f), glm::mat4(1.0f));
  b.addPair(Finish::Fixed, kEye, bevelBox({0.03f, 0.05f, 0.06f}, 0.01f), at({0.13f, 4.52f, 2.02f}));
  b.add(Finish::Paint, kWhite, rod({0, 2.35f, -1.0f}, {0, 1.5f, -1.15f}, 0.03f));
  // Patches on both flanks and up the neck.
  for (const glm::vec3& p : {glm::vec3(0.38f, 2.3f, 0.5f), glm::vec3(0.38f, 2.05f, -0.2f), glm::vec3(0.38f, 2.35f, -0.7f),
                             glm::vec3(0.38f, 1.95f, 0.55f)})
    b.addPair(Finish::Fixed, kPatch, bevelBox({0.04f, 0.26f, 0.3f}, 0.01f), at(p));
  for (float t : {0.35f, 0.65f}) {
    // A point on the neck's centre line: its base, plus t times its length of 2.2 along (0, cos
    // 24°, sin 24°). For t = 0.35 that is y = 3.05, z = 1.16. These numbers must follow the neck's
    // placement above if that changes.
    const glm::vec3 c = glm::vec3(0, 2.35f, 0.85f) + t * 2.2f * glm::vec3(0, 0.9135f, 0.4067f);
    b.addPair(Finish::Fixed, kPatch, bevelBox({0.04f, 0.2f, 0.16f}, 0.01f), at(c + glm::vec3(0.15f, 0, 0)));
  }
  return b.build();
}

Model armyTruckModel() {
  ModelBuilder b("armyTruck");
  b.add(Finish::Fixed, kUnderbody, bevelBox({1.4f, 0.3f, 7.0f}, 0.04f), at({0, 0.75f, 0.2f}));
  // A square cab with a flat windscreen, and the hood in front of it.
  b.add(Finish::Paint, kWhite, taperedBox(0.9f, 2.6f, {1.15f, 0.9f, 0, 2.55f}, {1.1f, 0.8f, 0, 2.5f}, 0.08f));
  b.add(Finish::Fixed, kGlass, bevelBox({1.9f, 0.55f, 0.06f}, 0.02f), at({0, 2.15f, 3.32f}));
  b.addPair(Finish::Fixed, kGlass, bevelBox({0.06f, 0.5f, 0.9f}, 0.02f), at({1.14f, 2.15f, 2.6f}));
  b.add(Finish::Paint, kWhite, taperedBox(0.9f, 1.75f, {1.05f, 0.55f, 0, 3.85f}, {1.0f, 0.5f, 0, 3.8f}, 0.08f));
  b.add(Finish::Fixed, kTrim, bevelBox({1.6f, 0.5f, 0.06f}, 0.02f), at({0, 1.35f, 4.4f}));
  roundLamp(b, Finish::Headlamp, kHeadlamp, {0.75f, 1.45f, 4.4f}, 0.12f);
  b.add(Finish::Fixed, kTrim, bevelBox({2.3f, 0.25f, 0.25f}, 0.05f), at({0, 0.85f, 4.45f}));
  // The bed and its canvas: straight sides under an arched roof.
  b.add(Finish::Paint, kWhite, bevelBox({2.4f, 0.5f, 5.0f}, 0.05f), at({0, 1.15f, -1.0f}));
  // The heights stack: the bed ends at 1.4, the canvas sides run from there to 2.9, and the roof
  // from 2.9 to 3.25.
  b.add(Finish::Fixed, kCanvas, bevelBox({2.36f, 1.5f, 4.8f}, 0.04f), at({0, 2.15f, -1.0f}));
  b.add(Finish::Fixed, kCanvas, taperedBox(2.9f, 3.25f, {1.18f, 2.4f, 0, -1.0f}, {0.75f, 2.4f, 0, -1.0f}, 0.04f));
  // The bars are 2.42 wide against the canvas's 2.36, so they stand out 0.03 on each side, over
  // the seam between sides and roof.
  for (float z : {-2.8f, -1.0f, 0.8f}) b.add(Finish::Fixed, kTrim, bevelBox({2.42f, 0.08f, 0.08f}, 0.02f), at({0, 2.9f, z}));
  b.addPair(Finish::BrakeLamp, kBrakeLamp, bevelBox({0.18f, 0.12f, 0.05f}, 0.015f), at({1.0f, 1.05f, -3.52f}));
  // Six wheels.
  for (float z : {2.6f, -0.6f, -2.4f})
    for (float x : {-1.1f, 1.1f}) {
      // The scale applies first, in the wheel's own frame where Y is the axle: radius 0.5 becomes
      // 0.55, the height of the centre, so the tyre rests on the ground, and width 1 becomes 0.4.
      // The turn then lays the axle along X.
      const glm::mat4 place = glm::scale(at({x, 0.55f, z}, {0, 0, 1}, 90.0f), glm::vec3(1.1f, 0.4f, 1.1f));
      b.add(Finish::Fixed, kTyre, tyre(0.5f, 1.0f, 12), place);
      // Slightly wider than the tyre, 0.424 against 0.4 after scaling, so the hub shows beyond the
      // sidewall.
      b.add(Finish::Fixed, kRim, rim(0.5f, 1.06f, 5), place);
    }
  return b.build();
}

}  // namespace art
