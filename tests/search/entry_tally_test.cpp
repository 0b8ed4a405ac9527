// The total of a run counts each entry once, with its latest value.
#include "search/entry_tally.h"

#include <gtest/gtest.h>

namespace search {
namespace {

// Shows entry `entry` with value `value` the way the form's display routine
// adds it, then settles the total as a run does.
void show(EntryTally& tally, double& total, std::uint32_t entry, double value) {
  const double before = total;
  total += value;
  total = tally.settle(entry, before, total, value);
}

TEST(EntryTally, EachEntryCountsOnceWithItsLatestValue) {
  EntryTally tally(true);
  double total = 5;  // kept from an earlier run
  show(tally, total, 1, 10);
  show(tally, total, 2, 20.5);
  EXPECT_EQ(total, 35.5);
  show(tally, total, 1, 10);  // shown again unchanged
  EXPECT_EQ(total, 35.5);
  show(tally, total, 1, 12);  // saved with another value and shown again
  EXPECT_EQ(total, 37.5);
  show(tally, total, 1, 0);
  EXPECT_EQ(total, 25.5);
  show(tally, total, 4096, 1);  // entry numbers on several pages of the tally
  show(tally, total, 4095, 1);
  show(tally, total, 4000000000u, 1);
  show(tally, total, 4096, 1);
  EXPECT_EQ(total, 28.5);
}

TEST(EntryTally, WithoutChangingValuesAnEntryMetAgainAddsNothing) {
  EntryTally tally(false);
  double total = 0;
  show(tally, total, 7, 3);
  show(tally, total, 8, 4);
  show(tally, total, 7, 3);
  EXPECT_EQ(total, 7);
}

}  // namespace
}  // namespace search
