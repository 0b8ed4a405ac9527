// BlockMap: which cache frame holds which block of an index file.
//
// Blocks below a limit set at construction (twice the frames a cache may
// hold) are looked up in a plain table indexed by block number, 4 bytes a
// block, grown as higher blocks come in: a file the cache holds whole
// costs one read of a small, dense array a lookup. Blocks above the limit
// go to an open-addressing table of (block, frame) pairs with linear
// probing, kept at most half full. Either way memory stays within a few
// bytes a frame. Block number NoBlock is never a block in use (a 32-bit
// block count ends below it) and is not stored.
#pragma once

#include <cstdint>
#include <vector>

namespace ndx {

class BlockMap {
 public:
  static constexpr std::uint32_t NoBlock = 0xFFFFFFFFu;
  static constexpr std::uint32_t NoFrame = 0xFFFFFFFFu;

  // Blocks below `directLimit` go to the plain table.
  explicit BlockMap(std::uint32_t directLimit = 0) : directLimit_(directLimit) {}

  // The frame holding `block`, or NoFrame.
  std::uint32_t find(std::uint32_t block) const {
    if (block < directLimit_) return block < direct_.size() ? direct_[block] : NoFrame;
    if (slots_.empty()) return NoFrame;
    for (std::size_t i = home(block);; i = (i + 1) & mask_) {
      if (slots_[i].block == block) return slots_[i].frame;
      if (slots_[i].block == NoBlock) return NoFrame;
    }
  }
  // Records that `frame` holds `block` (not in the map yet).
  void insert(std::uint32_t block, std::uint32_t frame);
  // Removes `block`; nothing when it is not there.
  void erase(std::uint32_t block);
  void clear();

 private:
  struct Slot {
    std::uint32_t block = NoBlock;
    std::uint32_t frame = NoFrame;
  };
  std::size_t home(std::uint32_t block) const {
    return (std::uint64_t{block} * 0x9E3779B97F4A7C15ull >> shift_) & mask_;
  }
  void grow();

  std::uint32_t directLimit_;
  std::vector<std::uint32_t> direct_;  // frame by block, below directLimit_
  std::vector<Slot> slots_;
  std::size_t mask_ = 0;
  int shift_ = 64;
  std::size_t used_ = 0;
};

}  // namespace ndx
