// Corrupt and hostile files: open refuses a bad header with 120, a bad block
// met later gives a non-zero code, nothing crashes or walks forever, and the
// check names the fault.
#include <fstream>
#include <functional>

#include "ndx_test_support.h"
#include "support/read_all.h"

namespace {

using namespace ndx_test;
namespace code = ndx::code;
namespace op = ndx::op;

constexpr int KeyCount = 500;

using Bytes = std::vector<std::uint8_t>;

void writeAll(const fs::path& p, const Bytes& b) {
  std::ofstream(p, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}
std::uint32_t get32(const Bytes& b, std::size_t at) { return ndx::getU32(b.data() + at); }
void put32(Bytes& b, std::size_t at, std::uint32_t v) { ndx::putU32(b.data() + at, v); }
void put16(Bytes& b, std::size_t at, std::uint16_t v) { ndx::putU16(b.data() + at, v); }

// Where things are in the sample file: the root, its first two interior
// children, and the first two leaves under the first of them.
struct Map {
  std::uint32_t root, a, b, leaf0, leaf1;
  std::size_t entrySize = 48;
  std::size_t block(std::uint32_t n) const { return std::size_t{n} * 512; }
  std::size_t child(std::uint32_t n, std::uint32_t i) const { return block(n) + 4 + i * entrySize; }
  std::size_t key(std::uint32_t n, std::uint32_t i) const { return child(n, i) + 8; }
};

Map mapOf(const Bytes& f) {
  Map m;
  m.root = get32(f, 0);
  m.a = get32(f, m.child(m.root, 0));
  m.b = get32(f, m.child(m.root, 1));
  m.leaf0 = get32(f, m.child(m.a, 0));
  m.leaf1 = get32(f, m.child(m.a, 1));
  return m;
}

struct Corruption {
  const char* name;
  std::function<void(Bytes&, const Map&)> apply;
  std::int16_t openCode;  // 0 or 120
  const char* fault;      // part of the check's message
};

// Runs everything a caller might run on a damaged index; only codes come
// back, and every walk ends within the entries a sound file could hold.
void exercise(ndx::KeyIndex& index, int h, std::uint32_t blockCount) {
  std::string key;
  double record = 0;
  const long limit = static_cast<long>(blockCount) * 10 + 10;
  for (std::int16_t dir : {op::Next, op::Previous}) {
    long steps = 0;
    std::int16_t rc = index.seek(h, dir == op::Next ? op::First : op::Last, key, record);
    while (rc == 0 && steps < limit) {
      rc = index.seek(h, dir, key, record);
      ++steps;
    }
    EXPECT_LT(steps, limit) << "a walk did not end";
  }
  for (const char* probe : {"K00", "K002", "K0499", "ZZZ"}) {
    key = probe;
    index.seek(h, op::Find, key, record);
  }
  index.addKey(h, pad("K00250", KeyLength), 1);
  index.deleteKey(h, pad("K00100", KeyLength), 101);
  index.addKey(h, pad("K00100", KeyLength), 101);
}

class CorruptTest : public ::testing::TestWithParam<Corruption> {};

// KeyCount keys K00000, K00001, ... with record numbers 1, 2, ...
std::vector<ndx::KeyEntry> numberedEntries() {
  std::vector<ndx::KeyEntry> entries;
  for (int i = 0; i < KeyCount; ++i) {
    char k[16];
    std::snprintf(k, sizeof k, "K%05d", i);
    entries.push_back({pad(k, KeyLength), static_cast<double>(i + 1)});
  }
  return entries;
}

TEST_P(CorruptTest, RefusedOrReportedNeverFatal) {
  const Corruption& c = GetParam();
  TempDir dir;
  ndx::KeyIndex index(resolverIn(dir.path()));
  {
    ndx::CreateOptions opts = characterIndex(KeyLength);
    int h = 0;
    ASSERT_EQ(index.open("BAD", 1, h, nullptr, &opts), 0);
    ASSERT_EQ(index.build(h, numberedEntries()), 0);
    ASSERT_EQ(index.close(h), 0);
  }
  fs::path file = dir / "BAD.NDX";
  Bytes bytes = testing_support::readFileBytes(file);
  Map map = mapOf(bytes);
  ASSERT_NE(map.a, map.b);
  c.apply(bytes, map);
  writeAll(file, bytes);

  ndx::CheckReport report = ndx::checkIndexFile(file);
  EXPECT_FALSE(report.ok);
  EXPECT_NE(report.fault.find(c.fault), std::string::npos) << "fault: " << report.fault;
  int h = 0;
  ASSERT_EQ(index.open("BAD", 0, h), c.openCode);
  if (h) {
    exercise(index, h, get32(bytes, 4));
    EXPECT_EQ(index.close(h), 0);
    ndx::checkIndexFile(file);  // whatever the changes made of it, the check copes
  }
}

const Corruption Corruptions[] = {
    {"KeyLengthZero", [](Bytes& f, const Map&) { put16(f, 12, 0); }, code::BadIndex, "key length"},
    {"KeyLengthTooLong", [](Bytes& f, const Map&) { put16(f, 12, 101); }, code::BadIndex,
     "key length"},
    {"EntrySizeTooSmall", [](Bytes& f, const Map&) { put16(f, 18, 44); }, code::BadIndex,
     "entry size"},
    {"TooManyKeysPerBlock", [](Bytes& f, const Map&) { put16(f, 14, 11); }, code::BadIndex,
     "keys per block"},
    {"KeyType", [](Bytes& f, const Map&) { put16(f, 16, 9); }, code::BadIndex, "key type"},
    {"RootZero", [](Bytes& f, const Map&) { put32(f, 0, 0); }, code::BadIndex, "root block"},
    {"RootPastCount", [](Bytes& f, const Map&) { put32(f, 0, get32(f, 4)); }, code::BadIndex,
     "root block"},
    {"CountOne", [](Bytes& f, const Map&) { put32(f, 4, 1); }, code::BadIndex, "block count"},
    {"CountPastFile", [](Bytes& f, const Map&) { put32(f, 4, get32(f, 4) + 1); }, code::BadIndex,
     "blocks counted"},
    {"TruncatedTree", [](Bytes& f, const Map&) { f.resize(f.size() - 700); }, code::BadIndex,
     "blocks counted"},
    {"TruncatedHeader", [](Bytes& f, const Map&) { f.resize(300); }, code::BadIndex,
     "shorter than one block"},
    {"RootCountHuge", [](Bytes& f, const Map& m) { put32(f, m.block(m.root), 0xFFFFFF); },
     code::BadIndex, "keys, an interior block holds"},
    {"ChildOutOfRange", [](Bytes& f, const Map& m) { put32(f, m.child(m.a, 1), 0xFFFFFF); }, 0,
     "outside 1 to"},
    // One past the last block: the check must name it, not look it up in its table.
    {"ChildIsTheBlockCount", [](Bytes& f, const Map& m) { put32(f, m.child(m.a, 1), get32(f, 4)); },
     0, "outside 1 to"},
    {"ChildMissing", [](Bytes& f, const Map& m) { put32(f, m.child(m.a, 1), 0); }, 0,
     "child 1: missing"},
    {"ChildIsTheRoot", [](Bytes& f, const Map& m) { put32(f, m.child(m.a, 1), m.root); }, 0,
     "reached twice"},
    {"ChildSharedBySiblings",
     [](Bytes& f, const Map& m) {
       for (std::uint32_t i = 0; i <= get32(f, m.block(m.root)); ++i)
         put32(f, m.child(m.root, i), m.a);
     },
     0, "reached twice"},
    {"LeafCountHuge", [](Bytes& f, const Map& m) { put32(f, m.block(m.leaf1), 400); }, 0,
     "keys, a leaf holds"},
    {"LeafKeysSwapped",
     [](Bytes& f, const Map& m) {
       for (std::size_t i = 0; i < KeyLength; ++i)
         std::swap(f[m.key(m.leaf1, 2) + i], f[m.key(m.leaf1, 3) + i]);
     },
     0, "below the key before it"},
    {"LeafKeyAboveItsBound", [](Bytes& f, const Map& m) { f[m.key(m.leaf0, 9)] = 'Z'; }, 0,
     "outside the bounds"},
    {"LeafWithChild", [](Bytes& f, const Map& m) { put32(f, m.child(m.leaf0, 3), m.leaf1); }, 0,
     "a child in a leaf"},
    {"LeafAtAnotherDepth",
     [](Bytes& f, const Map& m) { put32(f, m.child(m.root, 1), get32(f, m.child(m.b, 0))); }, 0,
     "a leaf at depth 2, others at depth 3"},
    {"DuplicatesInUniqueIndex",
     [](Bytes& f, const Map& m) {
       f[23] = 1;
       std::copy_n(f.begin() + static_cast<long>(m.key(m.leaf0, 1)), KeyLength,
                   f.begin() + static_cast<long>(m.key(m.leaf0, 2)));
     },
     0, "duplicate key"},
    {"DuplicatesAcrossLeavesInUniqueIndex",
     [](Bytes& f, const Map& m) {
       f[23] = 1;
       // The first key of leaf1 equals the last of leaf0: within the bounds
       // and in order, so only the unique flag makes it a fault.
       std::copy_n(f.begin() + static_cast<long>(m.key(m.leaf0, 9)), KeyLength,
                   f.begin() + static_cast<long>(m.key(m.leaf1, 0)));
     },
     0, "key 0: a duplicate key"},
};

INSTANTIATE_TEST_SUITE_P(Files, CorruptTest, ::testing::ValuesIn(Corruptions),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

TEST(CorruptBlocks, AStepIntoADamagedLeafKeepsThePosition) {
  TempDir dir;
  ndx::KeyIndex index(resolverIn(dir.path()), ndx::KeyIndexOptions{4, {}});
  ndx::CreateOptions opts = characterIndex(KeyLength);
  int h = 0;
  ASSERT_EQ(index.open("STEP", 1, h, nullptr, &opts), 0);
  ASSERT_EQ(index.build(h, numberedEntries()), 0);
  std::string key;
  double record = 0;
  ASSERT_EQ(index.seek(h, op::First, key, record), 0);  // reads the path to the first leaf only
  fs::path file = dir / "STEP.NDX";
  Bytes bytes = testing_support::readFileBytes(file);
  Map map = mapOf(bytes);
  put32(bytes, map.block(map.leaf1), 400);  // the second leaf, not read yet
  writeAll(file, bytes);
  for (int i = 1; i < 10; ++i) ASSERT_EQ(index.seek(h, op::Next, key, record), 0);
  ASSERT_EQ(record, 10);  // the last entry of the first leaf
  EXPECT_EQ(index.seek(h, op::Next, key, record), code::BadIndex);
  EXPECT_EQ(record, 10);
  EXPECT_EQ(index.seek(h, op::Current, key, record), 0);
  EXPECT_EQ(record, 10);
  EXPECT_EQ(index.seek(h, op::Previous, key, record), 0);
  EXPECT_EQ(record, 9);
}

}  // namespace
