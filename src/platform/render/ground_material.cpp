// ground_material.cpp - texture arrays from the art library, splats from terrain maps.
#include "platform/render/ground_material.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>

#include "art/material_library.h"

namespace platform {
namespace {

// Metres one picture of each surface covers, by world::Surface: small enough for grain near
// the car, large enough that the repeat does not show from the chase camera.
constexpr float kTileMetres[world::kSurfaceCount] = {4.0f, 3.0f, 4.0f, 5.0f, 6.0f, 8.0f, 6.0f};
constexpr float kShine[world::kSurfaceCount] = {0.03f, 0.02f, 0.12f, 0.03f, 0.05f, 0.6f, 0.1f};

std::shared_ptr<TextureArray> arrayOf(const art::MaterialImages* materials, int count, bool normals) {
  auto out = std::make_shared<TextureArray>();
  if (count <= 0) return out;
  const std::vector<art::Image>& first = normals ? materials[0].normal : materials[0].colour;
  if (first.empty()) return out;
  out->width = first[0].width;
  out->height = first[0].height;
  out->layers = count;
  out->levels.resize(first.size());
  for (size_t level = 0; level < first.size(); ++level) {
    std::vector<uint8_t>& bytes = out->levels[level];
    for (int i = 0; i < count; ++i) {
      const std::vector<art::Image>& chain = normals ? materials[i].normal : materials[i].colour;
      // Every layer must match the first in size; one that does not leaves the array unusable.
      if (chain.size() != first.size() || chain[level].width != first[level].width ||
          chain[level].height != first[level].height || chain[level].channels != 4) {
        out->levels.clear();
        out->unusable = true;
        return out;
      }
      bytes.insert(bytes.end(), chain[level].pixels.begin(), chain[level].pixels.end());
    }
  }
  return out;
}

}  // namespace

std::shared_ptr<GroundTextures> groundTexturesFrom(const art::MaterialImages* materials, int count) {
  auto out = std::make_shared<GroundTextures>();
  out->colour = arrayOf(materials, count, false);
  out->normal = arrayOf(materials, count, true);
  for (int s = 0; s < world::kSurfaceCount; ++s) {
    out->tilesPerMetre[s] = 1.0f / kTileMetres[s];
    out->shine[s] = kShine[s];
  }
  return out;
}

std::shared_ptr<GroundTextures> groundTextures() {
  static std::once_flag once;
  static std::shared_ptr<GroundTextures> textures;
  std::call_once(once, [] {
    textures = groundTexturesFrom(art::processMaterials()->materials.data(), art::kGroundMaterialCount);
    // The arrays hold the only copy the process needs: the library goes, and the arrays give
    // up their pixels once uploaded. Another context's upload remakes them from the library,
    // read again from the cache (or generated: the same pictures), and lets it go again.
    art::releaseProcessMaterials();
    if (textures->colour->levels.empty() || textures->normal->levels.empty()) return;
    // Both arrays are refilled from one reading of the library: a context uploads them together.
    const auto refillOf = [](bool normals, std::weak_ptr<TextureArray> self, std::weak_ptr<TextureArray> sibling) {
      return [normals, self, sibling](TextureArray& out) {
        const std::shared_ptr<const art::MaterialLibrary> lib = art::processMaterials();
        art::releaseProcessMaterials();
        out.levels = std::move(arrayOf(lib->materials.data(), art::kGroundMaterialCount, normals)->levels);
        if (self.lock().get() != &out) return;  // a copy's refill remakes the copy alone
        if (const std::shared_ptr<TextureArray> other = sibling.lock(); other && other->levels.empty())
          other->levels = std::move(arrayOf(lib->materials.data(), art::kGroundMaterialCount, !normals)->levels);
      };
    };
    textures->colour->refill = refillOf(false, textures->colour, textures->normal);
    textures->normal->refill = refillOf(true, textures->normal, textures->colour);
  });
  return textures;
}

namespace {

// Weights texture `which` (surfaces 4 * which .. 4 * which + 3) of `map`.
void fillSplatWeights(const world::TerrainMap& map, int which, Texture& tex) {
  const size_t points = static_cast<size_t>(map.columns) * static_cast<size_t>(map.rows);
  tex.pixels.assign(points * 4, 0);
  if (map.surfaces.size() < points) return;
  // Texture rows are bottom-up and grid rows run with z: row r of the grid is texel row r.
  for (size_t i = 0; i < points; ++i) {
    const int surface = map.surfaces[i] < world::kSurfaceCount ? map.surfaces[i] : 0;
    if (surface / 4 == which) tex.pixels[i * 4 + static_cast<size_t>(surface % 4)] = 255;
  }
}

// The cells of `map` as SurfaceSplat::pairs describes them.
void fillSplatPairs(const world::TerrainMap& map, Texture& tex) {
  const size_t points = static_cast<size_t>(map.columns) * static_cast<size_t>(map.rows);
  tex.pixels.assign(points * 4, 0);
  if (map.surfaces.size() < points || map.columns <= 0 || map.rows <= 0) return;
  const auto surfaceAt = [&](int c, int r) {
    c = std::min(c, map.columns - 1), r = std::min(r, map.rows - 1);
    const uint8_t s = map.surfaces[static_cast<size_t>(r) * map.columns + c];
    return s < world::kSurfaceCount ? s : uint8_t{0};
  };
  for (int r = 0; r < map.rows; ++r)
    for (int c = 0; c < map.columns; ++c) {
      const uint8_t corner[4] = {surfaceAt(c, r), surfaceAt(c + 1, r), surfaceAt(c, r + 1), surfaceAt(c + 1, r + 1)};
      uint8_t mask[world::kSurfaceCount] = {};
      int count[world::kSurfaceCount] = {};
      for (int k = 0; k < 4; ++k) {
        mask[corner[k]] |= static_cast<uint8_t>(1 << k);
        ++count[corner[k]];
      }
      int first = -1, second = -1;
      for (int s = 0; s < world::kSurfaceCount; ++s) {
        if (count[s] == 0) continue;
        if (first < 0 || count[s] > count[first]) {
          second = first;
          first = s;
        } else if (second < 0 || count[s] > count[second]) {
          second = s;
        }
      }
      uint8_t* texel = &tex.pixels[(static_cast<size_t>(r) * map.columns + c) * 4];
      texel[0] = static_cast<uint8_t>(first);
      texel[1] = static_cast<uint8_t>(second < 0 ? first : second);
      texel[2] = mask[first];
      texel[3] = second < 0 ? uint8_t{0} : mask[second];
    }
}

}  // namespace

namespace {

// The splat's frame and its textures, sized, their pixels not yet made.
SurfaceSplat emptySplat(const world::TerrainMap& map) {
  SurfaceSplat splat;
  splat.cellSize = map.cellSize;
  splat.width = static_cast<float>(map.columns) * map.cellSize;
  splat.depth = static_cast<float>(map.rows) * map.cellSize;
  for (auto& w : splat.weights) w = std::make_shared<Texture>(map.columns, map.rows, TextureFormat::RGBA32);
  splat.pairs = std::make_shared<Texture>(map.columns, map.rows, TextureFormat::RGBA32);
  for (auto* t : {splat.weights[0].get(), splat.weights[1].get(), splat.pairs.get()}) t->pixels = {};
  return splat;
}

}  // namespace

SurfaceSplat makeSurfaceSplat(const world::TerrainMap& map) {
  SurfaceSplat splat = emptySplat(map);
  for (int which = 0; which < 2; ++which) fillSplatWeights(map, which, *splat.weights[which]);
  fillSplatPairs(map, *splat.pairs);
  return splat;
}

std::shared_ptr<SurfaceSplat> surfaceSplat(const std::shared_ptr<const world::TerrainMap>& map) {
  if (!map) return nullptr;
  struct Kept {
    std::weak_ptr<const world::TerrainMap> map;
    std::shared_ptr<SurfaceSplat> splat;
  };
  static std::mutex mutex;
  static std::map<const world::TerrainMap*, Kept> kept;
  std::lock_guard<std::mutex> lock(mutex);
  for (auto it = kept.begin(); it != kept.end();) it = it->second.map.expired() ? kept.erase(it) : std::next(it);
  Kept& k = kept[map.get()];
  if (!k.splat) {
    k.map = map;
    k.splat = std::make_shared<SurfaceSplat>(emptySplat(*map));
    // Each texture is made from the map when first uploaded, and once on the GPU it need not
    // stay on the CPU (0.4 MB each for a large level): a program that never reads one (the low
    // detail reads the cells alone) never holds it. Another context remakes them from the map
    // while it lives.
    for (int which = 0; which < 2; ++which)
      k.splat->weights[which]->refill = [weak = std::weak_ptr<const world::TerrainMap>(map), which](Texture& tex) {
        if (const auto held = weak.lock()) fillSplatWeights(*held, which, tex);
      };
    k.splat->pairs->refill = [weak = std::weak_ptr<const world::TerrainMap>(map)](Texture& tex) {
      if (const auto held = weak.lock()) fillSplatPairs(*held, tex);
    };
  }
  return k.splat;
}

std::shared_ptr<SurfaceSplat> uniformSurfaceSplat(int surface) {
  if (surface < 0 || surface >= world::kSurfaceCount) return nullptr;
  static std::mutex mutex;
  static std::shared_ptr<SurfaceSplat> kept[world::kSurfaceCount];
  std::lock_guard<std::mutex> lock(mutex);
  std::shared_ptr<SurfaceSplat>& s = kept[surface];
  if (s) return s;
  s = std::make_shared<SurfaceSplat>();
  for (auto& w : s->weights) w = std::make_shared<Texture>(1, 1, TextureFormat::RGBA32);
  s->weights[surface / 4]->pixels[static_cast<size_t>(surface % 4)] = 255;
  s->pairs = std::make_shared<Texture>(1, 1, TextureFormat::RGBA32);
  s->pairs->pixels = {static_cast<uint8_t>(surface), static_cast<uint8_t>(surface), 15, 0};
  return s;
}

}  // namespace platform
