// BlockCache against a plain model of a least-recently-used cache: every
// block it says it holds carries the bytes put there, and it drops the
// block the model drops.
#include "platform/block_cache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <list>
#include <random>

namespace platform {
namespace {

// What a block's bytes are made of: its number, so a wrong place shows.
void fill(std::uint8_t* block, std::size_t bytes, std::uint32_t number) {
  for (std::size_t i = 0; i < bytes; ++i) block[i] = static_cast<std::uint8_t>(number * 31 + i);
}

bool holds(const std::uint8_t* block, std::size_t bytes, std::uint32_t number) {
  for (std::size_t i = 0; i < bytes; ++i)
    if (block[i] != static_cast<std::uint8_t>(number * 31 + i)) return false;
  return true;
}

TEST(BlockCache, KeepsTheBlocksUsedMostRecentlyAsAModelDoes) {
  struct Case {
    std::size_t capacity;
    std::uint32_t numbers;  // drawn from 0 to numbers - 1
    std::uint32_t stride;   // numbers far apart collide more in the table
  };
  const Case cases[] = {{1, 5, 1}, {4, 9, 1}, {16, 40, 1}, {16, 40, 1u << 20}, {100, 300, 7919}};
  constexpr std::size_t Bytes = 24;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.capacity) + " " + std::to_string(c.stride));
    BlockCache cache(Bytes, c.capacity);
    std::list<std::uint32_t> model;  // most recent first
    std::mt19937 random(c.capacity);
    for (int step = 0; step < 20000; ++step) {
      const std::uint32_t number = (random() % c.numbers) * c.stride;
      const auto inModel = std::find(model.begin(), model.end(), number);
      const std::uint8_t* found = cache.find(number);
      ASSERT_EQ(found != nullptr, inModel != model.end()) << "step " << step << " block " << number;
      if (found) {
        ASSERT_TRUE(holds(found, Bytes, number)) << "step " << step;
        model.erase(inModel);
      } else {
        fill(cache.insert(number), Bytes, number);
        if (model.size() == c.capacity) model.pop_back();
      }
      model.push_front(number);
      ASSERT_EQ(cache.size(), model.size());
    }
    for (std::uint32_t number : model) EXPECT_NE(cache.peek(number), nullptr);
  }
}

TEST(BlockCache, ClearForgetsEverythingAndPeekLeavesTheOrder) {
  BlockCache cache(8, 2);
  fill(cache.insert(1), 8, 1);
  fill(cache.insert(2), 8, 2);
  EXPECT_NE(cache.peek(1), nullptr);  // 1 stays the least recent
  fill(cache.insert(3), 8, 3);
  EXPECT_EQ(cache.find(1), nullptr);
  EXPECT_NE(cache.find(2), nullptr);
  cache.clear();
  EXPECT_EQ(cache.size(), 0u);
  EXPECT_EQ(cache.find(2), nullptr);
  EXPECT_EQ(cache.find(3), nullptr);
  fill(cache.insert(3), 8, 3);
  EXPECT_TRUE(holds(cache.find(3), 8, 3));
  EXPECT_THROW(BlockCache(0, 4), std::invalid_argument);
  EXPECT_THROW(BlockCache(8, 0), std::invalid_argument);
}

}  // namespace
}  // namespace platform
