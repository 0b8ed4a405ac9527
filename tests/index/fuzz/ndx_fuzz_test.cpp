// Random bytes under AddressSanitizer and UBSan: sound indexes with bytes
// flipped, fields overwritten with edge values, blocks replaced or the file
// cut short, then every operation run on them. Nothing may crash, read out of
// bounds or walk without end; only result codes come back.
#include <fstream>
#include <random>

#include "ndx_test_support.h"
#include "support/read_all.h"

namespace {

using namespace ndx_test;
namespace op = ndx::op;

using Bytes = std::vector<std::uint8_t>;

// The old content goes, so a short file never keeps the tail of a longer one. The stream is a
// temporary that closes at the end of the statement, so the bytes are written out before the
// caller opens the path.
void writeAll(const fs::path& p, const Bytes& b) {
  std::ofstream(p, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

// deletes may be at most half of entries: makeSample removes the added entries 0, 2, 4 and so on,
// so 600 deletes reach as far as entry 1198 of 2500.
struct Sample {
  int keyLength;
  int entries;
  int deletes;
};

// A sound index of this shape, as bytes.
Bytes makeSample(const TempDir& dir, const Sample& s, std::mt19937& rng) {
  ndx::KeyIndex index(resolverIn(dir.path()));
  ndx::CreateOptions c = characterIndex(s.keyLength);
  int h = 0;
  // Mode 2 overwrites, as the samples all go through the one name.
  EXPECT_EQ(index.open("SAMPLE", 2, h, nullptr, &c), 0);
  std::vector<std::pair<std::string, int>> added;
  for (int i = 0; i < s.entries; ++i) {
    // At most 200 different keys, so 2500 entries hold long runs of equal keys. The record i tells
    // equal keys apart when some are deleted.
    std::string key = pad("K" + std::to_string(rng() % 200), static_cast<std::size_t>(s.keyLength));
    EXPECT_EQ(index.addKey(h, key, i), 0);
    added.emplace_back(key, i);
  }
  for (int i = 0; i < s.deletes; ++i) index.deleteKey(h, added[i * 2].first, added[i * 2].second);
  // Closed before the read, so the bytes are those of a finished file.
  index.close(h);
  return testing_support::readFileBytes(dir / "SAMPLE.NDX");
}

// A third of the results are random over all 32 bits, the rest come from the table. With 4 blocks,
// blocks - 1 is 3, the last block there is, and 4 and 5 lie just past the end.
std::uint32_t edgeValue(std::mt19937& rng, std::uint32_t blocks) {
  const std::uint32_t edges[] = {0,          1,          2,  blocks - 1, blocks, blocks + 1,
                                 0x7FFFFFFF, 0xFFFFFFFF, 31, 32,         255,    256};
  return rng() % 3 == 0 ? static_cast<std::uint32_t>(rng()) : edges[rng() % std::size(edges)];
}

// Needs at least 1024 bytes: with a single block, blocks - 1 is 0 and the remainders below would
// divide by zero.
void mutate(Bytes& f, std::mt19937& rng) {
  const std::uint32_t blocks = static_cast<std::uint32_t>(f.size() / 512);
  switch (rng() % 6) {
    case 0:  // flip a few bytes anywhere
      // The mask runs from 1 to 255 and is never 0, so each flip changes its byte.
      for (int i = 1 + static_cast<int>(rng() % 16); i > 0; --i)
        f[rng() % f.size()] ^= 1 + rng() % 255;
      break;
    case 1:  // a count, child or record field set to an edge value
      for (int i = 1 + static_cast<int>(rng() % 4); i > 0; --i) {
        // Rounded down to a multiple of four. After a cut to 1030 bytes the offset can be 1028,
        // where four bytes no longer fit, hence the test before the write.
        std::size_t at = (rng() % f.size()) & ~std::size_t{3};
        if (at + 4 <= f.size()) ndx::putU32(f.data() + at, edgeValue(rng, blocks));
      }
      break;
    case 2:  // a header field set to an edge value
      // One of the 16-bit fields at 12, 14, 16 or 18. The cast keeps the low half, so 0x7FFFFFFF
      // is written as 0xFFFF.
      ndx::putU16(f.data() + 12 + 2 * (rng() % 4),
                  static_cast<std::uint16_t>(edgeValue(rng, blocks)));
      break;
    case 3:  // a whole block of garbage
      // Block 0, the header, is spared here and in the copy below, so the damage lies in the tree
      // blocks.
      for (std::size_t i = 0, b = 512 * (1 + rng() % (blocks - 1)); i < 512; ++i) f[b + i] = rng();
      break;
    case 4:  // cut short
      // The new size may be 0 or end inside a block. The caller tests the size again before the
      // next change.
      f.resize(rng() % f.size());
      break;
    default:  // one block copied over another: shared children, cycles
      std::copy_n(f.begin() + 512 * (1 + rng() % (blocks - 1)), 512,
                  f.begin() + 512 * (1 + rng() % (blocks - 1)));
      break;
  }
}

// One seek with start, then step until some code other than 0 comes back, be it the end or a
// fault. A walk in a cycle leaves the loop with steps at limit + 1, which fails the check below.
void walk(ndx::KeyIndex& index, int h, std::int16_t start, std::int16_t step, long limit) {
  std::string key;
  double record;
  long steps = 0;
  for (std::int16_t rc = index.seek(h, start, key, record); rc == 0 && steps <= limit; ++steps)
    rc = index.seek(h, step, key, record);
  EXPECT_LE(steps, limit) << "a walk did not end";
}

void exercise(ndx::KeyIndex& index, int h, const ndx::IndexInfo& info, std::uint32_t blocks,
              std::mt19937& rng) {
  const long limit =
      static_cast<long>(blocks + 2) * 130;  // leaves times the most keys a leaf holds
  walk(index, h, op::First, op::Next, limit);
  walk(index, h, op::Last, op::Previous, limit);
  std::string key;
  double record;
  for (int i = 0; i < 20; ++i) {
    // Numbers up to 219 against 199 in the samples, so some keys are new. The width is the one
    // open reported, which may itself come from a damaged header.
    std::string k =
        pad("K" + std::to_string(rng() % 220), static_cast<std::size_t>(info.keyLength));
    switch (rng() % 4) {
      case 0:
        index.addKey(h, k, rng() % 500);
        break;
      case 1:
        index.deleteKey(h, k, rng() % 500);
        break;
      case 2:
        // A prefix of any length, from empty to the whole key.
        key = k.substr(0, rng() % (k.size() + 1));
        index.seek(h, op::Find, key, record);
        break;
      default:
        // Operations from -2 to 3, with key as an earlier round left it.
        index.seek(h, static_cast<std::int16_t>(rng() % 6) - 2, key, record);
        break;
    }
  }
  // Twice the limit, since blocks was counted before the adds above could make the file grow.
  walk(index, h, op::First, op::Next, limit * 2);
  if (rng() % 10 == 0) {  // a rebuild over the damage
    std::vector<ndx::KeyEntry> fresh;
    for (int i = 0; i < 100; ++i)
      fresh.push_back(
          {pad("B" + std::to_string(i % 30), static_cast<std::size_t>(info.keyLength)), 1.0 * i});
    // The entries are neither sorted nor unique: B0 to B29 come round again and again with rising
    // records.
    index.build(h, fresh);
    walk(index, h, op::First, op::Next, limit * 2);
  }
  ndx::CheckReport report;
  index.check(h, report);
}

TEST(Fuzz, DamagedIndexesGiveCodesNotCrashes) {
  TempDir dir;
  std::mt19937 rng(4242);
  const std::vector<Sample> shapes = {{8, 20, 5}, {8, 2500, 600}, {40, 800, 300}, {100, 300, 100}};
  std::vector<Bytes> samples;
  for (const Sample& s : shapes) samples.push_back(makeSample(dir, s, rng));
  // One object serves all rounds, so anything a damaged file left behind in it would meet the next
  // file.
  ndx::KeyIndex index(resolverIn(dir.path()), ndx::KeyIndexOptions{8, {}});
  int opened = 0;
  for (int round = 0; round < 2500; ++round) {
    Bytes f = samples[rng() % samples.size()];
    // The size is tested before each change, as a cut may leave less than the two blocks mutate
    // needs.
    for (int m = 1 + static_cast<int>(rng() % 3); m > 0 && f.size() >= 1024; --m) mutate(f, rng);
    writeAll(dir / "DAMAGED.NDX", f);
    ndx::checkIndexFile(dir / "DAMAGED.NDX");
    int h = 0;
    ndx::IndexInfo info;
    // One open in eight uses mode 3, which empties the index but keeps the sizes in its header.
    if (index.open("DAMAGED", rng() % 8 == 0 ? 3 : 0, h, &info) != 0) {
      EXPECT_EQ(h, 0);
      continue;
    }
    ++opened;
    exercise(index, h, info, static_cast<std::uint32_t>(f.size() / 512), rng);
    EXPECT_EQ(index.close(h), 0);
  }
  // Guards the test itself: if open refused nearly everything, exercise would hardly run.
  EXPECT_GT(opened, 1000) << "most damage should be met after open, not at it";
}

TEST(Fuzz, RandomFilesAreRefusedOrSurvived) {
  TempDir dir;
  std::mt19937 rng(99);
  ndx::KeyIndex index(resolverIn(dir.path()));
  for (int round = 0; round < 1500; ++round) {
    Bytes f(rng() % 4096);
    // About three bytes in four are zero, so small counts and block numbers turn up more often
    // than in pure noise.
    for (auto& b : f) b = static_cast<std::uint8_t>(rng() % 4 == 0 ? rng() : 0);
    // The fields written below end at byte 20, so 24 bytes are room enough.
    if (f.size() >= 24 && rng() % 2) {  // a header that passes now and then
      const std::uint16_t length = static_cast<std::uint16_t>(1 + rng() % 100);
      const std::uint16_t entry = ndx::entrySizeFor(length);
      // From 1 to 8, while the file has at most 7 whole blocks, so the value can point past the
      // end.
      ndx::putU32(f.data(), 1 + rng() % 8);
      ndx::putU32(f.data() + 4, static_cast<std::uint32_t>(f.size() / 512));
      ndx::putU16(f.data() + 12, length);
      // Derived from the key length through the library's own functions, so that length, keys a
      // block and entry size agree.
      ndx::putU16(f.data() + 14, ndx::keysPerBlockFor(entry));
      ndx::putU16(f.data() + 18, entry);
    }
    writeAll(dir / "RANDOM.NDX", f);
    ndx::checkIndexFile(dir / "RANDOM.NDX");
    int h = 0;
    ndx::IndexInfo info;
    if (index.open("RANDOM", 0, h, &info) != 0) continue;
    exercise(index, h, info, static_cast<std::uint32_t>(f.size() / 512), rng);
    index.close(h);
  }
}

}  // namespace
