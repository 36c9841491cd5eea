// lit_parts.cpp - the lit shader's parts a batch needs.
#include "platform/render/lit_parts.h"

#include "platform/render/shader_source.h"

namespace platform {

// Starts from the bare look when the atmosphere is inactive, which also rules out the wet and
// sun-glow parts, then ORs in a flag for each further feature the lights, material or caller call
// for.
int litPartsFor(const RenderList& list, const Material& material, bool patchesReach) {
  const Atmosphere& a = list.atmosphere;
  int parts = a.active ? 0 : kLitBare;
  if (a.active && a.wetness != 0.0f) parts |= kLitWet;
  if (a.active && a.sunDisc != 0.0f) parts |= kLitSunGlow;
  if (material.emissive != 0.0f) parts |= kLitEmission;
  for (const RenderLight& l : list.lights)
    if (l.kind == RenderLight::Kind::Spot) parts |= kLitSpots;
  if (patchesReach) parts |= kLitContacts;
  return parts;
}

}  // namespace platform
