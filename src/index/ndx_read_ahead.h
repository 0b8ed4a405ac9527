// ReadAhead: how many blocks a read that misses its block should bring in,
// judged from where the misses of the same stream went before.
//
// A stream is one level of the tree walked in key order (the leaves, or the
// interior blocks of one level). When a miss lies just past the run the
// stream read last, in the direction it goes, the walk meets its blocks in
// file order, as a bulk build lays them down, and the run doubles, up to
// MaxRun blocks; any other miss reads its one block alone. So a walk over
// a built file costs a few large reads, and one over a file grown by random
// inserts, whose next leaf lies elsewhere, reads no byte more than before.
#pragma once

#include <cstdint>

namespace ndx {

class ReadAhead {
 public:
  static constexpr std::uint32_t MaxRun = 128;  // 64 KiB

  // Consecutive blocks to read in one call: first, first + 1, ...
  struct Run {
    std::uint32_t first;
    std::uint32_t count;
  };

  // The run for a miss at `block` (1 or more) walking in `direction` (+1
  // forward, -1 back): it holds `block` and goes on in that direction from
  // it, never below block 1, at most `limit` blocks (1 or more).
  Run plan(std::uint32_t block, int direction, std::uint32_t limit) {
    const bool inOrder = direction == direction_ && block == expect_ && window_ > 0;
    window_ = inOrder ? window_ * 2 : 1;
    if (window_ > MaxRun) window_ = MaxRun;
    if (window_ > limit) window_ = limit;
    direction_ = direction;
    if (direction > 0) {
      expect_ = block + window_;
      return Run{block, window_};
    }
    const std::uint32_t first = block > window_ ? block - window_ + 1 : 1;
    expect_ = first - 1;
    return Run{first, block - first + 1};
  }

  // A read of `block` that found it at hand: when it is the block the walk
  // would have missed next (read earlier for another reason), the walk is
  // still in order one block further on.
  void hit(std::uint32_t block, int direction) {
    if (direction == direction_ && block == expect_) expect_ += direction;
  }

 private:
  std::uint32_t expect_ = 0;  // the block a walk in file order misses next
  std::uint32_t window_ = 0;
  int direction_ = 0;
};

}  // namespace ndx
