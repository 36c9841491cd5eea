// material_cache.cpp - encoding, checking and decoding the material cache file.
#include "art/material_cache.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "art/cache_file.h"

namespace art {
namespace {

// Packs the generated base pictures into one checksummed block of bytes and unpacks them again.
// Writing encodes everything in memory before writeCacheFileWhole sees it; reading loads the whole
// file and leaves every check to decodeMaterialCache. The decoder trusts no field until the
// length, magic and checksum hold, then compares the version, and only then walks the materials.
// `out` is meaningful only with CacheRead::Read.
constexpr char kMagic[4] = {'O', 'R', 'M', 'C'};
constexpr size_t kHeader = 12;
constexpr uint32_t kLargestSide = 4096;

uint64_t fnv1a(const char* data, size_t size) {
  uint64_t h = 14695981039346656037ull;
  // Without the cast, a signed char of 0x80 or more would sign-extend and flip the upper bits of
  // the hash too.
  for (size_t i = 0; i < size; ++i) h = (h ^ static_cast<unsigned char>(data[i])) * 1099511628211ull;
  return h;
}

void putU32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

uint32_t getU32(const std::string& in, size_t at) {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(static_cast<unsigned char>(in[at + i])) << (8 * i);
  return v;
}

}  // namespace

std::string encodeMaterialCache(const std::vector<MaterialBase>& materials) {
  std::string out(kMagic, 4);
  putU32(out, kMaterialRecipeVersion);
  putU32(out, static_cast<uint32_t>(materials.size()));
  for (const MaterialBase& m : materials) {
    out.push_back(static_cast<char>(m.kind));
    out.append(3, '\0');
    // One side stands for both pictures, so colour and normal must be square and equal in size. A
    // single material of side 2 makes 12 + 8 + 16 + 16 + 8 = 60 bytes.
    putU32(out, static_cast<uint32_t>(m.colour.width));
    out.append(reinterpret_cast<const char*>(m.colour.pixels.data()), m.colour.pixels.size());
    out.append(reinterpret_cast<const char*>(m.normal.pixels.data()), m.normal.pixels.size());
  }
  const uint64_t sum = fnv1a(out.data(), out.size());
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((sum >> (8 * i)) & 0xFF));
  return out;
}

bool writeMaterialCache(const std::string& path, const std::vector<MaterialBase>& materials, std::string& problem) {
  return writeCacheFileWhole(path, encodeMaterialCache(materials), problem);
}

CacheRead decodeMaterialCache(const std::string& bytes, std::vector<MaterialBase>& out, std::string& problem) {
  out.clear();
  // The smallest file that passes is 20 bytes, header and checksum with no materials; it decodes
  // as Read with an empty list.
  if (bytes.size() < kHeader + 8 || std::memcmp(bytes.data(), kMagic, 4) != 0) {
    problem = "not a material cache (its first bytes are not \"ORMC\" or it is too short)";
    return CacheRead::Damaged;
  }
  uint64_t stored = 0;
  for (int i = 0; i < 8; ++i)
    stored |= static_cast<uint64_t>(static_cast<unsigned char>(bytes[bytes.size() - 8 + i])) << (8 * i);
  // Checked before the version, so a flipped bit in the version field counts as Damaged rather
  // than Stale.
  if (stored != fnv1a(bytes.data(), bytes.size() - 8)) {
    problem = "its checksum does not match its contents";
    return CacheRead::Damaged;
  }
  const uint32_t version = getU32(bytes, 4);
  if (version != kMaterialRecipeVersion) {
    problem = "made by recipe version " + std::to_string(version) + ", not " + std::to_string(kMaterialRecipeVersion);
    return CacheRead::Stale;
  }
  const uint32_t count = getU32(bytes, 8);
  const size_t end = bytes.size() - 8;
  size_t at = kHeader;
  for (uint32_t i = 0; i < count; ++i) {
    // `at` never passes `end`, because each advance is checked first; the unsigned subtraction
    // therefore cannot wrap.
    if (end - at < 8) {
      problem = "it ends inside material " + std::to_string(i);
      return CacheRead::Damaged;
    }
    const uint8_t kind = static_cast<uint8_t>(bytes[at]);
    // The side sits 4 bytes in, after the kind and its three padding bytes, which are not
    // examined.
    const uint32_t side = getU32(bytes, at + 4);
    at += 8;
    if (kind >= kMaterialKindCount || side == 0 || side > kLargestSide) {
      problem = "material " + std::to_string(i) + " has kind " + std::to_string(kind) + " and side " + std::to_string(side);
      return CacheRead::Damaged;
    }
    const size_t picture = static_cast<size_t>(side) * side * 4;
    // Halving what is left avoids doubling `picture`. For side 2 a picture is 16 bytes: 32 left
    // gives 16 and passes, 31 gives 15 and fails.
    if ((end - at) / 2 < picture) {
      problem = "it ends inside material " + std::to_string(i);
      return CacheRead::Damaged;
    }
    MaterialBase m;
    m.kind = static_cast<MaterialKind>(kind);
    m.colour = Image(static_cast<int>(side), static_cast<int>(side), 4);
    m.normal = Image(static_cast<int>(side), static_cast<int>(side), 4);
    std::memcpy(m.colour.pixels.data(), bytes.data() + at, picture);
    std::memcpy(m.normal.pixels.data(), bytes.data() + at + picture, picture);
    at += 2 * picture;
    out.push_back(std::move(m));
  }
  // The count must account for every byte up to the checksum; leftovers reject the whole list,
  // including materials already decoded.
  if (at != end) {
    problem = std::to_string(end - at) + " bytes follow the last material";
    out.clear();
    return CacheRead::Damaged;
  }
  return CacheRead::Read;
}

CacheRead readMaterialCache(const std::string& path, std::vector<MaterialBase>& out, std::string& problem) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened counts as Missing, with `out` and `problem` left as they were.
  if (!in) return CacheRead::Missing;
  std::ostringstream s;
  s << in.rdbuf();
  return decodeMaterialCache(s.str(), out, problem);
}

}  // namespace art
