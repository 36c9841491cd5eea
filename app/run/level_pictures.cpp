// level_pictures.cpp - rendering, caching and handing out the levels' pictures.
#include "run/level_pictures.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <glm/gtc/quaternion.hpp>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <vector>

#include "art/level_picture_cache.h"
#include "content/json_file.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "game/level_picture.h"
#include "platform/physics/scenery_collider.h"
#include "platform/physics/terrain_collider.h"
#include "platform/render/atmosphere.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/services.h"

namespace runner {
namespace {

namespace fs = std::filesystem;

// Turns a level's scene file into the sprite for its button, by way of a plan, a cache lookup and,
// failing that, a render. planLevel gathers the asset paths, the viewpoint and a key;
// LevelPictures::picture compares that key with the cached file and calls renderLevel when the
// cache has nothing usable. Rendering swaps the world atmosphere and the current engine for a
// while and puts both back afterwards. Finished sprites stay in a map owned by the object that the
// installed callback holds.
std::string readText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Gives nothing unless the key holds an array of exactly three numbers, so [1, 2] is refused as a
// whole and the caller decides on a default.
std::optional<glm::vec3> vec3Of(const nlohmann::json& o, const char* key) {
  const auto it = o.find(key);
  if (it == o.end() || !it->is_array() || it->size() != 3) return std::nullopt;
  for (const auto& v : *it)
    if (!v.is_number()) return std::nullopt;
  return glm::vec3((*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>());
}

// The result points into `o`, so the parsed document must outlive it. The first child with the
// name wins.
const nlohmann::json* childNamed(const nlohmann::json& o, const char* name) {
  const auto it = o.find("children");
  if (it == o.end() || !it->is_array()) return nullptr;
  for (const auto& c : *it)
    if (c.is_object() && c.value("name", "") == name) return &c;
  return nullptr;
}

// What a level's picture is made of, read from its scene file.
struct LevelPlan {
  // `scenery` stays empty for a level that names none; both the key and the render test for that.
  fs::path terrain, scenery;
  glm::vec3 terrainAt{0.0f};
  glm::vec3 start{0.0f}, ahead{0, 0, 1};  // the route's first waypoint and one further on
  uint64_t key = 0;                       // changes with the level's files and the viewpoint
};

// `level` is 0-based while the files count from 1, so level 0 reads level1.json. Only an
// unreadable level or a missing heightmap gives no plan, with `problem` filled in; missing scenery
// or route leaves the defaults in place.
std::optional<LevelPlan> planLevel(const std::string& scenesDir, int level, std::string& problem) {
  const fs::path folder = fs::path(scenesDir) / "gameplay";
  const fs::path file = folder / ("level" + std::to_string(level + 1) + ".json");
  const std::string text = readText(file);
  // readText gives the same empty string for a file that cannot be opened and for one with no
  // content, so both end here.
  if (text.empty()) {
    problem = file.string() + ": cannot be read";
    return std::nullopt;
  }
  std::vector<std::string> errors;
  const std::optional<nlohmann::json> root = content::parseJsonText(text, file.string(), errors);
  if (!root || !root->is_object()) {
    problem = errors.empty() ? file.string() + ": not a level" : errors.front();
    return std::nullopt;
  }
  LevelPlan plan;
  const nlohmann::json* terrain = childNamed(*root, "Terrain");
  const nlohmann::json* scenery = childNamed(*root, "Scenery");
  const nlohmann::json* route = childNamed(*root, "Route");
  // A missing object, component or field and a field that is not text all come back as "", which
  // leaves callers one case to test.
  auto fieldOf = [](const nlohmann::json* o, const char* type, const char* field) -> std::string {
    if (!o || !o->contains("components") || !(*o)["components"].is_array()) return "";
    for (const auto& c : (*o)["components"])
      if (c.is_object() && c.value("type", "") == type && c.contains(field) && c[field].is_string())
        return c[field].get<std::string>();
    return "";
  };
  const std::string heightmap = fieldOf(terrain, "TerrainCollider", "heightmap");
  if (heightmap.empty()) {
    problem = file.string() + ": no Terrain with a heightmap";
    return std::nullopt;
  }
  plan.terrain = folder / heightmap;
  // `terrain` cannot be null here: a null object would have given an empty heightmap and returned
  // above.
  plan.terrainAt = vec3Of(*terrain, "position").value_or(glm::vec3(0.0f));
  const std::string sceneryFile = fieldOf(scenery, "SceneryCollider", "file");
  if (!sceneryFile.empty()) plan.scenery = folder / sceneryFile;
  std::vector<glm::vec3> points;
  if (route && route->contains("children") && (*route)["children"].is_array())
    for (const auto& w : (*route)["children"])
      if (auto p = vec3Of(w, "position")) points.push_back(*p);
  // The view aims at the fourth point, or the last of a shorter route: ten points use index 3,
  // three points use index 2. With fewer than two there is no direction to take, and the plan
  // keeps its origin and +z.
  if (points.size() >= 2) {
    plan.start = points.front();
    plan.ahead = points[std::min<size_t>(3, points.size() - 1)];
  }
  std::error_code ec;
  // The error-code form of file_size does not throw; for a file it cannot measure it returns the
  // largest value of its type, which then goes into the key.
  const uint64_t sizes[2] = {static_cast<uint64_t>(fs::file_size(plan.terrain, ec)),
                             plan.scenery.empty() ? 0 : static_cast<uint64_t>(fs::file_size(plan.scenery, ec))};
  // Each hash is fed into the next, so the key depends on the scene text, both asset sizes and the
  // view numbers together.
  plan.key = art::pictureHash(text.data(), text.size());
  plan.key = art::pictureHash(sizes, sizeof sizes, plan.key);
  // The camera distances, heights and field of view in renderLevel are not hashed themselves.
  // Change the last number along with them, or cached pictures of the old view still match.
  const int view[3] = {kLevelPictureWidth, kLevelPictureHeight, 2};  // 2: the viewpoint's recipe
  plan.key = art::pictureHash(view, sizeof view, plan.key);
  return plan;
}

// The level's ground and scenery in a world of their own, pictured from behind the start.
std::optional<art::LevelPictureFile> renderLevel(const LevelPlan& plan) {
  platform::Renderer& renderer = platform::renderer();
  // Saved because the atmosphere is shared with the running game. The code below has no early
  // return, so a failed picture also reaches the restore.
  const platform::Atmosphere before = platform::worldAtmosphere();
  platform::setWorldAtmosphere(platform::sunnyDayAtmosphere());
  std::optional<art::LevelPictureFile> out;
  {
    eng::Engine world;  // current while it lives; the game's engine is current again after
    // Each component gets its file before it joins (and wakes); nothing is switched on or
    // off, so the run's trace holds nothing of this world.
    eng::GameObject* ground = world.createObject("Terrain");
    ground->setPosition(plan.terrainAt);
    auto terrain = std::make_unique<platform::TerrainCollider>();
    terrain->heightmap = plan.terrain.string();
    ground->addComponent(std::move(terrain));
    if (!plan.scenery.empty()) {
      auto scenery = std::make_unique<platform::SceneryCollider>();
      scenery->file = plan.scenery.string();
      world.createObject("Scenery")->addComponent(std::move(scenery));
    }
    // Height is dropped so that a sloping route does not tilt the placement. Points that nearly
    // coincide fall back to +z, since normalizing a zero vector gives no usable direction.
    glm::vec3 along = plan.ahead - plan.start;
    along.y = 0.0f;
    along = glm::length(along) > 0.1f ? glm::normalize(along) : glm::vec3(0, 0, 1);
    // With the start at (0, 5, 0) heading +z, the eye is at (0, 16, -14) and the target at (0, 5,
    // 40), a gentle look down over the start.
    const glm::vec3 eye = plan.start - along * 14.0f + glm::vec3(0, 11.0f, 0);
    const glm::vec3 target = plan.start + along * 40.0f;
    eng::GameObject* view = world.createObject("PictureCamera");
    view->setPosition(eye);
    view->setRotation(glm::quatLookAtLH(glm::normalize(target - eye), glm::vec3(0, 1, 0)));
    auto* camera = view->addComponent<platform::Camera>();
    camera->fieldOfView = 55.0f;
    std::shared_ptr<platform::RenderTarget> picture =
        renderer.createRenderTarget(kLevelPictureWidth, kLevelPictureHeight, 24);
    if (picture && picture->width == kLevelPictureWidth && picture->height == kLevelPictureHeight) {
      renderer.renderCamera(*camera, picture.get());
      // Three bytes a pixel, 256 x 144 x 3 = 110592. A target of another size or without its
      // pixels read back leaves `out` empty, so no partial picture reaches the cache.
      if (picture->color.size() == static_cast<size_t>(kLevelPictureWidth) * kLevelPictureHeight * 3) {
        art::LevelPictureFile f;
        f.sourceKey = plan.key;
        f.width = kLevelPictureWidth;
        f.height = kLevelPictureHeight;
        f.rgb = picture->color;
        out = std::move(f);
      }
    }
  }
  // The inner engine is gone by now. `active` tells whether there was an atmosphere to put back or
  // the setting has to be cleared.
  if (before.active) platform::setWorldAtmosphere(before);
  else platform::clearWorldAtmosphere();
  return out;
}

// The pixels are copied into a texture of their own, so the sprite does not depend on `f`
// afterwards.
std::shared_ptr<platform::Sprite> spriteOf(const art::LevelPictureFile& f) {
  auto texture = std::make_shared<platform::Texture>(f.width, f.height, platform::TextureFormat::RGB24);
  texture->pixels = f.rgb;
  auto sprite = std::make_shared<platform::Sprite>();
  sprite->texture = std::move(texture);
  sprite->rect = {0, 0, static_cast<float>(f.width), static_cast<float>(f.height)};
  return sprite;
}

class LevelPictures {
 public:
  LevelPictures(std::string scenesDir, std::string cacheFolder)
      : scenesDir_(std::move(scenesDir)), cacheFolder_(std::move(cacheFolder)) {}

  std::shared_ptr<platform::Sprite> picture(int level) {
    if (level < 0 || level >= kLevelPictureCount) return nullptr;
    if (auto it = made_.find(level); it != made_.end()) return it->second;
    // This creates a null entry before any work is done. Every failure below leaves it null, and
    // the lookup above then returns null on later calls without repeating the work or the warning.
    // References into a std::map stay valid when other levels are added.
    std::shared_ptr<platform::Sprite>& slot = made_[level];  // tried once a run, picture or not
    std::string problem;
    const std::optional<LevelPlan> plan = planLevel(scenesDir_, level, problem);
    if (!plan) {
      eng::warn("level pictures: level " + std::to_string(level + 1) + ": " + problem + "; its button shows none");
      return nullptr;
    }
    const std::string path = cacheFolder_.empty() ? "" : levelPicturePath(cacheFolder_, level);
    art::LevelPictureFile file;
    if (!path.empty()) {
      switch (art::readLevelPicture(path, plan->key, file, problem)) {
        case art::PictureRead::Read:
          return slot = spriteOf(file);
        case art::PictureRead::Damaged:
          eng::warn("generated art: " + path + " is damaged (" + problem + "); the picture is made again");
          break;
        // An outdated or absent file is an ordinary case, so it goes on to the render without a
        // warning.
        case art::PictureRead::Stale:
        case art::PictureRead::Missing:
          break;
      }
    }
    std::optional<art::LevelPictureFile> made = renderLevel(*plan);
    if (!made) return nullptr;
    // A failed write costs only the cached copy; the picture just made is still shown.
    if (!path.empty() && !art::writeLevelPicture(path, *made, problem))
      eng::warn("generated art: " + problem + "; the picture is made again next time");
    return slot = spriteOf(*made);
  }

 private:
  std::string scenesDir_, cacheFolder_;
  std::map<int, std::shared_ptr<platform::Sprite>> made_;
};

}  // namespace

std::string levelPicturePath(const std::string& cacheFolder, int level) {
  return (fs::path(cacheFolder) / ("level-picture-" + std::to_string(level + 1) + ".cache")).string();
}

// Nothing is read or rendered here. The lambda's shared pointer keeps the LevelPictures object,
// and with it the sprites, alive for as long as the callback exists.
void installLevelPictures(const std::string& scenesDir, const std::string& cacheFolder) {
  auto pictures = std::make_shared<LevelPictures>(scenesDir, cacheFolder);
  frame::setLevelPictureSource([pictures](int level) { return pictures->picture(level); });
}

}  // namespace runner
