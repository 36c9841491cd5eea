// Every lit and sky variant builds in GLSL ES 3.00, the browser's dialect, on an OpenGL ES 3.0
// context of its own: ES is stricter than desktop GLSL (a global's initializer must be a
// constant, a uniform's precision must match in both stages), and the desktop tests compile
// the desktop dialect only.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/gl/gl_api.h"
#include "platform/render/gl/gl_program.h"
#include "platform/render/shader_source.h"
#include "support/gl_required.h"

namespace {

class GlEsVariants : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GL_UNAVAILABLE() << "no video: " << SDL_GetError();
    videoStarted = true;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    window = SDL_CreateWindow("es", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (window) context = SDL_GL_CreateContext(window);
    if (!context) GL_UNAVAILABLE() << "no OpenGL ES 3.0 context: " << SDL_GetError();
  }
  void TearDown() override {
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    // The desktop tests after this one set the same attributes up again for their own windows.
    SDL_GL_ResetAttributes();
    if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  static void expectBuilds(const std::string& what, const std::string& vertex, const std::string& fragment) {
    std::string error;
    const unsigned program =
        platform::buildGlProgram(platform::GlslDialect::Es300, vertex.c_str(), fragment.c_str(), error);
    EXPECT_NE(program, 0u) << what << ": " << error;
    if (program) glDeleteProgram(program);
  }

  bool videoStarted = false;
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
};

TEST_F(GlEsVariants, EveryLitAndSkyVariantBuildsInGlslEs) {
  const std::string version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  ASSERT_EQ(platform::dialectForVersionString(version), platform::GlslDialect::Es300) << version;
  using platform::ShaderDetail;
  // None, each alone, all, and all but each.
  std::vector<int> partSets{0, platform::kLitAllParts};
  for (int bit = 1; bit <= platform::kLitAllParts; bit <<= 1) {
    partSets.push_back(bit);
    partSets.push_back(platform::kLitAllParts & ~bit);
  }
  for (ShaderDetail detail : {ShaderDetail::Normal, ShaderDetail::Low}) {
    for (bool shadows : {true, false})
      for (platform::LitSurface surface : {platform::LitSurface::Plain, platform::LitSurface::Textured,
                                           platform::LitSurface::Ground, platform::LitSurface::FarGround})
        for (int parts : partSets)
          expectBuilds("lit, detail " + std::to_string(static_cast<int>(detail)) + ", shadows " +
                           std::to_string(shadows) + ", surface " + std::to_string(static_cast<int>(surface)) +
                           ", parts " + std::to_string(parts),
                       platform::litVertexSource(detail, shadows, surface, parts),
                       platform::litFragmentSource(detail, shadows, surface, parts));
    expectBuilds("sky, detail " + std::to_string(static_cast<int>(detail)), platform::kSkyVertexBody,
                 platform::shaderVariant(detail, platform::kSkyFragmentBody));
  }
}

}  // namespace
