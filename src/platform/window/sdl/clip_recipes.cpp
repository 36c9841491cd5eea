// clip_recipes.cpp - one field at a time from the scene's description to the recipe.
#include "platform/window/sdl/clip_recipes.h"

namespace platform {

ClipRecipe clipRecipe(const content::ClipSpec& spec) {
  ClipRecipe r;
  r.name = spec.name;
  r.sound = spec.sound;
  r.tone = spec.tone;
  r.seconds = spec.seconds;
  r.loop = spec.loop;
  r.volume = spec.volume;
  // content::Wave and this namespace's Wave are separate enums, so a new wave needs a case here,
  // or r.wave keeps what ClipRecipe starts with.
  switch (spec.wave) {
    case content::Wave::Square: r.wave = Wave::Square; break;
    case content::Wave::Noise: r.wave = Wave::Noise; break;
    case content::Wave::Sine: r.wave = Wave::Sine; break;
  }
  return r;
}

std::vector<ClipRecipe> clipRecipes(const content::ClipTable* table) {
  std::vector<ClipRecipe> out;
  if (!table) return out;
  // The table's key is dropped because the recipe carries spec.name.
  for (const auto& [name, spec] : table->all()) out.push_back(clipRecipe(spec));
  return out;
}

// A null table and an unknown name both give nullopt, so callers cannot tell them apart.
std::optional<ClipRecipe> findClipRecipe(const content::ClipTable* table, const std::string& name) {
  const content::ClipSpec* spec = table ? table->find(name) : nullptr;
  if (!spec) return std::nullopt;
  return clipRecipe(*spec);
}

}  // namespace platform
