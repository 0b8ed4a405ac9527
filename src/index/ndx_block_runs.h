// BlockRuns: the blocks of an index file for a reader that goes through
// its tree level by level in key order, as the integrity check does, read
// in runs of consecutive blocks where the file lays them out in that order.
//
// Each level keeps the last run it read (at most ReadAhead::MaxRun blocks,
// 64 KiB), and ReadAhead decides from the level's earlier misses how long
// the next run is: a built file, whose blocks of one level follow each
// other, is read in a few large reads; a file grown by random inserts reads
// one block at a time, as before. Blocks are read only from the file, never
// from a cache of changes, so what it reads is what the file holds.
#pragma once

#include <cstdint>
#include <vector>

#include "index/ndx_read_ahead.h"

namespace ndx {

class BlockRuns {
 public:
  // Reads from `fd` (not owned), whose blocks below `blockCount` count.
  BlockRuns(int fd, std::uint32_t blockCount) : fd_(fd), blockCount_(blockCount) {}

  // Points `data` at the 512 bytes of `block` (1 to blockCount - 1) reached
  // at tree level `level` (0 for the root), valid until the next read at the
  // same level. False when the block cannot be read whole; then `error` is
  // the errno of the failed read, or 0 for a file that ends before it.
  bool read(std::uint32_t block, std::size_t level, const std::uint8_t*& data, int& error);

 private:
  struct Level {
    std::vector<std::uint8_t> bytes;  // the run's blocks
    std::uint32_t first = 0, count = 0;
    ReadAhead ahead;
  };

  int fd_;
  std::uint32_t blockCount_;
  std::vector<Level> levels_;
};

}  // namespace ndx
