// The generated-art cache: a whole file is read back as written; a damaged one (flipped byte,
// cut short, wrong magic, trailing bytes) is caught and said so, a stale one is told apart, and
// loading over a damaged cache reports it once, makes the textures again and mends the file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "art/material_cache.h"
#include "art/material_library.h"

namespace {

namespace fs = std::filesystem;

// Exercises the art cache at two levels: encoding and decoding of byte strings in memory, and the
// library loader working on a real file in a temporary folder. The damage tests start from a good
// encoding, alter chosen bytes and, where the change has to get past the checksum, compute the
// last 8 bytes again. The library tests load one path several times in a fixed order, because what
// a load leaves on disk decides whether the next one reads or generates. The sets encoded here use
// 16-pixel pictures, which keeps the byte strings short.
std::vector<art::MaterialBase> smallSet() {
  std::vector<art::MaterialBase> out(2);
  out[0].kind = art::MaterialKind::Rock;
  out[1].kind = art::MaterialKind::Snow;
  for (auto& m : out) art::generateMaterialBase(m.kind, 16, m.colour, m.normal);
  return out;
}

// A file that cannot be opened gives an empty string, so callers that index into the result must
// know the file exists.
std::string readAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(MaterialCache, ReadsBackWhatWasWrittenAndCatchesDamage) {
  const std::vector<art::MaterialBase> set = smallSet();
  const std::string bytes = art::encodeMaterialCache(set);
  std::vector<art::MaterialBase> back;
  std::string problem;
  ASSERT_EQ(art::decodeMaterialCache(bytes, back, problem), art::CacheRead::Read) << problem;
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[1].kind, art::MaterialKind::Snow);
  EXPECT_EQ(back[0].colour, set[0].colour);
  EXPECT_EQ(back[1].normal, set[1].normal);

  struct Case {
    const char* name;
    std::string bytes;
    art::CacheRead expected;
    const char* says;
  };
  std::string flipped = bytes;
  // XOR with a non-zero mask changes the byte whatever it held; plain assignment could happen to
  // store the same value.
  flipped[bytes.size() / 2] ^= 0x10;
  std::string wrongMagic = bytes;
  wrongMagic[0] = 'X';
  std::string stale = bytes;
  // Byte 4 holds the low byte of the recipe version. The seal at the end is left as it was, so
  // this copy fails on its checksum before its version counts.
  stale[4] = static_cast<char>(art::kMaterialRecipeVersion + 1);
  const Case cases[] = {
      {"a flipped byte", flipped, art::CacheRead::Damaged, "checksum"},
      {"cut short", bytes.substr(0, bytes.size() - 100), art::CacheRead::Damaged, "checksum"},
      {"empty", "", art::CacheRead::Damaged, "not a material cache"},
      {"another file", wrongMagic, art::CacheRead::Damaged, "not a material cache"},
      // A stale version is only told apart from damage when its checksum holds.
      {"an older recipe", stale, art::CacheRead::Damaged, "checksum"},
  };
  // The expected messages fix the order of the decoder's checks: the magic first, then the
  // checksum, and only then the version.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared so that a message left by the previous case cannot satisfy the search below.
    problem.clear();
    EXPECT_EQ(art::decodeMaterialCache(c.bytes, back, problem), c.expected);
    EXPECT_NE(problem.find(c.says), std::string::npos) << problem;
    // The good decode above left two materials in `back`, so the first case also shows that a
    // failed decode empties its output.
    EXPECT_TRUE(back.empty());
  }
}

TEST(MaterialCache, StaleRecipesAndTrailingBytesAreToldApart) {
  // Re-sealed files: the checksum holds, so what is wrong inside shows.
  auto reseal = [](std::string body) {
    // Drops the old 8-byte seal and appends a new one: 64-bit FNV-1a over everything before it,
    // lowest byte first. A hash ending in hex 0A0B is stored starting 0B, 0A. The loop reads
    // unsigned chars, since a negative char would spread its sign over the upper bits of the hash.
    body.resize(body.size() - 8);
    uint64_t h = 14695981039346656037ull;
    for (unsigned char ch : body) h = (h ^ ch) * 1099511628211ull;
    for (int i = 0; i < 8; ++i) body.push_back(static_cast<char>((h >> (8 * i)) & 0xFF));
    return body;
  };
  const std::string bytes = art::encodeMaterialCache(smallSet());
  std::string stale = bytes;
  stale[4] = static_cast<char>(art::kMaterialRecipeVersion + 1);
  std::string longer = bytes;
  // Inserted in front of the seal, so that reseal cuts off the old seal and leaves all five extra
  // bytes after the last material.
  longer.insert(longer.size() - 8, "extra");
  std::string badKind = bytes;
  // Byte 12 is the first material's kind; 99 names none, and the message has to quote the number.
  badKind[12] = 99;
  std::vector<art::MaterialBase> back;
  std::string problem;
  EXPECT_EQ(art::decodeMaterialCache(reseal(stale), back, problem), art::CacheRead::Stale);
  EXPECT_EQ(art::decodeMaterialCache(reseal(longer), back, problem), art::CacheRead::Damaged);
  EXPECT_NE(problem.find("follow the last material"), std::string::npos) << problem;
  EXPECT_EQ(art::decodeMaterialCache(reseal(badKind), back, problem), art::CacheRead::Damaged);
  EXPECT_NE(problem.find("kind 99"), std::string::npos) << problem;
}

TEST(MaterialLibrary, ADamagedCacheIsReportedRegeneratedAndMended) {
  // The process id keeps test processes running at the same time out of each other's folders.
  const fs::path dir = fs::temp_directory_path() / ("offroad-art-" + std::to_string(getpid()));
  fs::create_directories(dir);
  const std::string path = art::materialCacheIn(dir.string());

  const art::MaterialLibrary first = art::loadMaterialLibrary(path);  // no cache yet: made and written
  EXPECT_FALSE(first.fromCache);
  EXPECT_EQ(first.notice, "");
  ASSERT_TRUE(fs::exists(path));

  const art::MaterialLibrary second = art::loadMaterialLibrary(path);
  EXPECT_TRUE(second.fromCache);
  for (int k = 0; k < art::kGroundMaterialCount; ++k) {
    EXPECT_EQ(second.materials[k].colour, first.materials[k].colour) << k;
    EXPECT_EQ(second.materials[k].normal, first.materials[k].normal) << k;
  }

  std::string bytes = readAll(path);
  bytes[bytes.size() / 3] ^= 0x5A;
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before the next load opens it.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
  const art::MaterialLibrary third = art::loadMaterialLibrary(path);
  EXPECT_FALSE(third.fromCache) << "never drawn from a damaged cache";
  EXPECT_NE(third.notice.find(path), std::string::npos) << third.notice;
  EXPECT_NE(third.notice.find("damaged"), std::string::npos) << third.notice;
  EXPECT_EQ(third.materials[3].colour, first.materials[3].colour);
  // A fourth load is what proves the mending: it can only come from the cache if the third one
  // wrote a good file over the damaged one.
  EXPECT_TRUE(art::loadMaterialLibrary(path).fromCache) << "the file was mended";
  fs::remove_all(dir);
}

// The library makes and keeps what the renderer reads, the ground's materials, and no object
// material; a cache of the previous library (which held those too) is remade without a warning.
TEST(MaterialLibrary, HoldsTheGroundAloneAndRemakesAnOlderCacheQuietly) {
  const fs::path dir = fs::temp_directory_path() / ("offroad-art-ground-" + std::to_string(getpid()));
  fs::create_directories(dir);
  const std::string path = art::materialCacheIn(dir.string());
  std::vector<art::MaterialBase> old = smallSet();
  // Bark stands for the object materials, so this cache differs from a current one in content as
  // well as in version.
  old.push_back({});
  old.back().kind = art::MaterialKind::Bark;
  art::generateMaterialBase(old.back().kind, 16, old.back().colour, old.back().normal);
  std::string bytes = art::encodeMaterialCache(old);
  bytes[4] = static_cast<char>(art::kMaterialRecipeVersion - 1);  // written by the previous version,
  uint64_t sum = 14695981039346656037ull;                          // whole (its FNV-1a sealed again)
  // Writing `i + 8 < size` stops before the seal without subtracting from an unsigned size. The
  // length has not changed, so the new sum overwrites the old seal in place.
  for (size_t i = 0; i + 8 < bytes.size(); ++i) sum = (sum ^ static_cast<unsigned char>(bytes[i])) * 1099511628211ull;
  for (int i = 0; i < 8; ++i) bytes[bytes.size() - 8 + i] = static_cast<char>((sum >> (8 * i)) & 0xFF);
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;

  const art::MaterialLibrary library = art::loadMaterialLibrary(path);
  EXPECT_FALSE(library.fromCache);
  EXPECT_EQ(library.notice, "") << "an older cache is stale, not damaged";
  std::vector<art::MaterialBase> written;
  std::string problem;
  // Reads the file directly, not through the library, to see what the load wrote in place of the
  // old cache.
  ASSERT_EQ(art::readMaterialCache(path, written, problem), art::CacheRead::Read) << problem;
  ASSERT_EQ(written.size(), static_cast<size_t>(art::kGroundMaterialCount));
  for (int k = 0; k < art::kGroundMaterialCount; ++k) {
    // Materials are stored in the order of their kinds, entry k holding kind k, which is what lets
    // other code index them by kind.
    EXPECT_EQ(static_cast<int>(written[static_cast<size_t>(k)].kind), k);
    EXPECT_FALSE(library.materials[static_cast<size_t>(k)].colour.empty()) << art::materialName(written[k].kind);
  }
  fs::remove_all(dir);
}

TEST(MaterialLibrary, TheProcessLibraryLetGoComesBackTheSameAndItsHoldersKeepTheirs) {
  const std::shared_ptr<const art::MaterialLibrary> held = art::processMaterials();
  ASSERT_TRUE(art::processMaterialsKept());
  // Compares pointers, not pictures: a second call has to hand out the very same library.
  EXPECT_EQ(art::processMaterials(), held) << "made once while kept";
  art::releaseProcessMaterials();
  EXPECT_FALSE(art::processMaterialsKept());
  EXPECT_FALSE(held->materials[0].colour.empty()) << "a holder's pictures outlive the release";
  const std::shared_ptr<const art::MaterialLibrary> again = art::processMaterials();
  // This comparison means something only because `held` is still alive: a new library cannot be
  // given the address of one that still exists.
  EXPECT_NE(again, held);
  for (int k = 0; k < art::kGroundMaterialCount; ++k) {
    EXPECT_EQ(again->materials[k].colour, held->materials[k].colour) << k;
    EXPECT_EQ(again->materials[k].normal, held->materials[k].normal) << k;
  }
  // Leaves no kept library behind for tests that run later in the same process.
  art::releaseProcessMaterials();
}

}  // namespace
