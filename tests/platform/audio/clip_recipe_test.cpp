// The scene's clip table reaches the synthesiser as recipes, and both know the same sounds.
#include <gtest/gtest.h>

#include "content/clip_table.h"
#include "platform/audio/clip_recipe.h"
#include "platform/window/sdl/clip_recipes.h"

namespace {

// Compares the sound names the content side lists with the ones the platform lists, then fills a
// clip table by hand and checks what the platform's lookups return from it, including for an
// unknown name and for no table at all.
TEST(ClipRecipes, TheSceneAndTheSynthesiserKnowTheSameSounds) {
  EXPECT_EQ(content::clipSounds(), platform::clipSounds());
  for (const std::string& s : content::clipSounds()) EXPECT_TRUE(platform::isClipSound(s)) << s;
  EXPECT_FALSE(platform::isClipSound("engine"));
  EXPECT_TRUE(platform::isMusicSound("music"));
  EXPECT_FALSE(platform::isMusicSound("coin"));
}

TEST(ClipRecipes, EveryFieldIsHandedOver) {
  content::ClipTable table;
  // The two structs order their fields differently: the sound comes last in a ClipSpec but second
  // in a ClipRecipe, so the expected value below is no plain copy of this list.
  table.add(content::ClipSpec{"buzz", 233.0f, 3.0f, true, 0.4f, content::Wave::Square, "tone"});
  table.add(content::ClipSpec{"tune", 0.0f, 8.0f, true, 1.0f, content::Wave::Noise, "music"});
  const std::optional<platform::ClipRecipe> buzz = platform::findClipRecipe(&table, "buzz");
  ASSERT_TRUE(buzz);
  EXPECT_EQ(*buzz, (platform::ClipRecipe{"buzz", "tone", 233.0f, 3.0f, true, 0.4f, platform::Wave::Square}));
  EXPECT_EQ(platform::findClipRecipe(&table, "tune")->wave, platform::Wave::Noise);
  EXPECT_EQ(platform::findClipRecipe(&table, "tune")->sound, "music");
  EXPECT_FALSE(platform::findClipRecipe(&table, "none"));
  // A null table is valid input and finds nothing, just like an unknown name.
  EXPECT_FALSE(platform::findClipRecipe(nullptr, "buzz"));
  EXPECT_EQ(platform::clipRecipes(&table).size(), 2u);
  EXPECT_TRUE(platform::clipRecipes(nullptr).empty());
}

}  // namespace
