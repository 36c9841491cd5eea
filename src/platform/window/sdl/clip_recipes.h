// clip_recipes.h - the scene's clip table handed to the audio backend as recipes, so that the
// audio layer never reads scene data itself.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "content/clip_table.h"
#include "platform/audio/clip_recipe.h"

namespace platform {

ClipRecipe clipRecipe(const content::ClipSpec& spec);
// Every clip of `table` (none for a null table), and one by name.
std::vector<ClipRecipe> clipRecipes(const content::ClipTable* table);
std::optional<ClipRecipe> findClipRecipe(const content::ClipTable* table, const std::string& name);

}  // namespace platform
