// vehicle_models.cpp - the three bodies, the towed jeep, the trailer and the wheel.
#include "art/vehicle_models.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "art/palette.h"
#include "art/shape_helpers.h"

namespace art {
namespace {

using namespace palette;
constexpr float kWheelY = -0.28f;  // wheel centres at rest, below the root
constexpr float kTrailerWheelY = -0.24f;

// A spare wheel standing upright, its axle along Z.
void spareWheel(ModelBuilder& b, const glm::vec3& centre, float r, float w) {
  const glm::mat4 place = at(centre, {1, 0, 0}, 90.0f);
  b.add(Finish::Fixed, kTyre, tyre(r, w, 10), place);
  b.add(Finish::Fixed, kRim, rim(r, w * 1.06f, 5), place);
}


void jeepBody(ModelBuilder& b) {
  // The tub and the hood in front of it, in paint.
  b.add(Finish::Paint, kWhite, taperedBox(-0.3f, 0.42f, {0.78f, 1.5f, 0, -0.3f}, {0.8f, 1.5f, 0, -0.3f}, 0.07f));
  b.add(Finish::Paint, kWhite, taperedBox(0.0f, 0.5f, {0.74f, 0.52f, 0, 1.5f}, {0.68f, 0.5f, 0, 1.48f}, 0.06f));
  b.add(Finish::Fixed, kUnderbody, bevelBox({1.3f, 0.2f, 3.5f}, 0.04f), at({0, -0.36f, 0.1f}));
  // Flat fenders over the wheels, the jeep's flared look.
  for (float z : {1.35f, -1.35f})
    b.addPair(Finish::Paint, kWhite, taperedBox(0.26f, 0.34f, {0.24f, 0.56f, 0.84f, z}, {0.22f, 0.54f, 0.84f, z}, 0.03f),
              glm::mat4(1.0f));
  // Grille with slots, round headlamps, amber indicators.
  b.add(Finish::Fixed, kTrim, bevelBox({1.16f, 0.4f, 0.08f}, 0.02f), at({0, 0.22f, 2.0f}));
  for (int i = -3; i <= 3; ++i)
    b.add(Finish::Paint, kWhite, bevelBox({0.06f, 0.3f, 0.04f}, 0.01f), at({0.09f * static_cast<float>(i), 0.22f, 2.04f}));
  roundLamp(b, Finish::Headlamp, kHeadlamp, {0.5f, 0.3f, 2.05f}, 0.11f);
  b.addPair(Finish::Fixed, kAmber, bevelBox({0.1f, 0.06f, 0.04f}, 0.01f), at({0.5f, 0.1f, 2.03f}));
  // Bumpers and side steps.
  b.add(Finish::Fixed, kTrim, bevelBox({1.86f, 0.16f, 0.16f}, 0.04f), at({0, -0.12f, 2.12f}));
  b.add(Finish::Fixed, kTrim, bevelBox({1.7f, 0.16f, 0.14f}, 0.04f), at({0, -0.12f, -1.87f}));
  b.addPair(Finish::Fixed, kTrim, bevelBox({0.14f, 0.05f, 0.9f}, 0.015f), at({0.84f, -0.2f, -0.1f}));
  // An open cabin: two seats, a rear bench, a raked windscreen.
  for (float x : {-0.38f, 0.38f}) {
    b.add(Finish::Fixed, kSeat, bevelBox({0.5f, 0.14f, 0.5f}, 0.04f), at({x, 0.49f, 0.32f}));
    b.add(Finish::Fixed, kSeat, bevelBox({0.5f, 0.55f, 0.12f}, 0.04f), at({x, 0.74f, 0.06f}, {1, 0, 0}, -8.0f));
  }
  b.add(Finish::Fixed, kSeat, bevelBox({1.3f, 0.14f, 0.5f}, 0.04f), at({0, 0.49f, -0.9f}));
  b.add(Finish::Fixed, kSeat, bevelBox({1.3f, 0.45f, 0.12f}, 0.04f), at({0, 0.7f, -1.16f}, {1, 0, 0}, -8.0f));
  const glm::mat4 screen = at({0, 0.7f, 0.98f}, {1, 0, 0}, -18.0f);
  b.add(Finish::Paint, kWhite, bevelBox({1.52f, 0.56f, 0.05f}, 0.02f), screen);
  b.add(Finish::Fixed, kGlass, bevelBox({1.36f, 0.42f, 0.07f}, 0.01f), screen);
  // The roll bar over the rear seats, with stays to the tail.
  b.addPair(Finish::Fixed, kTrim, rod({0.72f, 0.42f, -0.45f}, {0.72f, 1.2f, -0.45f}, 0.05f), glm::mat4(1.0f));
  b.addPair(Finish::Fixed, kTrim, rod({0.72f, 1.2f, -0.45f}, {0.72f, 0.42f, -1.6f}, 0.045f), glm::mat4(1.0f));
  b.add(Finish::Fixed, kTrim, rod({-0.76f, 1.2f, -0.45f}, {0.76f, 1.2f, -0.45f}, 0.055f));
  // The tail: lamps and the spare wheel.
  b.addPair(Finish::BrakeLamp, kBrakeLamp, bevelBox({0.2f, 0.15f, 0.05f}, 0.015f), at({0.62f, 0.25f, -1.81f}));
  b.addPair(Finish::ReverseLamp, kReverseLamp, bevelBox({0.09f, 0.11f, 0.05f}, 0.015f), at({0.42f, 0.25f, -1.81f}));
  spareWheel(b, {0, 0.2f, -2.0f}, 0.38f, 0.24f);
}

}  // namespace

Model jeepModel() {
  ModelBuilder b("jeep");
  jeepBody(b);
  return b.build();
}

Model pickupModel() {
  ModelBuilder b("pickup");
  // Body, hood and cab in paint; a glass band under the roof.
  b.add(Finish::Paint, kWhite, taperedBox(-0.3f, 0.38f, {0.82f, 2.0f}, {0.84f, 2.0f}, 0.07f));
  b.add(Finish::Paint, kWhite, taperedBox(0.3f, 0.54f, {0.8f, 0.6f, 0, 1.4f}, {0.74f, 0.55f, 0, 1.38f}, 0.05f));
  b.add(Finish::Paint, kWhite, taperedBox(0.3f, 0.56f, {0.84f, 0.62f, 0, 0.2f}, {0.82f, 0.62f, 0, 0.2f}, 0.04f));
  b.add(Finish::Fixed, kGlass, taperedBox(0.54f, 0.98f, {0.8f, 0.6f, 0, 0.22f}, {0.7f, 0.42f, 0, 0.0f}, 0.03f));
  b.add(Finish::Paint, kWhite, taperedBox(0.96f, 1.07f, {0.73f, 0.45f}, {0.69f, 0.41f}, 0.03f));
  b.add(Finish::Fixed, kUnderbody, bevelBox({1.4f, 0.2f, 3.7f}, 0.04f), at({0, -0.36f, 0}));
  // The open bed: walls, tailgate, a dark liner.
  b.addPair(Finish::Paint, kWhite, bevelBox({0.08f, 0.3f, 1.6f}, 0.02f), at({0.8f, 0.52f, -1.2f}));
  b.add(Finish::Paint, kWhite, bevelBox({1.68f, 0.3f, 0.08f}, 0.02f), at({0, 0.52f, -1.96f}));
  b.add(Finish::Fixed, kTrim, bevelBox({1.5f, 0.04f, 1.5f}, 0.01f), at({0, 0.39f, -1.2f}));
  // The roll bar behind the cab with a bar of lamps, and the spare standing against it.
  b.addPair(Finish::Fixed, kChrome, rod({0.68f, 0.38f, -0.56f}, {0.68f, 1.22f, -0.56f}, 0.05f), glm::mat4(1.0f));
  b.add(Finish::Fixed, kChrome, rod({-0.72f, 1.22f, -0.56f}, {0.72f, 1.22f, -0.56f}, 0.055f));
  b.addPair(Finish::Fixed, kChrome, rod({0.68f, 1.22f, -0.56f}, {0.68f, 0.45f, -1.4f}, 0.04f), glm::mat4(1.0f));
  for (float x : {0.15f, 0.45f}) b.addPair(Finish::Headlamp, kHeadlamp, bevelBox({0.16f, 0.1f, 0.08f}, 0.02f), at({x, 1.3f, -0.53f}));
  b.add(Finish::Fixed, kTrim, bevelBox({1.0f, 0.12f, 0.06f}, 0.02f), at({0, 1.3f, -0.58f}));
  spareWheel(b, {0, 0.78f, -0.8f}, 0.38f, 0.24f);
  // Front: grille, lamps, a chrome bumper; mirrors.
  b.add(Finish::Fixed, kTrim, bevelBox({1.2f, 0.26f, 0.06f}, 0.02f), at({0, 0.32f, 2.01f}));
  b.addPair(Finish::Headlamp, kHeadlamp, bevelBox({0.3f, 0.13f, 0.05f}, 0.02f), at({0.6f, 0.38f, 2.01f}));
  b.addPair(Finish::Fixed, kAmber, bevelBox({0.1f, 0.06f, 0.04f}, 0.01f), at({0.62f, 0.22f, 2.01f}));
  b.add(Finish::Fixed, kChrome, bevelBox({1.8f, 0.18f, 0.16f}, 0.05f), at({0, 0.0f, 2.06f}));
  b.add(Finish::Fixed, kChrome, bevelBox({1.75f, 0.16f, 0.14f}, 0.04f), at({0, 0.0f, -2.04f}));
  b.addPair(Finish::Fixed, kTrim, bevelBox({0.1f, 0.12f, 0.16f}, 0.02f), at({0.92f, 0.68f, 0.72f}));
  // Black flares over the wheels.
  for (float z : {1.35f, -1.35f})
    b.addPair(Finish::Fixed, kTrim, taperedBox(0.2f, 0.34f, {0.12f, 0.56f, 0.9f, z}, {0.08f, 0.5f, 0.88f, z}, 0.02f),
              glm::mat4(1.0f));
  // Tail lamps up the bed's rear corners.
  b.addPair(Finish::BrakeLamp, kBrakeLamp, bevelBox({0.1f, 0.26f, 0.05f}, 0.015f), at({0.78f, 0.52f, -2.0f}));
  b.addPair(Finish::ReverseLamp, kReverseLamp, bevelBox({0.09f, 0.08f, 0.05f}, 0.015f), at({0.78f, 0.3f, -2.0f}));
  return b.build();
}

Model truckModel() {
  ModelBuilder b("truck");
  // A tall, square body: lower body, a short hood, a long glasshouse with thick pillars.
  b.add(Finish::Paint, kWhite, taperedBox(-0.28f, 0.46f, {0.9f, 2.05f}, {0.9f, 2.05f}, 0.08f));
  b.add(Finish::Paint, kWhite, taperedBox(0.4f, 0.64f, {0.86f, 0.62f, 0, 1.43f}, {0.84f, 0.6f, 0, 1.43f}, 0.05f));
  b.add(Finish::Fixed, kGlass, taperedBox(0.45f, 1.14f, {0.86f, 1.4f, 0, -0.55f}, {0.8f, 1.3f, 0, -0.65f}, 0.03f));
  for (float z : {-0.4f, -1.25f, -1.88f})
    b.add(Finish::Paint, kWhite, taperedBox(0.45f, 1.14f, {0.875f, 0.08f, 0, z}, {0.815f, 0.08f, 0, z}, 0.02f));
  b.add(Finish::Paint, kWhite, taperedBox(1.12f, 1.24f, {0.84f, 1.34f, 0, -0.64f}, {0.8f, 1.3f, 0, -0.64f}, 0.04f));
  b.add(Finish::Fixed, kUnderbody, bevelBox({1.5f, 0.22f, 3.8f}, 0.04f), at({0, -0.36f, 0}));
  // Roof rack with lamps.
  b.addPair(Finish::Fixed, kTrim, bevelBox({0.06f, 0.08f, 2.5f}, 0.02f), at({0.76f, 1.32f, -0.64f}));
  for (float z : {-1.7f, -1.0f, -0.3f, 0.4f}) b.add(Finish::Fixed, kTrim, bevelBox({1.6f, 0.05f, 0.06f}, 0.01f), at({0, 1.3f, z}));
  for (float x : {0.2f, 0.55f}) roundLamp(b, Finish::Headlamp, kHeadlamp, {x, 1.42f, 0.52f}, 0.08f);
  // Heavy bull bar over the grille, round lamps, chunky bumpers.
  b.add(Finish::Fixed, kTrim, bevelBox({1.36f, 0.32f, 0.05f}, 0.02f), at({0, 0.44f, 2.06f}));
  roundLamp(b, Finish::Headlamp, kHeadlamp, {0.62f, 0.46f, 2.08f}, 0.12f);
  b.add(Finish::Fixed, kTrim, bevelBox({1.96f, 0.26f, 0.22f}, 0.05f), at({0, -0.06f, 2.13f}));
  b.addPair(Finish::Fixed, kTrim, rod({0.42f, 0.05f, 2.2f}, {0.42f, 0.62f, 2.2f}, 0.05f), glm::mat4(1.0f));
  b.add(Finish::Fixed, kTrim, rod({-0.6f, 0.6f, 2.2f}, {0.6f, 0.6f, 2.2f}, 0.05f));
  b.add(Finish::Fixed, kTrim, bevelBox({1.96f, 0.24f, 0.2f}, 0.05f), at({0, -0.08f, -2.1f}));
  // Snorkel up the right pillar.
  b.add(Finish::Fixed, kTrim, rod({0.95f, 0.4f, 0.78f}, {0.95f, 1.3f, 0.7f}, 0.065f));
  b.add(Finish::Fixed, kTrim, bevelBox({0.15f, 0.14f, 0.24f}, 0.03f), at({0.95f, 1.33f, 0.76f}));
  // Flares, steps, mirrors.
  for (float z : {1.35f, -1.35f})
    b.addPair(Finish::Fixed, kTrim, taperedBox(0.22f, 0.4f, {0.14f, 0.6f, 0.96f, z}, {0.1f, 0.54f, 0.94f, z}, 0.02f),
              glm::mat4(1.0f));
  b.addPair(Finish::Fixed, kMetal, bevelBox({0.2f, 0.06f, 0.9f}, 0.015f), at({0.95f, -0.26f, 0}));
  b.addPair(Finish::Fixed, kTrim, bevelBox({0.1f, 0.14f, 0.18f}, 0.02f), at({0.98f, 0.78f, 0.62f}));
  // Tail: tall lamps and the spare on the door.
  b.addPair(Finish::BrakeLamp, kBrakeLamp, bevelBox({0.15f, 0.34f, 0.05f}, 0.015f), at({0.78f, 0.64f, -2.06f}));
  b.addPair(Finish::ReverseLamp, kReverseLamp, bevelBox({0.12f, 0.1f, 0.05f}, 0.015f), at({0.78f, 0.34f, -2.06f}));
  spareWheel(b, {0, 0.7f, -2.15f}, 0.4f, 0.26f);
  return b.build();
}

Model towedJeepModel() {
  ModelBuilder body("towedJeep");
  jeepBody(body);
  const Model wheel = wheelModel();
  for (float x : {-0.85f, 0.85f})
    for (float z : {-1.35f, 1.35f})
      for (const ModelPart& p : wheel.parts)
        body.add(p.finish, p.colour, p.mesh,
                 glm::scale(at({x, kWheelY, z}, {0, 0, 1}, 90.0f), glm::vec3(0.84f, 0.35f, 0.84f)));
  // Smaller, and standing on the towed body's collider (its ground 0.4 m below its origin).
  Model m = body.build();
  const float k = 0.88f;
  const glm::mat4 fit = glm::scale(at({0, -0.4f - k * (kWheelY - 0.42f), 0}), glm::vec3(k));
  Model out;
  out.name = m.name;
  for (ModelPart& p : m.parts) {
    ModelPart q{p.finish, p.colour, {}};
    q.mesh.append(p.mesh, fit);
    out.parts.push_back(std::move(q));
  }
  return out;
}

Model trailerModel() {
  ModelBuilder b("trailer");
  // The bed: a floor, low boards all round in paint, a dark chassis under it.
  b.add(Finish::Fixed, kUnderbody, bevelBox({1.5f, 0.12f, 2.3f}, 0.03f), at({0, -0.08f, 0}));
  b.add(Finish::Paint, kWhite, bevelBox({1.62f, 0.06f, 2.42f}, 0.02f), at({0, 0.0f, 0}));
  b.addPair(Finish::Paint, kWhite, bevelBox({0.06f, 0.42f, 2.42f}, 0.02f), at({0.78f, 0.24f, 0}));
  for (float z : {-1.18f, 1.18f}) b.add(Finish::Paint, kWhite, bevelBox({1.62f, 0.42f, 0.06f}, 0.02f), at({0, 0.24f, z}));
  b.addPair(Finish::Fixed, kTrim, bevelBox({0.08f, 0.06f, 2.46f}, 0.02f), at({0.79f, 0.46f, 0}));
  // Mudguards over the wheels, outside the boards.
  b.addPair(Finish::Fixed, kTrim, bevelBox({0.28f, 0.05f, 0.86f}, 0.02f), at({0.9f, 0.18f, 0}));
  b.addPair(Finish::Fixed, kTrim, bevelBox({0.28f, 0.3f, 0.05f}, 0.02f), at({0.9f, 0.05f, 0.42f}));
  // The A-frame drawbar to the coupler, which sits on the towing vehicle's hitch.
  b.addPair(Finish::Fixed, kMetal, rod({0.62f, -0.1f, 1.15f}, {0.04f, -0.13f, 2.45f}, 0.045f), glm::mat4(1.0f));
  b.add(Finish::Fixed, kMetal, rod({0, -0.13f, 2.3f}, {0, -0.13f, 2.62f}, 0.06f));
  b.add(Finish::Fixed, kChrome, bevelBox({0.14f, 0.1f, 0.16f}, 0.03f), at({0, -0.1f, 2.6f}));
  // A jockey wheel folded up beside the drawbar.
  b.add(Finish::Fixed, kMetal, rod({0.22f, 0.1f, 1.8f}, {0.22f, -0.22f, 1.8f}, 0.035f));
  b.add(Finish::Fixed, kTyre, tyre(0.09f, 0.06f, 8), at({0.22f, -0.28f, 1.8f}, {0, 0, 1}, 90.0f));
  // Tail lamps and a reflector plate.
  b.addPair(Finish::Fixed, kBrakeLamp, bevelBox({0.18f, 0.1f, 0.04f}, 0.015f), at({0.6f, 0.34f, -1.22f}));
  b.add(Finish::Fixed, kAmber, bevelBox({0.5f, 0.08f, 0.03f}, 0.01f), at({0, 0.34f, -1.22f}));
  // The axle and its two wheels at rest, under the middle of the bed.
  b.add(Finish::Fixed, kUnderbody, rod({-0.86f, kTrailerWheelY, 0}, {0.86f, kTrailerWheelY, 0}, 0.04f));
  const Model wheel = wheelModel();
  for (float x : {-0.9f, 0.9f})
    for (const ModelPart& p : wheel.parts)
      b.add(p.finish, p.colour, p.mesh,
            glm::scale(at({x, kTrailerWheelY, 0}, {0, 0, 1}, 90.0f), glm::vec3(0.7f, 0.22f, 0.7f)));
  return b.build();
}

Model riderModel() {
  ModelBuilder b("rider");
  const glm::vec3 skin(0.86f, 0.66f, 0.5f), hair(0.2f, 0.14f, 0.1f), trousers(0.22f, 0.26f, 0.34f);
  // Seated, 0.62 m from the seat to the crown: under the jeep's roll bar and the cabs' roofs.
  // Torso, neck and head touch, so nothing of the figure hangs in the air.
  b.add(Finish::Paint, kWhite, taperedBox(0.0f, 0.38f, {0.19f, 0.12f}, {0.16f, 0.1f}, 0.04f));
  b.add(Finish::Fixed, trousers, bevelBox({0.34f, 0.13f, 0.4f}, 0.04f), at({0, 0.05f, 0.15f}));
  b.add(Finish::Fixed, skin, bevelBox({0.09f, 0.06f, 0.09f}, 0.02f), at({0, 0.4f, 0.0f}));
  b.add(Finish::Fixed, skin, bevelBox({0.18f, 0.2f, 0.2f}, 0.05f), at({0, 0.51f, 0.01f}));
  b.add(Finish::Fixed, hair, bevelBox({0.2f, 0.07f, 0.22f}, 0.03f), at({0, 0.6f, -0.01f}));
  // Arms reaching forward, hands on the wheel.
  b.addPair(Finish::Paint, kWhite, rod({0.18f, 0.33f, 0.0f}, {0.16f, 0.22f, 0.32f}, 0.045f), glm::mat4(1.0f));
  b.addPair(Finish::Fixed, skin, bevelBox({0.08f, 0.08f, 0.08f}, 0.02f), at({0.16f, 0.22f, 0.36f}));
  return b.build();
}

Model wheelModel() {
  ModelBuilder b("wheel");
  b.add(Finish::Fixed, kTyre, tyre(0.5f, 1.0f, 12));
  b.add(Finish::Fixed, kRim, rim(0.5f, 1.06f, 5));
  return b.build();
}

}  // namespace art
