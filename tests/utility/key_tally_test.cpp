// The tally that lets a check pass a sound index without sorting: it must
// match exactly when the index holds every Required key once and Allowed
// keys at most once, and tell every other index apart (the check then
// compares entry by entry).
#include "utility/check/key_tally.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "utility/check/entry_pass.h"

namespace utility {
namespace {

struct Entry {
  std::string key;
  std::uint32_t record;
  std::uint8_t mark = Required;
};

struct Case {
  std::string name;
  std::vector<Entry> expected;  // as the entries come, in record order
  std::vector<Entry> index;     // in the index's order
  bool matches;
};

const std::vector<Entry> Three = {{"BBB", 1}, {"AAA", 2}, {"BBB", 3, Allowed}};

std::vector<Case> cases() {
  return {
      {"every key once, the Allowed one held", Three, {{"AAA", 2}, {"BBB", 3}, {"BBB", 1}}, true},
      {"the Allowed key left out", Three, {{"AAA", 2}, {"BBB", 1}}, true},
      {"an empty index for no entries", {}, {}, true},
      {"a Required key missing", Three, {{"AAA", 2}, {"BBB", 3}}, false},
      {"a Required key held twice", Three, {{"AAA", 2}, {"BBB", 1}, {"BBB", 1}}, false},
      {"an Allowed key held twice", Three, {{"AAA", 2}, {"BBB", 1}, {"BBB", 3}, {"BBB", 3}}, false},
      {"a stale key besides", Three, {{"AAA", 2}, {"BBB", 1}, {"CCC", 4}}, false},
      {"the right key for the wrong record", Three, {{"AAA", 2}, {"BBB", 4}}, false},
      {"the right record under another key", Three, {{"AAA", 2}, {"BBC", 1}}, false},
      // Two faults that keep the count: the sums must still differ.
      {"two entries' records swapped between keys", {{"AAA", 1}, {"BBB", 2}},
       {{"AAA", 2}, {"BBB", 1}}, false},
      {"one key missing, another held twice", {{"AAA", 1}, {"BBB", 2}},
       {{"AAA", 1}, {"AAA", 1}}, false},
  };
}

TEST(KeyTally, MatchesOnlyAnIndexThatHoldsWhatTheEntriesCallFor) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    KeyTally tally(16);
    for (const Entry& e : c.expected) tally.add(makeItem(e.key, e.record, e.mark));
    tally.beginMatch();
    for (const Entry& e : c.index) tally.match(makeItem(e.key, e.record));
    EXPECT_EQ(tally.matches(), c.matches);
  }
}

TEST(KeyTally, MoreAllowedKeysThanItKeepsLeaveTheJudgementToTheComparison) {
  KeyTally tally(2);
  for (std::uint32_t n = 1; n <= 3; ++n) tally.add(makeItem("AAA", n, Allowed));
  EXPECT_TRUE(tally.overflowed());
  tally.beginMatch();
  EXPECT_FALSE(tally.matches());
}

// Many entries, each fault in a different place: none may slip through the
// sums (a sum that ignored a part of the item would let some of them by).
TEST(KeyTally, TellsEverySingleChangeOfALargeIndexApart) {
  std::vector<Entry> expected;
  for (std::uint32_t n = 1; n <= 5000; ++n)
    expected.push_back({"K" + std::to_string(n % 97), n});
  auto judge = [&](const std::vector<Entry>& index) {
    KeyTally tally(0);
    for (const Entry& e : expected) tally.add(makeItem(e.key, e.record, e.mark));
    tally.beginMatch();
    for (const Entry& e : index) tally.match(makeItem(e.key, e.record));
    return tally.matches();
  };
  EXPECT_TRUE(judge(expected));
  for (std::size_t i = 0; i < expected.size(); i += 499) {
    std::vector<Entry> index = expected;
    index[i].record += 1;  // another record's number
    EXPECT_FALSE(judge(index)) << i;
    index = expected;
    index[i].key.back() ^= 1;  // one bit of the key
    EXPECT_FALSE(judge(index)) << i;
    index = expected;
    index[i].key += "\x01";  // a byte past the key's end (bytes 8 and 9 of the low word too)
    index[i].key.resize(10, ' ');
    EXPECT_FALSE(judge(index)) << i;
  }
}

}  // namespace
}  // namespace utility
