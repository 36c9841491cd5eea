// What the ground's chunks cost when a level is first drawn (a headless run never pays it):
// laying out a level's terrain file in chunks (bounds, skirt depths) and making every piece's
// triangles, as the GL backend does once before uploading them.

#include <benchmark/benchmark.h>

#include <string>

#include "platform/render/terrain_chunks.h"
#include "world/terrain_map.h"

namespace {

std::shared_ptr<const world::TerrainMap> levelMap(int level) {
  std::string problem;
  return world::loadTerrainMap(std::string(OFFROAD_SOURCE_DIR) + "/scenes/gameplay/level" + std::to_string(level) +
                                   ".terrain",
                               problem);
}

void BM_LayOutChunks(benchmark::State& state) {
  const auto map = levelMap(static_cast<int>(state.range(0)));
  if (!map) return state.SkipWithError("no terrain file");
  for (auto _ : state) benchmark::DoNotOptimize(platform::chunkTerrainMap(map));
}
BENCHMARK(BM_LayOutChunks)->DenseRange(1, 5)->ArgName("level")->Unit(benchmark::kMillisecond);

void BM_MakeEveryPiece(benchmark::State& state) {
  const auto map = levelMap(static_cast<int>(state.range(0)));
  if (!map) return state.SkipWithError("no terrain file");
  const auto chunks = platform::chunkTerrainMap(map);
  size_t vertices = 0;
  for (auto _ : state) {
    vertices = 0;
    for (int p = 0; p < platform::terrainPieceCount(*chunks); ++p)
      vertices += platform::terrainPieceVertices(*chunks, p).size();
  }
  state.counters["pieces"] = platform::terrainPieceCount(*chunks);
  state.counters["triangles"] = static_cast<double>(vertices / 3);
  state.counters["MB"] = static_cast<double>(vertices * sizeof(platform::MeshVertex)) / 1e6;
}
BENCHMARK(BM_MakeEveryPiece)->DenseRange(1, 5)->ArgName("level")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
