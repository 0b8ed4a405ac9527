// The block cache under KeyIndex: its block-to-frame table, the read-ahead
// plan and the page file's reads and writes. What a read returns must be
// the file's block as it stood when the block was first read, whatever the
// runs, the evictions, the blocks cached before and a failed write did.
#include <fcntl.h>
#include <unistd.h>

#include <random>
#include <unordered_map>

#include "index/ndx_block_map.h"
#include "index/ndx_codes.h"
#include "index/ndx_page_file.h"
#include "index/ndx_read_ahead.h"
#include "ndx_test_support.h"

namespace {

using namespace ndx_test;
using ndx::BlockMap;
using ndx::ReadAhead;

void agreesWithModel(std::uint32_t directLimit);

// Random inserts and erases against a model, on a table small enough to
// wrap and collide often; block numbers far apart share home slots. Blocks
// below the plain table's limit and above it mix.
TEST(BlockMap, AgreesWithAModelThroughGrowthAndErases) {
  for (std::uint32_t limit : {0u, 150u, 100000u}) {
    SCOPED_TRACE("plain table below block " + std::to_string(limit));
    agreesWithModel(limit);
  }
}

void agreesWithModel(std::uint32_t directLimit) {
  BlockMap map(directLimit);
  std::unordered_map<std::uint32_t, std::uint32_t> model;
  std::mt19937 rng(17);
  std::vector<std::uint32_t> universe;
  for (std::uint32_t i = 0; i < 300; ++i) universe.push_back(i % 3 == 0 ? i << 20 : i);
  universe.push_back(BlockMap::NoBlock - 1);
  for (int step = 0; step < 40000; ++step) {
    const std::uint32_t block = universe[rng() % universe.size()];
    const bool present = model.count(block) != 0;
    if (!present && rng() % 3 != 0) {
      const std::uint32_t frame = static_cast<std::uint32_t>(step);
      map.insert(block, frame);
      model[block] = frame;
    } else if (present) {
      map.erase(block);
      model.erase(block);
    } else {
      map.erase(block);  // not there: nothing changes
    }
    if (step % 97 == 0) {
      for (std::uint32_t b : universe) {
        auto it = model.find(b);
        ASSERT_EQ(map.find(b), it == model.end() ? BlockMap::NoFrame : it->second)
            << "block " << b << " after step " << step;
      }
    }
  }
  map.clear();
  for (std::uint32_t b : universe) ASSERT_EQ(map.find(b), BlockMap::NoFrame);
}

// The runs a stream of misses gets: doubling while each miss lies just past
// the run before (in the same direction), one block after any other miss.
TEST(ReadAhead, RunsGrowOnlyWhileMissesFollowInOrder) {
  struct Miss {
    std::uint32_t block;
    int direction;
    std::uint32_t limit;
    std::uint32_t first, count;  // the run expected
  };
  const std::vector<Miss> misses = {
      {10, 1, 128, 10, 1},    // a first miss reads its block alone
      {11, 1, 128, 11, 2},    // just past it: the run doubles
      {13, 1, 128, 13, 4},    //
      {17, 1, 128, 17, 8},    //
      {40, 1, 128, 40, 1},    // a jump starts again
      {41, 1, 3, 41, 2},      // in order, within the limit
      {43, 1, 3, 43, 3},      // the limit caps the doubling
      {46, -1, 128, 46, 1},   // the other way round starts again
      {45, -1, 128, 44, 2},   // stepping back: the run ends at the block
      {43, -1, 128, 40, 4},   //
      {39, -1, 128, 32, 8},   //
      {31, -1, 128, 16, 16},  //
      {15, -1, 128, 1, 15},   // never below block 1
  };
  ReadAhead ahead;
  for (const Miss& m : misses) {
    SCOPED_TRACE("miss at " + std::to_string(m.block));
    const ReadAhead::Run run = ahead.plan(m.block, m.direction, m.limit);
    EXPECT_EQ(run.first, m.first);
    EXPECT_EQ(run.count, m.count);
  }
  ReadAhead grown;
  std::uint32_t at = 1, longest = 0;
  for (int i = 0; i < 12; ++i) {
    const ReadAhead::Run run = grown.plan(at, 1, 1000);
    longest = std::max(longest, run.count);
    at += run.count;
  }
  EXPECT_EQ(longest, ReadAhead::MaxRun);
  // A block met in order that another read had cached keeps the walk in order.
  ReadAhead hits;
  hits.plan(5, 1, 128);  // reads 5, next miss expected at 6
  hits.hit(6, 1);        // 6 was cached already
  EXPECT_EQ(hits.plan(7, 1, 128).count, 2u);
}

// A file of `blocks` blocks, each filled with its own number.
class PageFileTest : public ::testing::Test {
 protected:
  static constexpr std::uint32_t Blocks = 700;
  void SetUp() override {
    for (std::uint32_t b = 0; b < Blocks; ++b) writeBlock(b, stamp(b));
  }
  ndx::Block stamp(std::uint32_t b, std::uint8_t fill = 0) const {
    ndx::Block block;
    block.fill(fill != 0 ? fill : static_cast<std::uint8_t>(b * 7 + 1));
    ndx::putU32(block.data(), b);
    return block;
  }
  void writeBlock(std::uint32_t b, const ndx::Block& bytes) {
    int fd = ::open(path().c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(pwrite(fd, bytes.data(), 512, off_t{b} * 512), 512);
    ::close(fd);
  }
  std::unique_ptr<ndx::PageFile> open(std::size_t cachePages, ndx::WriteFault fault = {}) {
    int fd = ::open(path().c_str(), O_RDWR);
    EXPECT_GE(fd, 0);
    return std::make_unique<ndx::PageFile>(fd, cachePages, ndx::WriteHook{}, std::move(fault));
  }
  fs::path path() const { return dir_ / "PAGES.NDX"; }
  static bool holds(const std::uint8_t* data, const ndx::Block& expected) {
    return std::equal(expected.begin(), expected.end(), data);
  }

  TempDir dir_;
};

TEST_F(PageFileTest, WalksInRunsReturnEachBlocksOwnBytes) {
  for (std::size_t pages : {4u, 16u, 2048u}) {
    SCOPED_TRACE(std::to_string(pages) + " pages");
    auto file = open(pages);
    const std::uint8_t* data = nullptr;
    // Blocks cached before the walk sit inside its runs.
    for (std::uint32_t b : {5u, 6u, 40u, 300u}) ASSERT_EQ(file->read(b, data), ndx::code::Ok);
    for (std::uint32_t b = 1; b < Blocks; ++b) {
      ASSERT_EQ(file->readStepping(b, 3, 1, data), ndx::code::Ok) << "block " << b;
      ASSERT_TRUE(holds(data, stamp(b))) << "block " << b;
    }
    for (std::uint32_t b = Blocks - 1; b >= 1; --b) {
      ASSERT_EQ(file->readStepping(b, 2, -1, data), ndx::code::Ok) << "block " << b;
      ASSERT_TRUE(holds(data, stamp(b))) << "block " << b;
    }
    // Random reads between walks find what the runs left, or read afresh.
    std::mt19937 rng(static_cast<unsigned>(pages));
    for (int i = 0; i < 500; ++i) {
      const std::uint32_t b = 1 + rng() % (Blocks - 1);
      ASSERT_EQ(file->read(b, data), ndx::code::Ok);
      ASSERT_TRUE(holds(data, stamp(b))) << "block " << b;
    }
  }
}

// The block asked for must be in the file whole; a run that reaches past
// the end keeps only the whole blocks before it, and a failed read caches
// nothing, so the block is read again once the file holds it.
TEST_F(PageFileTest, AMissingBlockIsAnErrorAndCachesNothing) {
  auto file = open(2048);
  const std::uint8_t* data = nullptr;
  for (std::uint32_t b = 600; b < Blocks; ++b) {
    ASSERT_EQ(file->readStepping(b, 0, 1, data), ndx::code::Ok);
    ASSERT_TRUE(holds(data, stamp(b))) << "block " << b;
  }
  EXPECT_EQ(file->readStepping(Blocks, 0, 1, data), ndx::code::ReadFault);
  fs::resize_file(path(), Blocks * 512 + 100);  // part of a block
  EXPECT_EQ(file->read(Blocks, data), ndx::code::ReadFault);
  writeBlock(Blocks, stamp(Blocks));
  ASSERT_EQ(file->readStepping(Blocks, 0, 1, data), ndx::code::Ok);
  EXPECT_TRUE(holds(data, stamp(Blocks)));
}

// A write that fails leaves the cache without the block, so the next read
// (a run passing over it, too) returns what the file holds, not the bytes
// that failed to reach it nor the copy from before: a write cut short may
// have left part of each in the file.
TEST_F(PageFileTest, AFailedWriteIsNeverHiddenByTheCache) {
  std::uint32_t failing = 0;
  auto file = open(2048, [&](std::uint32_t block) -> std::int16_t {
    return block == failing ? ndx::code::DiskFull : ndx::code::Ok;
  });
  const std::uint8_t* data = nullptr;
  ASSERT_EQ(file->read(50, data), ndx::code::Ok);
  ASSERT_EQ(file->write(50, stamp(50, 0xAA).data()), ndx::code::Ok);
  failing = 50;
  EXPECT_EQ(file->write(50, stamp(50, 0xBB).data()), ndx::code::DiskFull);
  writeBlock(50, stamp(50, 0xEE));  // what the cut write left
  ASSERT_EQ(file->read(50, data), ndx::code::Ok);
  EXPECT_TRUE(holds(data, stamp(50, 0xEE)));
  EXPECT_EQ(file->write(51, stamp(51, 0xCC).data()), ndx::code::Ok);
  failing = 52;
  EXPECT_EQ(file->write(52, stamp(52, 0xDD).data()), ndx::code::DiskFull);
  for (std::uint32_t b = 45; b < 60; ++b) {
    ASSERT_EQ(file->readStepping(b, 1, 1, data), ndx::code::Ok);
    const ndx::Block expected = b == 50 ? stamp(50, 0xEE) : b == 51 ? stamp(51, 0xCC) : stamp(b);
    EXPECT_TRUE(holds(data, expected)) << "block " << b;
  }
}

}  // namespace
