#include "index/ndx_block_map.h"

namespace ndx {

void BlockMap::insert(std::uint32_t block, std::uint32_t frame) {
  if (block < directLimit_) {
    if (block >= direct_.size()) {
      // Doubling keeps the copies few; the limit keeps the table small.
      std::size_t size = direct_.empty() ? 64 : direct_.size();
      while (size <= block) size *= 2;
      direct_.resize(size < directLimit_ ? size : directLimit_, NoFrame);
    }
    direct_[block] = frame;
    return;
  }
  if (2 * (used_ + 1) > slots_.size()) grow();
  std::size_t i = home(block);
  while (slots_[i].block != NoBlock) i = (i + 1) & mask_;
  slots_[i] = Slot{block, frame};
  ++used_;
}

// Backward-shift deletion: the entries after the hole that may sit in it
// move up, so a probe never meets a gap before its entry.
void BlockMap::erase(std::uint32_t block) {
  if (block < directLimit_) {
    if (block < direct_.size()) direct_[block] = NoFrame;
    return;
  }
  if (slots_.empty()) return;
  std::size_t hole = home(block);
  for (;; hole = (hole + 1) & mask_) {
    if (slots_[hole].block == NoBlock) return;
    if (slots_[hole].block == block) break;
  }
  for (std::size_t j = (hole + 1) & mask_; slots_[j].block != NoBlock; j = (j + 1) & mask_) {
    // The entry at j may fill the hole when its home does not lie in the
    // cyclic range (hole, j].
    const std::size_t k = home(slots_[j].block);
    const bool homeAfterHole = hole <= j ? (hole < k && k <= j) : (hole < k || k <= j);
    if (!homeAfterHole) {
      slots_[hole] = slots_[j];
      hole = j;
    }
  }
  slots_[hole] = Slot{};
  --used_;
}

void BlockMap::clear() {
  direct_.clear();
  direct_.shrink_to_fit();
  slots_.clear();
  slots_.shrink_to_fit();
  mask_ = 0;
  shift_ = 64;
  used_ = 0;
}

void BlockMap::grow() {
  std::vector<Slot> old;
  old.swap(slots_);
  const std::size_t size = old.empty() ? 64 : old.size() * 2;
  slots_.assign(size, Slot{});
  mask_ = size - 1;
  shift_ = 64;
  for (std::size_t s = size; s > 1; s >>= 1) --shift_;
  used_ = 0;
  for (const Slot& s : old) {
    if (s.block != NoBlock) insert(s.block, s.frame);
  }
}

}  // namespace ndx
