// smoke_driver.cpp - runs a fuzz harness without libFuzzer, for the normal test trees.
//
//   fuzz_smoke_NAME --runs N [--seed S] [--dict FILE] SEED_DIR_OR_FILE...
//
// Feeds the harness every seed file (folders are walked, in name order), then N inputs made
// by mutating the seeds: bit flips, random bytes, inserted, deleted and repeated spans,
// dictionary words and splices of two seeds. The mutations come from a fixed random seed, so
// a failing run fails the same way again. It has no coverage feedback: it exists so that every
// harness keeps building and running in `make test`, under the sanitizers in the ASan tree;
// the guided search is `make fuzz`. A crash or a sanitizer report ends the program with it.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

using Bytes = std::vector<uint8_t>;
constexpr size_t kMaxInput = 1 << 20;  // libFuzzer's default cap on an input

bool readFile(const std::filesystem::path& path, Bytes& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), {});
  if (out.size() > kMaxInput) out.resize(kMaxInput);
  return true;
}

// A libFuzzer dictionary: one `name="value"` a line, `#` comments, \\ \" and \xNN escapes.
std::vector<Bytes> readDictionary(const std::string& file) {
  std::vector<Bytes> words;
  std::ifstream in(file);
  if (!in) {
    std::fprintf(stderr, "%s: cannot read the dictionary\n", file.c_str());
    std::exit(2);
  }
  std::string line;
  while (std::getline(in, line)) {
    const size_t open = line.find('"'), close = line.rfind('"');
    if (line.empty() || line[0] == '#' || open == std::string::npos || close <= open) continue;
    Bytes word;
    for (size_t i = open + 1; i < close; ++i) {
      if (line[i] != '\\' || i + 1 >= close) {
        word.push_back(static_cast<uint8_t>(line[i]));
      } else if (line[i + 1] == 'x' && i + 3 < close) {
        word.push_back(static_cast<uint8_t>(std::strtoul(line.substr(i + 2, 2).c_str(), nullptr, 16)));
        i += 3;
      } else {
        word.push_back(static_cast<uint8_t>(line[++i]));
      }
    }
    if (!word.empty()) words.push_back(std::move(word));
  }
  return words;
}

void collectSeeds(const std::filesystem::path& where, std::vector<Bytes>& seeds) {
  namespace fs = std::filesystem;
  std::error_code ec;
  std::vector<fs::path> files;
  if (fs::is_directory(where, ec)) {
    for (auto it = fs::recursive_directory_iterator(where, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
      if (it->is_regular_file(ec)) files.push_back(it->path());
  } else if (fs::is_regular_file(where, ec)) {
    files.push_back(where);
  } else {
    std::fprintf(stderr, "%s: no such seed file or folder\n", where.string().c_str());
    std::exit(2);
  }
  std::sort(files.begin(), files.end());
  for (const fs::path& f : files) {
    Bytes b;
    if (readFile(f, b)) seeds.push_back(std::move(b));
  }
}

class Mutator {
 public:
  Mutator(uint32_t seed, const std::vector<Bytes>& seeds, const std::vector<Bytes>& dictionary)
      : random_(seed), seeds_(seeds), dictionary_(dictionary) {}

  Bytes next() {
    Bytes b = seeds_.empty() ? Bytes{} : seeds_[below(seeds_.size())];
    for (size_t n = 1 + below(4); n > 0; --n) mutate(b);
    if (b.size() > kMaxInput) b.resize(kMaxInput);
    return b;
  }

 private:
  size_t below(size_t n) { return n == 0 ? 0 : std::uniform_int_distribution<size_t>(0, n - 1)(random_); }
  void mutate(Bytes& b) {
    const size_t at = below(b.size() + 1);
    switch (below(7)) {
      case 0:
        if (!b.empty()) b[below(b.size())] ^= static_cast<uint8_t>(1u << below(8));
        break;
      case 1:
        if (!b.empty()) b[below(b.size())] = static_cast<uint8_t>(below(256));
        break;
      case 2:
        b.insert(b.begin() + static_cast<long>(at), static_cast<uint8_t>(below(256)));
        break;
      case 3: {
        const size_t n = std::min(b.size() - std::min(at, b.size()), 1 + below(16));
        b.erase(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at + n));
        break;
      }
      case 4: {  // repeat a span: deep nesting and long runs come from here
        if (b.empty()) break;
        const size_t from = below(b.size()), n = 1 + below(std::min<size_t>(b.size() - from, 64));
        const Bytes span(b.begin() + static_cast<long>(from), b.begin() + static_cast<long>(from + n));
        for (size_t k = 1 + below(8); k > 0; --k) b.insert(b.begin() + static_cast<long>(at), span.begin(), span.end());
        break;
      }
      case 5:
        if (!dictionary_.empty()) {
          const Bytes& w = dictionary_[below(dictionary_.size())];
          b.insert(b.begin() + static_cast<long>(at), w.begin(), w.end());
        }
        break;
      default:  // splice: this one's head with another seed's tail
        if (!seeds_.empty()) {
          const Bytes& other = seeds_[below(seeds_.size())];
          b.resize(at);
          b.insert(b.end(), other.begin() + static_cast<long>(below(other.size() + 1)), other.end());
        }
        break;
    }
  }

  std::mt19937 random_;
  const std::vector<Bytes>& seeds_;
  const std::vector<Bytes>& dictionary_;
};

[[noreturn]] void usage(const char* program) {
  std::fprintf(stderr, "usage: %s --runs N [--seed S] [--dict FILE] SEED_DIR_OR_FILE...\n", program);
  std::exit(2);
}

}  // namespace

int main(int argc, char** argv) {
  long runs = -1;
  uint32_t seed = 1;
  std::vector<Bytes> seeds, dictionary;
  std::vector<std::string> places;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if ((arg == "--runs" || arg == "--seed" || arg == "--dict") && i + 1 >= argc) usage(argv[0]);
    if (arg == "--runs") {
      runs = std::strtol(argv[++i], nullptr, 10);
    } else if (arg == "--seed") {
      seed = static_cast<uint32_t>(std::strtoul(argv[++i], nullptr, 10));
    } else if (arg == "--dict") {
      dictionary = readDictionary(argv[++i]);
    } else if (!arg.empty() && arg[0] == '-') {
      usage(argv[0]);
    } else {
      places.push_back(arg);
    }
  }
  if (runs < 0 || places.empty()) usage(argv[0]);
  for (const std::string& p : places) collectSeeds(p, seeds);
  if (seeds.empty()) {
    std::fprintf(stderr, "%s: the seed folders hold no files\n", argv[0]);
    return 2;
  }

  for (const Bytes& s : seeds) LLVMFuzzerTestOneInput(s.data(), s.size());
  Mutator mutator(seed, seeds, dictionary);
  for (long i = 0; i < runs; ++i) {
    const Bytes input = mutator.next();
    LLVMFuzzerTestOneInput(input.data(), input.size());
  }
  std::printf("%zu seeds and %ld mutated inputs ran\n", seeds.size(), runs);
  return 0;
}
