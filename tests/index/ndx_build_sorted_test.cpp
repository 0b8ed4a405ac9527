// The streaming bulk build: entries handed over one at a time in key order
// give the index the array build gives; entries that break the rules stop
// it with their code and leave a valid index of the entries before them.
#include <algorithm>
#include <random>

#include "ndx_test_support.h"

namespace {

using namespace ndx_test;
namespace code = ndx::code;

// A source over `entries` (already in order).
ndx::KeyIndex::SortedEntries sourceOf(const Entries& entries) {
  // The position sits behind a shared_ptr so that copies of the returned callable advance one
  // cursor; the entries are held by reference and must outlive the source.
  auto at = std::make_shared<std::size_t>(0);
  return [&entries, at](std::string_view& key, std::uint32_t& record) {
    if (*at == entries.size()) return false;
    // The view points into the caller's string, so it stays valid after the call returns.
    key = entries[*at].first;
    record = entries[*at].second;
    ++*at;
    return true;
  };
}

TEST(BuildSorted, GivesWhatTheArrayBuildGives) {
  for (int count : {0, 1, 40, 3000}) {
    SCOPED_TRACE(count);
    TempDir dir;
    ndx::KeyIndex index(resolverIn(dir.path()));
    ndx::CreateOptions c = characterIndex(10);
    int array = 0, streamed = 0;
    ASSERT_EQ(index.open("ARRAY", 1, array, nullptr, &c), 0);
    ASSERT_EQ(index.open("STREAMED", 1, streamed, nullptr, &c), 0);
    std::mt19937 rng(7);
    Entries entries;
    // At most 97 distinct keys, so 3000 entries must contain long runs of equal keys.
    for (int i = 0; i < count; ++i)
      entries.emplace_back(pad("K" + std::to_string(rng() % 97), 10), rng() % 5000);
    // Stable, so equal keys keep the order they were generated in; the comparison with entries
    // below depends on that order.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<ndx::KeyEntry> asArray;
    for (const auto& [k, r] : entries) asArray.push_back({k, static_cast<double>(r)});
    ASSERT_EQ(index.build(array, asArray), 0);
    ASSERT_EQ(index.addKey(streamed, pad("OLD", 10), 1), 0);  // replaced by the build
    ASSERT_EQ(index.buildSorted(streamed, sourceOf(entries)), 0);
    EXPECT_EQ(contents(index, streamed), contents(index, array));
    // Comparing with the input as well catches a mistake that both builds share.
    EXPECT_EQ(contents(index, streamed), entries);
    ndx::CheckReport report;
    ASSERT_EQ(index.check(streamed, report), 0);
    EXPECT_TRUE(report.ok) << report.fault;
  }
}

TEST(BuildSorted, StopsAtTheFirstEntryThatBreaksTheRules) {
  struct Case {
    bool unique;
    Entries entries;
    std::int16_t expected;
  };
  // The last two rows hold the same entries and differ only in the unique flag.
  const std::vector<Case> cases = {
      {false, {{"AAAA", 1}, {"BBB", 2}, {"CCCC", 3}}, code::KeyLength},
      {false, {{"AAAA", 1}, {"CCCC", 2}, {"BBBB", 3}}, code::BadIndex},
      {true, {{"AAAA", 1}, {"CCCC", 2}, {"CCCC", 3}}, code::DuplicateKey},
      {false, {{"AAAA", 1}, {"CCCC", 2}, {"CCCC", 3}}, code::Ok},
  };
  for (const Case& t : cases) {
    TempDir dir;
    ndx::KeyIndex index(resolverIn(dir.path()));
    ndx::CreateOptions c = characterIndex(4, t.unique);
    int h = 0;
    ASSERT_EQ(index.open("I", 1, h, nullptr, &c), 0);
    EXPECT_EQ(index.buildSorted(h, sourceOf(t.entries)), t.expected);
    // The short key is the second entry, so one entry stays; the out-of-order and the duplicate
    // key come third, so the next line adds the second entry to make two; the accepted row keeps
    // all three.
    Entries kept(t.entries.begin(), t.entries.begin() + (t.expected == code::Ok ? 3 : 1));
    if (t.expected != code::KeyLength && t.expected != code::Ok) kept.push_back(t.entries[1]);
    EXPECT_EQ(contents(index, h), kept);
    ndx::CheckReport report;
    ASSERT_EQ(index.check(h, report), 0);
    EXPECT_TRUE(report.ok) << report.fault;
  }
  TempDir dir;
  ndx::KeyIndex index(resolverIn(dir.path()));
  // No index was opened here, so handle 0 is refused; the temporary list lives until the full
  // expression ends, long enough for the source that refers to it.
  EXPECT_EQ(index.buildSorted(0, sourceOf({})), code::NotOpen);
}

}  // namespace
