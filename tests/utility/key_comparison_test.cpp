// The comparison of an index's entries, in the index's order, with the keys
// the entries call for: equal keys in any record order, keys missing, stale
// and held twice, reported in key and record order, also for a key with more
// entries than the comparison holds in memory.
#include "utility/check/key_comparison.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "support/temp_dir.h"
#include "utility/check/entry_pass.h"

namespace utility {
namespace {

struct Entry {
  std::string key;
  std::uint32_t record;
  std::uint8_t mark = Required;
};
using Fault = std::tuple<FindingKind, std::string, std::uint32_t, std::uint64_t>;

struct Case {
  std::string name;
  std::vector<Entry> expected;  // any order
  std::vector<Entry> index;     // in the index's order
  std::vector<Fault> faults;
};

std::vector<Fault> compare(const std::vector<Entry>& expected, const std::vector<Entry>& index,
                           const std::filesystem::path& folder) {
  KeySorter sorter(0, folder);
  for (const Entry& e : expected) sorter.add(makeItem(e.key, e.record, e.mark));
  std::vector<Fault> faults;
  KeyComparison compared(sorter, 0, folder,
                         [&](FindingKind kind, const KeyItem& item, std::uint64_t times) {
                           faults.emplace_back(kind, itemKey(item, 3), itemRecord(item), times);
                         });
  for (const Entry& e : index) compared.add(e.key, e.record);
  compared.finish();
  return faults;
}

using K = FindingKind;

TEST(KeyComparison, FindsWhatDiffersWhateverTheOrderOfEqualKeys) {
  const std::vector<Case> cases = {
      {"EqualKeysOutOfRecordOrder",
       {{"FR ", 3}, {"FR ", 5}, {"FR ", 9}, {"IT ", 1}},
       {{"FR ", 9}, {"FR ", 3}, {"FR ", 5}, {"IT ", 1}},
       {}},
      {"StaleAmongEqualKeys",
       {{"FR ", 5}, {"FR ", 9}},
       {{"FR ", 9}, {"FR ", 2}, {"FR ", 5}},
       {{K::KeyStale, "FR ", 2, 1}}},
      {"HeldTwiceApart",
       {{"FR ", 3}, {"FR ", 5}},
       {{"FR ", 5}, {"FR ", 3}, {"FR ", 5}},
       {{K::KeyTwice, "FR ", 5, 2}}},
      {"StaleTwice", {}, {{"FR ", 4}, {"FR ", 4}}, {{K::KeyStale, "FR ", 4, 2}}},
      // Deleted entries may keep their keys or not.
      {"OnlyRequiredKeysAreMissed",
       {{"AT ", 2, Allowed}, {"BE ", 4}, {"CH ", 6, Allowed}, {"DE ", 8}},
       {{"CH ", 6}},
       {{K::KeyMissing, "BE ", 4, 0}, {K::KeyMissing, "DE ", 8, 0}}},
      {"ReportedInKeyAndRecordOrder",
       {{"AA ", 1}, {"BB ", 2}, {"BB ", 7}, {"CC ", 3}},
       {{"AA ", 9}, {"BB ", 7}, {"BB ", 5}, {"DD ", 3}},
       {{K::KeyMissing, "AA ", 1, 0},
        {K::KeyStale, "AA ", 9, 1},
        {K::KeyMissing, "BB ", 2, 0},
        {K::KeyStale, "BB ", 5, 1},
        {K::KeyMissing, "CC ", 3, 0},
        {K::KeyStale, "DD ", 3, 1}}},
      {"EmptyIndex", {{"AA ", 1}}, {}, {{K::KeyMissing, "AA ", 1, 0}}},
      // Out of key order (a damaged index whose check fails later): faults,
      // no failure.
      {"KeyBelowTheOneBefore",
       {{"AA ", 2}, {"BB ", 1}},
       {{"BB ", 1}, {"AA ", 2}},
       {{K::KeyMissing, "AA ", 2, 0}, {K::KeyStale, "AA ", 2, 1}}},
  };
  testing_support::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(compare(c.expected, c.index, dir.path()), c.faults);
  }
}

// More entries of one key than the comparison holds go through a sorter
// that spills them; the key's first and last entries are judged as any.
TEST(KeyComparison, AKeyWithMoreEntriesThanTheMemoryHoldsIsComparedWhole) {
  testing_support::TempDir dir;
  std::vector<Entry> expected, index;
  for (std::uint32_t n = 1; n <= 20000; ++n) expected.push_back({"FR ", n});
  expected.push_back({"IT ", 1});
  for (std::uint32_t n = 20000; n >= 2; --n) index.push_back({"FR ", n});
  index.insert(index.begin() + 7000, {"FR ", 77});
  index.push_back({"FR ", 30000});
  index.push_back({"IT ", 1});
  const std::vector<Fault> faults = {
      {K::KeyMissing, "FR ", 1, 0}, {K::KeyTwice, "FR ", 77, 2}, {K::KeyStale, "FR ", 30000, 1}};
  EXPECT_EQ(compare(expected, index, dir.path()), faults);
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

}  // namespace
}  // namespace utility
