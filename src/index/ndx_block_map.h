// BlockMap: which cache frame holds which block of an index file.
//
// An open-addressing table of (block, frame) pairs with linear probing,
// kept at most half full: a lookup costs one probe into one small array
// most of the time, where a node-based map costs two scattered reads. It
// grows with the entries, so its memory follows the cache's. Block number
// kNoBlock is never a block in use (a 32-bit block count ends below it) and
// is not stored.
#pragma once

#include <cstdint>
#include <vector>

namespace ndx {

class BlockMap {
 public:
  static constexpr std::uint32_t kNoBlock = 0xFFFFFFFFu;
  static constexpr std::uint32_t kNoFrame = 0xFFFFFFFFu;

  // The frame holding `block`, or kNoFrame.
  std::uint32_t find(std::uint32_t block) const {
    if (slots_.empty()) return kNoFrame;
    for (std::size_t i = home(block);; i = (i + 1) & mask_) {
      if (slots_[i].block == block) return slots_[i].frame;
      if (slots_[i].block == kNoBlock) return kNoFrame;
    }
  }
  // Records that `frame` holds `block` (not in the map yet).
  void insert(std::uint32_t block, std::uint32_t frame);
  // Removes `block`; nothing when it is not there.
  void erase(std::uint32_t block);
  void clear();

 private:
  struct Slot {
    std::uint32_t block = kNoBlock;
    std::uint32_t frame = kNoFrame;
  };
  std::size_t home(std::uint32_t block) const {
    return (std::uint64_t{block} * 0x9E3779B97F4A7C15ull >> shift_) & mask_;
  }
  void grow();

  std::vector<Slot> slots_;
  std::size_t mask_ = 0;
  int shift_ = 64;
  std::size_t used_ = 0;
};

}  // namespace ndx
