// The key sorter: items come back in index order (key bytes unsigned, then
// record number) whether they fit the budget or are merged from runs on the
// disk, and the runs leave no file behind.
#include "utility/parts/key_sorter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "support/temp_dir.h"

namespace utility {
namespace {

TEST(KeyItem, PacksKeyRecordAndMarkInIndexOrder) {
  KeyItem a = makeItem("ABC       ", 7, 1);
  EXPECT_EQ(itemKey(a, 10), "ABC       ");
  EXPECT_EQ(itemKey(a, 8), "ABC     ");
  EXPECT_EQ(itemRecord(a), 7u);
  EXPECT_EQ(itemMark(a), 1);
  EXPECT_EQ(itemRecord(makeItem("X", 0xFFFFFFFFu)), 0xFFFFFFFFu);
  // Unsigned bytes: code 200 sorts after "Z"; key bytes 8 and 9 count; then
  // the record number; the mark only last.
  EXPECT_TRUE(makeItem("Z", 1) < makeItem("\xc8", 1));
  EXPECT_TRUE(makeItem("ABCDEFGHIA", 9) < makeItem("ABCDEFGHIB", 1));
  EXPECT_TRUE(makeItem("ABCDEFGHI\xff", 9) < makeItem("ABCDEFGHJ", 1));
  EXPECT_TRUE(makeItem("K", 1, 5) < makeItem("K", 2, 0));
  EXPECT_TRUE(sameEntry(makeItem("K", 2, 0), makeItem("K", 2, 1)));
  EXPECT_FALSE(entryBefore(makeItem("K", 2, 0), makeItem("K", 2, 1)));
  EXPECT_THROW(makeItem("ELEVEN CHAR", 1), std::invalid_argument);
}

std::vector<KeyItem> randomItems(std::size_t count, unsigned seed) {
  std::mt19937 rng(seed);
  std::vector<KeyItem> items;
  for (std::size_t i = 0; i < count; ++i) {
    std::string key(10, ' ');
    for (char& c : key) c = static_cast<char>(rng() % 4 == 0 ? ' ' : 'A' + rng() % 3);
    if (rng() % 50 == 0) key[0] = static_cast<char>(0xE1);
    items.push_back(makeItem(key, rng() % 1000, static_cast<std::uint8_t>(rng() % 2)));
  }
  return items;
}

TEST(KeySorter, SortsInMemoryAndFromRunsAlike) {
  testing_support::TempDir dir;
  for (std::size_t count : {0u, 1u, 4095u, 4096u, 4097u, 50000u}) {
    SCOPED_TRACE(count);
    std::vector<KeyItem> items = randomItems(count, static_cast<unsigned>(count));
    std::vector<KeyItem> expected = items;
    std::sort(expected.begin(), expected.end());
    KeySorter small(0, dir.path());  // the minimum: 4096 items in memory
    KeySorter large(std::size_t{16} << 20, dir.path());
    for (const KeyItem& item : items) {
      small.add(item);
      large.add(item);
    }
    EXPECT_EQ(small.size(), count);
    for (KeySorter* s : {&small, &large}) {
      std::vector<KeyItem> out;
      KeyItem item;
      while (s->next(item)) out.push_back(item);
      ASSERT_EQ(out.size(), expected.size());
      for (std::size_t i = 0; i < out.size(); ++i)
        ASSERT_TRUE(out[i].high == expected[i].high && out[i].low == expected[i].low) << i;
    }
    EXPECT_EQ(small.runs(), count > 4096 ? (count + 4095) / 4096 : 0u);
    EXPECT_EQ(large.runs(), 0u);
  }
  EXPECT_TRUE(std::filesystem::is_empty(dir.path())) << "the run files are never listed";
}

// Items that come in order, as an index reads back, make one run however
// many buffers they fill; a buffer that steps back starts a run of its own,
// and the order out is the same either way.
TEST(KeySorter, ItemsInOrderMakeOneRun) {
  testing_support::TempDir dir;
  std::vector<KeyItem> ordered = randomItems(20000, 3);
  std::sort(ordered.begin(), ordered.end());
  std::vector<KeyItem> stepBack = ordered;
  std::rotate(stepBack.begin() + 9000, stepBack.begin() + 15000, stepBack.end());
  for (const auto& [items, runs] : {std::pair{&ordered, 1u}, std::pair{&stepBack, 3u}}) {
    KeySorter sorter(0, dir.path());  // 4096 items in memory
    for (const KeyItem& item : *items) sorter.add(item);
    std::vector<KeyItem> out;
    KeyItem item;
    while (sorter.next(item)) out.push_back(item);
    EXPECT_EQ(sorter.runs(), runs);
    ASSERT_EQ(out.size(), ordered.size());
    for (std::size_t i = 0; i < out.size(); ++i)
      ASSERT_TRUE(out[i].high == ordered[i].high && out[i].low == ordered[i].low) << i;
  }
}

}  // namespace
}  // namespace utility
