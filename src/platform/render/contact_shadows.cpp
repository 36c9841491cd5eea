// contact_shadows.cpp - picking the vehicles that sit on a soft patch, and its shape.
#include "platform/render/contact_shadows.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "art/model_catalogue.h"
#include "platform/render/scene_shapes.h"

namespace platform {
namespace {

// The soft rectangle's edge: full darkness this far inside the body's outline, none this far
// beyond the inner edge; and its reach under the floor (a car's clearance, then a jump). The
// floor is the model's lowest point: the body's underside, or the tyres' foot on a model that
// carries its own wheels (the trailer, the towed jeep), so it is dark from there down.
constexpr float kPatchInset = 0.35f, kPatchFade = 0.9f;
constexpr float kFloorFull = 0.9f, kFloorGone = 2.2f;

float contactSmoothstep(float a, float b, float x) {
  const float t = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

// Each model's bounds, measured once: a frame asks for a few of them.
const art::Bounds& contactModelBounds(int model) {
  static std::vector<art::Bounds> measured;
  static std::vector<bool> known;
  if (measured.empty()) {
    measured.resize(static_cast<size_t>(art::modelCount()));
    known.resize(measured.size(), false);
  }
  const auto i = static_cast<size_t>(model);
  if (!known[i]) {
    measured[i] = art::catalogueModel(model).bounds();
    known[i] = true;
  }
  return measured[i];
}

}  // namespace

bool castsContactShadow(int model) {
  if (model < 0 || model >= art::modelCount()) return false;
  const char* name = art::modelName(model);
  for (const char* vehicle : {"jeep", "pickup", "truck", "towedJeep", "trailer"})
    if (std::strcmp(name, vehicle) == 0) return true;
  return false;
}

ContactShadow contactShadowOf(const ShapeInstance& shape) {
  const art::Bounds& b = contactModelBounds(shape.model);
  const glm::mat4 m = shape.shapeToWorld();
  ContactShadow c;
  const glm::vec3 c0(m[0]), c1(m[1]), c2(m[2]);
  const float sx = glm::length(c0), sy = glm::length(c1), sz = glm::length(c2);
  if (sx > 1e-6f) c.right = c0 / sx;
  if (sy > 1e-6f) c.up = c1 / sy;
  if (sz > 1e-6f) c.forward = c2 / sz;
  c.floor = glm::vec3(m * glm::vec4(b.centre().x, b.min.y, b.centre().z, 1.0f));
  c.halfWidth = 0.5f * b.size().x * sx;
  c.halfLength = 0.5f * b.size().z * sz;
  return c;
}

std::vector<ContactShadow> nearestContactShadows(const std::vector<ShapeInstance>& shapes, const glm::vec3& eye) {
  std::vector<std::pair<float, const ShapeInstance*>> near;
  for (const ShapeInstance& s : shapes) {
    if (!castsContactShadow(s.model)) continue;
    const float d = glm::length(glm::vec3(s.objectToWorld[3]) - eye);
    if (d <= kContactShadowReach) near.emplace_back(d, &s);
  }
  std::stable_sort(near.begin(), near.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<ContactShadow> out;
  for (size_t i = 0; i < near.size() && i < static_cast<size_t>(kMaxContactShadows); ++i)
    out.push_back(contactShadowOf(*near[i].second));
  return out;
}

ContactReach contactReach(const ContactShadow& c) {
  // A patch darkens only inside its box: across and along within its fade beyond the inset
  // outline, and from just above the floor to kFloorGone below it (contactLight below). The
  // ball round that box, a little wider for rounding, holds every point it darkens.
  constexpr float kAbove = 0.2f;
  const float across = c.halfWidth - kPatchInset + kPatchFade, along = c.halfLength - kPatchInset + kPatchFade;
  const float depth = 0.5f * (kFloorGone + kAbove);
  ContactReach r;
  r.centre = c.floor - c.up * (0.5f * (kFloorGone - kAbove));
  r.radius = std::sqrt(across * across + along * along + depth * depth) * 1.01f + 0.01f;
  return r;
}

float contactLight(const std::vector<ContactShadow>& patches, const glm::vec3& p) {
  float light = 1.0f;
  for (const ContactShadow& c : patches) {
    const glm::vec3 d = p - c.floor;
    const glm::vec2 q(std::abs(glm::dot(d, c.right)), std::abs(glm::dot(d, c.forward)));
    const glm::vec2 outside = glm::max(q - glm::vec2(c.halfWidth, c.halfLength) + kPatchInset, glm::vec2(0.0f));
    const float footprint = 1.0f - contactSmoothstep(0.0f, kPatchFade, glm::length(outside));
    const float below = -glm::dot(d, c.up);
    const float reach = contactSmoothstep(-0.2f, 0.0f, below) * (1.0f - contactSmoothstep(kFloorFull, kFloorGone, below));
    light *= 1.0f - c.darkness * footprint * reach;
  }
  return light;
}

}  // namespace platform
