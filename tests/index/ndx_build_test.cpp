// The bulk build: the same entries in the same order as adding them one by
// one, full blocks, refusals that change nothing.
#include <random>

#include "ndx_test_support.h"

namespace {

using namespace ndx_test;
namespace code = ndx::code;

std::vector<ndx::KeyEntry> randomEntries(int count, int keyLength, int distinct, unsigned seed) {
  std::mt19937 rng(seed);
  std::vector<ndx::KeyEntry> out;
  for (int i = 0; i < count; ++i) {
    std::string key = "K" + std::to_string(rng() % static_cast<unsigned>(distinct));
    out.push_back(
        {pad(key, static_cast<std::size_t>(keyLength)), static_cast<double>(rng() % 100000)});
  }
  return out;
}

struct BuildCase {
  int count, keyLength, distinct;
};

class BuildTest : public ::testing::TestWithParam<BuildCase> {};

TEST_P(BuildTest, GivesTheOrderOfAddingOneByOne) {
  const BuildCase bc = GetParam();
  TempDir dir;
  ndx::KeyIndex index(resolverIn(dir.path()));
  ndx::CreateOptions c = characterIndex(bc.keyLength);
  int added = 0, built = 0;
  ASSERT_EQ(index.open("ADDED", 1, added, nullptr, &c), 0);
  ASSERT_EQ(index.open("BUILT", 1, built, nullptr, &c), 0);
  std::vector<ndx::KeyEntry> entries = randomEntries(bc.count, bc.keyLength, bc.distinct, 99);
  for (const auto& e : entries) ASSERT_EQ(index.addKey(added, e.key, e.recordNumber), 0);
  ASSERT_EQ(index.addKey(built, pad("OLD", bc.keyLength), 1), 0);  // replaced by the build
  ASSERT_EQ(index.build(built, entries), 0);
  Entries fromAdds = contents(index, added);
  EXPECT_EQ(fromAdds.size(), entries.size());
  EXPECT_EQ(contents(index, built), fromAdds);

  ndx::CheckReport report;
  ASSERT_EQ(index.check(built, report), 0);
  ASSERT_TRUE(report.ok) << report.fault;
  EXPECT_EQ(report.entries, entries.size());
  // Full leaves: no more leaves than the entries need, plus the levels above.
  ndx::NdxHeader h;
  ASSERT_EQ(index.header(built, h), 0);
  std::uint64_t leaves = (entries.size() + h.keysPerBlock - 1) / h.keysPerBlock;
  EXPECT_LE(report.blocks, leaves + leaves / (h.keysPerBlock - 2) + report.depth + 1);
  EXPECT_EQ(h.blockCount, report.blocks + 1);  // nothing unused after a build
  EXPECT_EQ(fs::file_size(dir / "BUILT.NDX"), h.blockCount * 512u);

  if (entries.empty()) return;
  // A built index takes further changes like any other.
  ASSERT_EQ(index.addKey(built, pad("K1", bc.keyLength), 7), 0);
  ASSERT_EQ(index.deleteKey(built, entries[0].key, entries[0].recordNumber), 0);
  ASSERT_EQ(index.check(built, report), 0);
  EXPECT_TRUE(report.ok) << report.fault;
  EXPECT_EQ(report.entries, entries.size());
}

INSTANTIATE_TEST_SUITE_P(Sizes, BuildTest,
                         ::testing::Values(BuildCase{0, 8, 1}, BuildCase{1, 8, 1},
                                           BuildCase{31, 8, 5}, BuildCase{32, 8, 5},
                                           BuildCase{993, 8, 50},
                                           // One leaf more than an interior block takes (32
                                           // leaves of 31 8-byte keys, 26 of 25 10-byte
                                           // keys): the last must not sit alone under a
                                           // block of its own
                                           BuildCase{992, 8, 50}, BuildCase{650, 10, 100},
                                           BuildCase{5000, 10, 100000}, BuildCase{3000, 100, 40}),
                         [](const auto& info) {
                           return "Entries" + std::to_string(info.param.count) + "Key" +
                                  std::to_string(info.param.keyLength);
                         });

TEST(Build, RefusalsChangeNothing) {
  TempDir dir;
  ndx::KeyIndex index(resolverIn(dir.path()));
  ndx::CreateOptions c = characterIndex(4, true);
  int h = 0;
  ASSERT_EQ(index.open("U", 1, h, nullptr, &c), 0);
  ASSERT_EQ(index.addKey(h, "KEEP", 1), 0);
  struct Refusal {
    std::vector<ndx::KeyEntry> entries;
    std::int16_t expected;
  };
  const std::vector<Refusal> refusals = {
      {{{"AAAA", 1}, {"BBB", 2}}, code::KeyLength},
      {{{"AAAA", 1}, {"BBBB", -2}}, code::NegativeRecord},
      {{{"AAAA", 1}, {"BBBB", 2}, {"AAAA", 3}}, code::DuplicateKey},
  };
  for (const Refusal& r : refusals) {
    EXPECT_EQ(index.build(h, r.entries), r.expected);
    EXPECT_EQ(contents(index, h), (Entries{{"KEEP", 1}}));
  }
  std::vector<ndx::KeyEntry> fine = {{"BBBB", 2}, {"AAAA", 1.5}};
  ASSERT_EQ(index.build(h, fine), 0);
  EXPECT_EQ(contents(index, h), (Entries{{"AAAA", 1}, {"BBBB", 2}}));
}

}  // namespace
